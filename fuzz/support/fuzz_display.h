// The display the sprite fuzzers draw on: a window and a 640 x 480 x 16 full-screen display on
// the headless machine, made once for the whole run.
#pragma once

#include "display/display.h"
#include "platform/testapi/platform_test.h"

#include <windows.h>

#include <cstdlib>

inline qelDisplay& FuzzDisplay() {
    static qelDisplay* display = [] {
        plat::test::Reset();
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = "fuzz";
        RegisterClassA(&windowClass);
        HWND window = CreateWindowExA(0, "fuzz", "fuzz", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr,
                                      nullptr, nullptr);
        auto* made = new qelDisplay;
        if (!window || !made->Create(window, 640, 480, 640, 480, 16, 1, 0))
            std::abort();
        return made;
    }();
    return *display;
}
