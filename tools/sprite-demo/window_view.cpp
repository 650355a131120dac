// The picture on the real display: its backend shows it as the screen of the desktop mode
// under a window whose client area covers it, in a real window of that size.
#include "window_view.h"

#include "platform/backend/backend.h"

#include <windows.h>

#include <chrono>
#include <thread>

namespace {

bool EndsTheShow(UINT message) {
    return message == WM_KEYDOWN || message == WM_SYSKEYDOWN || message == WM_LBUTTONDOWN ||
           message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

// Nothing moves on the screen, so the loop rests between looks at the queue.
void WaitForTheEnd(HWND window) {
    for (;;) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (EndsTheShow(message.message))
                return;
            DispatchMessageA(&message); // the close box's WM_CLOSE destroys the window
            if (!IsWindow(window))
                return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace

bool ShowInWindow(const plat::PixelBuffer& screen) {
    const plat::Backend* display = plat::OpenRealDisplay();
    if (!display)
        return false;
    const plat::Backend& backend = *display;
    plat::SelectBackend(&backend);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = "sprite-demo window";
    RegisterClassA(&windowClass);
    // A frameless window over the screen's top-left corner: its client area is the picture.
    HWND window =
        CreateWindowExA(0, windowClass.lpszClassName, "sprite-demo", WS_POPUP | WS_VISIBLE, 0, 0,
                        screen.width, screen.height, nullptr, nullptr, nullptr, nullptr);
    if (window) {
        backend.present(backend.state, screen, nullptr, nullptr);
        WaitForTheEnd(window);
        DestroyWindow(window);
    }
    plat::SelectBackend(plat::HeadlessBackend());
    return true;
}
