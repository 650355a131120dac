// The sprite benchmarks' display.
#include "bench/sprites/bench_display.h"

#include "platform/testapi/platform_test.h"

// Opens a 16-bit qelDisplay on a popup window over a freshly reset test platform, and closes it in
// reverse order.
BenchDisplay::BenchDisplay() {
    plat::test::Reset();
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = "bench";
    RegisterClassA(&windowClass);
    m_window = CreateWindowExA(0, "bench", "bench", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr,
                               nullptr, nullptr);
    m_display = std::make_unique<qelDisplay>();
    m_display->Create(m_window, 640, 480, 640, 480, 16, 1, 0);
}

BenchDisplay::~BenchDisplay() {
    // The display goes first, while the window it was created on still exists.
    m_display.reset();
    DestroyWindow(m_window);
    plat::test::Reset();
}
