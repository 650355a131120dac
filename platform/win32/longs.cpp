// The window long slots: styles, the user-data slot (a whole pointer), procedure and module.
#include "platform/win32/wm_state.h"

#include "platform/core/calls.h"

namespace plat::win32 {
namespace {

// The 32-bit forms cannot hold the procedure or module pointer on this 64-bit platform, so
// those slots answer only to the pointer-sized forms, as on the real 64-bit platform.
bool Readable(int index, bool pointerForm) {
    switch (index) {
    case GWL_STYLE:
    case GWL_EXSTYLE:
    case GWLP_USERDATA:
        return true;
    case GWLP_WNDPROC:
    case GWLP_HINSTANCE:
        return pointerForm;
    default:
        return false;
    }
}

LONG_PTR Get(HWND hwnd, int index, bool pointerForm) {
    const Window* w = Find(hwnd);
    if (!w || !Readable(index, pointerForm))
        return 0;
    switch (index) {
    case GWL_STYLE:
        return static_cast<LONG>(w->style);
    case GWL_EXSTYLE:
        return static_cast<LONG>(w->exStyle);
    case GWLP_USERDATA:
        return w->userData;
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    default:
        return reinterpret_cast<LONG_PTR>(w->instance);
    }
}

// The window hears of the change before (and may still amend it) and after. The z-order band
// stays as SetWindowPos set it; a window that becomes visible needs painting.
DWORD SetStyle(HWND hwnd, int index, DWORD value) {
    Window* w = Find(hwnd);
    STYLESTRUCT change{index == GWL_STYLE ? w->style : w->exStyle, value};
    Send(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
    if (!(w = Find(hwnd)))
        return change.styleOld;
    if (index == GWL_STYLE) {
        if ((change.styleNew & WS_VISIBLE) && !(w->style & WS_VISIBLE))
            Invalidate(*w, true);
        w->style = change.styleNew;
    } else {
        w->exStyle = (change.styleNew & ~DWORD{WS_EX_TOPMOST}) | (w->exStyle & WS_EX_TOPMOST);
    }
    Send(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
    return change.styleOld;
}

LONG_PTR Set(HWND hwnd, int index, LONG_PTR value, bool pointerForm) {
    Window* w = Find(hwnd);
    if (!w || !Readable(index, pointerForm))
        return 0;
    LONG_PTR old = Get(hwnd, index, pointerForm);
    switch (index) {
    case GWL_STYLE:
    case GWL_EXSTYLE:
        return static_cast<LONG>(SetStyle(hwnd, index, static_cast<DWORD>(value)));
    case GWLP_USERDATA:
        w->userData = value;
        break;
    case GWLP_WNDPROC:
        if (!value) // a window without a procedure could not be sent anything
            return 0;
        w->proc = reinterpret_cast<WNDPROC>(value);
        break;
    default:
        w->instance = reinterpret_cast<HINSTANCE>(value);
        break;
    }
    return old;
}

} // namespace
} // namespace plat::win32

using namespace plat::win32;

LONG WINAPI GetWindowLongA(HWND hwnd, int index) {
    if (plat::Enter("GetWindowLongA", "%#llx, %d", Bits(hwnd), index))
        return 0;
    return static_cast<LONG>(Get(hwnd, index, false));
}

LONG WINAPI SetWindowLongA(HWND hwnd, int index, LONG value) {
    if (plat::Enter("SetWindowLongA", "%#llx, %d, 0x%08x", Bits(hwnd), index,
                    static_cast<DWORD>(value)))
        return 0;
    return static_cast<LONG>(Set(hwnd, index, value, false));
}

LONG_PTR WINAPI GetWindowLongPtrA(HWND hwnd, int index) {
    if (plat::Enter("GetWindowLongPtrA", "%#llx, %d", Bits(hwnd), index))
        return 0;
    return Get(hwnd, index, true);
}

LONG_PTR WINAPI SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
    if (plat::Enter("SetWindowLongPtrA", "%#llx, %d, %#llx", Bits(hwnd), index,
                    static_cast<unsigned long long>(value)))
        return 0;
    return Set(hwnd, index, value, true);
}
