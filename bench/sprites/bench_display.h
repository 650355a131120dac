// The headless 640 x 480 x 16 display the sprite benchmarks draw on.
#pragma once

#include "display/display.h"

#include <windows.h>

#include <memory>

class BenchDisplay {
public:
    BenchDisplay();
    ~BenchDisplay();
    BenchDisplay(const BenchDisplay&) = delete;
    BenchDisplay& operator=(const BenchDisplay&) = delete;

    qelDisplay& Display() { return *m_display; }

private:
    HWND m_window = nullptr;
    std::unique_ptr<qelDisplay> m_display;
};
