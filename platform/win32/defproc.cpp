// The default processing of messages that the window procedures pass on.
#include "platform/win32/wm_state.h"

#include "platform/core/calls.h"

using namespace plat::win32;

LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (plat::Enter("DefWindowProcA", "%#llx, 0x%04x, 0x%llx, 0x%llx", Bits(hwnd), message,
                    static_cast<unsigned long long>(wParam),
                    static_cast<unsigned long long>(lParam)))
        return 0;
    // A handle that no longer names a window gets 0 for every message, including those answered
    // with TRUE below.
    if (!Find(hwnd))
        return 0;
    constexpr LPARAM kAltHeld = LPARAM{1} << 29;
    switch (message) {
    case WM_NCCREATE:
    case WM_NCACTIVATE:
    case WM_ERASEBKGND:
        return TRUE;
    case WM_CLOSE:
        Destroy(hwnd);
        return 0;
    // Without this the window would stay invalid and PeekMessageA would report WM_PAINT for it
    // again and again.
    case WM_PAINT:
        Validate(hwnd);
        return 0;
    case WM_SYSKEYDOWN: // Alt+F4
        // Each step towards closing is sent back through the window's own procedure, which can
        // thus stop WM_SYSCOMMAND or WM_CLOSE before Destroy is reached.
        if (wParam == VK_F4 && (lParam & kAltHeld))
            Send(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_SYSCOMMAND:
        // The system keeps the low four bits for itself, so 0xF063 still counts as SC_CLOSE
        // (0xF060).
        if ((wParam & 0xFFF0) == SC_CLOSE)
            Send(hwnd, WM_CLOSE, 0, 0);
        return 0;
    default:
        return 0;
    }
}
