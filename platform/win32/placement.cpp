// Position, size and z-order of windows, and the rectangles and points the program reads.
#include "platform/win32/wm_state.h"

#include "platform/backend/backend.h"
#include "platform/core/calls.h"

namespace plat::win32 {
namespace {

bool IsZOrderValue(HWND insertAfter) {
    return insertAfter == HWND_TOP || insertAfter == HWND_BOTTOM || insertAfter == HWND_TOPMOST ||
           insertAfter == HWND_NOTOPMOST;
}

// Another program's window can only be raised, as a running saver is by a second start.
BOOL RaiseRemote(HWND hwnd, HWND insertAfter, UINT flags) {
    const Backend& backend = CurrentBackend();
    uint32_t token = RemoteToken(hwnd);
    bool raise = (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST) &&
                 (flags & (SWP_NOMOVE | SWP_NOSIZE)) == (SWP_NOMOVE | SWP_NOSIZE) &&
                 !(flags & SWP_NOZORDER);
    if (!token || !raise || !backend.raiseWindow)
        return FALSE;
    return backend.raiseWindow(backend.state, token, insertAfter == HWND_TOPMOST);
}

} // namespace

void ReportSize(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w)
        return;
    bool minimized = w->style & WS_MINIMIZE;
    if (!minimized)
        w->reportedSize = ClientSize(*w);
    SIZE size = w->reportedSize;
    if (S().active == hwnd)
        TellBackendOfActiveWindow();
    Send(hwnd, WM_SIZE, minimized ? SIZE_MINIMIZED : SIZE_RESTORED,
         minimized ? 0 : MAKELPARAM(size.cx, size.cy));
}

// The origin is in screen coordinates for a top-level window, in the parent's client
// coordinates for a child: in both cases those of its window rectangle.
void ReportMove(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w)
        return;
    POINT origin = w->reportedOrigin = ClientOriginLocal(*w);
    Send(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
}

// A minimized window's size is reported when it is restored.
void ReportPlacement(HWND hwnd) {
    const Window* w = Find(hwnd);
    if (!w)
        return;
    POINT origin = ClientOriginLocal(*w);
    if (origin.x != w->reportedOrigin.x || origin.y != w->reportedOrigin.y)
        ReportMove(hwnd);
    if (!(w = Find(hwnd)) || (w->style & WS_MINIMIZE))
        return;
    SIZE size = ClientSize(*w);
    if (size.cx != w->reportedSize.cx || size.cy != w->reportedSize.cy)
        ReportSize(hwnd);
}

} // namespace plat::win32

using namespace plat::win32;

BOOL WINAPI SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    if (plat::Enter("SetWindowPos", "%#llx, %#llx, %d, %d, %d, %d, 0x%x", Bits(hwnd),
                    Bits(insertAfter), x, y, cx, cy, flags))
        return FALSE;
    Window* w = Find(hwnd);
    if (!w)
        return RaiseRemote(hwnd, insertAfter, flags);
    if (!(flags & SWP_NOZORDER) && !IsZOrderValue(insertAfter) && !Find(insertAfter))
        return FALSE;
    // What stays as it is is flagged as unchanged, as the real platform tells the window.
    WINDOWPOS pos{hwnd, insertAfter, x, y, cx < 0 ? 0 : cx, cy < 0 ? 0 : cy, flags};
    if (x == w->rect.left && y == w->rect.top)
        pos.flags |= SWP_NOMOVE;
    if (int64_t{pos.cx} == int64_t{w->rect.right} - w->rect.left &&
        int64_t{pos.cy} == int64_t{w->rect.bottom} - w->rect.top)
        pos.flags |= SWP_NOSIZE;
    Send(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    if (!(w = Find(hwnd)))
        return FALSE;

    // The procedure may have changed the record; it is applied as it stands now.
    RECT& r = w->rect;
    if (!(pos.flags & SWP_NOMOVE))
        r = {pos.x, pos.y, Clamp(int64_t{pos.x} + r.right - r.left),
             Clamp(int64_t{pos.y} + r.bottom - r.top)};
    if (!(pos.flags & SWP_NOSIZE))
        r = {r.left, r.top, Clamp(int64_t{r.left} + (pos.cx < 0 ? 0 : pos.cx)),
             Clamp(int64_t{r.top} + (pos.cy < 0 ? 0 : pos.cy))};
    bool hidden = (pos.flags & SWP_HIDEWINDOW) && (w->style & WS_VISIBLE);
    if (hidden)
        w->style &= ~DWORD{WS_VISIBLE};
    else if ((pos.flags & SWP_SHOWWINDOW) && !(w->style & WS_VISIBLE))
        w->style |= WS_VISIBLE;
    if (!(pos.flags & SWP_NOSIZE) || (pos.flags & (SWP_FRAMECHANGED | SWP_SHOWWINDOW)))
        Invalidate(*w, true);
    if (!(pos.flags & SWP_NOZORDER))
        PlaceInZOrder(hwnd, pos.hwndInsertAfter);
    if (pos.flags & SWP_FRAMECHANGED) {
        RECT frame = r;
        Send(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&frame));
    }
    Send(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    ReportPlacement(hwnd);

    if (!(w = Find(hwnd)))
        return TRUE;
    if (hidden && S().active == hwnd)
        ActivateOtherThan(hwnd);
    else if (!(pos.flags & SWP_NOACTIVATE) && !w->parent && !w->destroying &&
             (w->style & WS_VISIBLE) && !(w->style & WS_MINIMIZE))
        Activate(hwnd);
    return TRUE;
}

BOOL WINAPI GetClientRect(HWND hwnd, LPRECT rect) {
    if (plat::Enter("GetClientRect", "%#llx", Bits(hwnd)))
        return FALSE;
    const Window* w = Find(hwnd);
    if (!w || !rect)
        return FALSE;
    SIZE size = ClientSize(*w);
    *rect = {0, 0, size.cx, size.cy};
    return TRUE;
}

BOOL WINAPI GetWindowRect(HWND hwnd, LPRECT rect) {
    if (plat::Enter("GetWindowRect", "%#llx", Bits(hwnd)))
        return FALSE;
    const Window* w = Find(hwnd);
    if (!w || !rect)
        return FALSE;
    POINT base{};
    if (const Window* parent = Find(w->parent))
        base = ClientOriginOnScreen(*parent);
    *rect = {Clamp(int64_t{w->rect.left} + base.x), Clamp(int64_t{w->rect.top} + base.y),
             Clamp(int64_t{w->rect.right} + base.x), Clamp(int64_t{w->rect.bottom} + base.y)};
    return TRUE;
}

BOOL WINAPI ClientToScreen(HWND hwnd, LPPOINT point) {
    if (plat::Enter("ClientToScreen", "%#llx, {%d, %d}", Bits(hwnd), point ? point->x : 0,
                    point ? point->y : 0))
        return FALSE;
    const Window* w = Find(hwnd);
    if (!w || !point)
        return FALSE;
    POINT origin = ClientOriginOnScreen(*w);
    *point = {Clamp(int64_t{point->x} + origin.x), Clamp(int64_t{point->y} + origin.y)};
    return TRUE;
}

// The program has no menu resource, so no window ever has a menu bar.
HMENU WINAPI GetMenu(HWND hwnd) {
    plat::Enter("GetMenu", "%#llx", Bits(hwnd));
    return nullptr;
}
