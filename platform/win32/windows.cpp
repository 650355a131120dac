// Creating and destroying windows, with the messages of the real platform in its order.
#include "platform/win32/wm_state.h"
#include "platform/win32/window_access.h"

#include "platform/core/calls.h"

namespace plat::win32 {
namespace {

// Placement asked for with CW_USEDEFAULT: an overlapped window starts an eighth of the screen
// in from its top-left corner with three quarters of its size; a pop-up or child window gets
// the origin and no size, as on the real platform.
RECT InitialRect(DWORD style, int x, int y, int width, int height) {
    bool overlapped = !(style & (WS_POPUP | WS_CHILD));
    if (x == CW_USEDEFAULT) {
        x = overlapped ? ScreenWidth() / 8 : 0;
        y = overlapped ? ScreenHeight() / 8 : 0;
    }
    if (width == CW_USEDEFAULT) {
        width = overlapped ? ScreenWidth() * 3 / 4 : 0;
        height = overlapped ? ScreenHeight() * 3 / 4 : 0;
    }
    width = width < 0 ? 0 : width;
    height = height < 0 ? 0 : height;
    return {x, y, Clamp(int64_t{x} + width), Clamp(int64_t{y} + height)};
}

MINMAXINFO DefaultMinMax(DWORD style) {
    LONG frame = NonClient(style, false).left;
    MINMAXINFO info{};
    info.ptMaxSize = {ScreenWidth() + 2 * frame, ScreenHeight() + 2 * frame};
    info.ptMaxPosition = {-frame, -frame};
    info.ptMaxTrackSize = info.ptMaxSize;
    return info;
}

} // namespace

bool Destroy(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w || w->destroying)
        return false;
    w->destroying = true;
    if (S().active == hwnd)
        ActivateOtherThan(hwnd);
    Send(hwnd, WM_DESTROY, 0, 0);
    // Children hear WM_DESTROY after their parent and WM_NCDESTROY before it. The slot table
    // may grow while a child's procedure runs, so it is indexed afresh each time.
    for (size_t slot = 0; slot < S().windows.size(); ++slot)
        if (S().windows[slot].serial && S().windows[slot].parent == hwnd)
            Destroy(HandleOf(slot));
    Send(hwnd, WM_NCDESTROY, 0, 0);
    PurgeMessages(hwnd);
    RemoveFromZOrder(hwnd);
    if (S().active == hwnd)
        S().active = nullptr;
    if (Window* gone = Find(hwnd))
        *gone = Window{};
    return true;
}

} // namespace plat::win32

using namespace plat::win32;

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                            int y, int width, int height, HWND parent, HMENU menu,
                            HINSTANCE instance, LPVOID param) {
    if (plat::Enter("CreateWindowExA",
                    "0x%x, %s, %s, 0x%08x, %d, %d, %d, %d, %#llx, %#llx, %#llx, %#llx", exStyle,
                    plat::Str(className).c_str(), plat::Str(windowName).c_str(), style, x, y, width,
                    height, Bits(parent), Bits(menu), Bits(instance), Bits(param)))
        return nullptr;
    const WindowClass* windowClass = FindClass(className);
    bool child = style & WS_CHILD;
    // A child needs its parent; any other window may name an owner, which must exist.
    if (!windowClass || (child && !parent) || (parent && !Find(parent)))
        return nullptr;
    size_t slot = NewSlot();
    if (slot == SIZE_MAX)
        return nullptr;
    HWND hwnd = HandleOf(slot);
    Window& w = S().windows[slot];
    w.classAtom = windowClass->atom;
    w.proc = windowClass->proc;
    w.title = windowName && !IS_INTRESOURCE(windowName) ? windowName : "";
    w.style = style & ~DWORD{WS_VISIBLE}; // shown once created, as the real platform does
    w.exStyle = exStyle;
    w.parent = child ? parent : nullptr;
    w.instance = instance;
    w.rect = InitialRect(style, x, y, width, height);
    PlaceInZOrder(hwnd, HWND_TOP);

    CREATESTRUCTA create{param,
                         instance,
                         menu,
                         parent,
                         w.rect.bottom - w.rect.top,
                         w.rect.right - w.rect.left,
                         w.rect.top,
                         w.rect.left,
                         static_cast<LONG>(style),
                         windowName,
                         className,
                         exStyle};
    // A window that its procedure destroyed meanwhile answers 0 and is not looked at again.
    MINMAXINFO minMax = DefaultMinMax(style);
    Send(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&minMax));
    if (!Send(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create)) || !Find(hwnd)) {
        Destroy(hwnd);
        return nullptr;
    }
    RECT frame = Find(hwnd)->rect;
    Send(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&frame));
    if (Send(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1 || !Find(hwnd)) {
        Destroy(hwnd);
        return nullptr;
    }
    ReportSize(hwnd);
    ReportMove(hwnd);
    if (style & WS_VISIBLE)
        Show(hwnd, SW_SHOW);
    return Find(hwnd) ? hwnd : nullptr;
}

BOOL WINAPI DestroyWindow(HWND hwnd) {
    if (plat::Enter("DestroyWindow", "%#llx", Bits(hwnd)))
        return FALSE;
    return Destroy(hwnd);
}

BOOL WINAPI IsWindow(HWND hwnd) {
    if (plat::Enter("IsWindow", "%#llx", Bits(hwnd)))
        return FALSE;
    return Find(hwnd) != nullptr;
}

BOOL WINAPI IsIconic(HWND hwnd) {
    if (plat::Enter("IsIconic", "%#llx", Bits(hwnd)))
        return FALSE;
    const Window* w = Find(hwnd);
    return w && (w->style & WS_MINIMIZE);
}
