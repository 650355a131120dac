// Showing, hiding, minimizing and restoring windows; a shown top-level window becomes active.
#include "platform/win32/wm_state.h"

#include "platform/core/calls.h"

namespace plat::win32 {

// Maximizing is not emulated: SW_SHOWMAXIMIZED shows and activates like SW_SHOWNORMAL.
bool Show(HWND hwnd, int command) {
    Window* w = Find(hwnd);
    if (!w)
        return false;
    bool wasVisible = w->style & WS_VISIBLE;
    bool hide = command == SW_HIDE;
    bool minimize =
        command == SW_MINIMIZE || command == SW_SHOWMINIMIZED || command == SW_SHOWMINNOACTIVE;
    bool restore = command == SW_SHOWNORMAL || command == SW_RESTORE || command == SW_SHOWDEFAULT ||
                   command == SW_SHOWMAXIMIZED || command == SW_SHOWNOACTIVATE;
    // SW_SHOWMINIMIZED activates the window it minimizes; SW_MINIMIZE, SW_SHOWMINNOACTIVE and
    // SW_SHOWNOACTIVATE do not.
    bool activate = command == SW_SHOWNORMAL || command == SW_SHOWMINIMIZED ||
                    command == SW_SHOWMAXIMIZED || command == SW_SHOW || command == SW_RESTORE ||
                    command == SW_SHOWDEFAULT;

    // Equal exactly when visibility changes: visible and hiding, or hidden and any other command,
    // so minimizing a hidden window also makes it visible.
    if (wasVisible == hide) {
        Send(hwnd, WM_SHOWWINDOW, !hide, 0);
        // The procedure may have created windows, and growing the slot vector moves its elements,
        // so the old pointer cannot be kept.
        if (!(w = Find(hwnd)))
            return wasVisible;
        w->style = hide ? (w->style & ~DWORD{WS_VISIBLE}) : (w->style | WS_VISIBLE);
        if (!hide)
            Invalidate(*w, true);
    }
    bool iconic = w->style & WS_MINIMIZE;
    // The style bit changes first because ReportSize reads it to choose between SIZE_MINIMIZED and
    // SIZE_RESTORED.
    if (minimize && !iconic) {
        w->style |= WS_MINIMIZE;
        ReportSize(hwnd);
    } else if (restore && iconic) {
        w->style &= ~DWORD{WS_MINIMIZE};
        ReportSize(hwnd);
    }
    if (!(w = Find(hwnd)))
        return wasVisible;
    // Activation passes on only from the active window. The destroying test keeps a show during
    // WM_DESTROY from activating a window about to vanish.
    if (S().active == hwnd && (hide || (minimize && !activate)))
        ActivateOtherThan(hwnd);
    else if (activate && !w->parent && !w->destroying)
        Activate(hwnd);
    return wasVisible;
}

} // namespace plat::win32

using namespace plat::win32;

BOOL WINAPI ShowWindow(HWND hwnd, int showCommand) {
    if (plat::Enter("ShowWindow", "%#llx, %d", Bits(hwnd), showCommand))
        return FALSE;
    if (!Find(hwnd) || showCommand < SW_HIDE || showCommand > SW_SHOWDEFAULT)
        return FALSE;
    // The result is the earlier visibility, not success: showing a hidden window returns FALSE.
    return Show(hwnd, showCommand);
}

BOOL WINAPI UpdateWindow(HWND hwnd) {
    if (plat::Enter("UpdateWindow", "%#llx", Bits(hwnd)))
        return FALSE;
    const Window* w = Find(hwnd);
    if (!w)
        return FALSE;
    // Sent directly, not posted. The window stays invalid until something such as BeginPaint
    // validates it.
    if (w->invalid && (w->style & WS_VISIBLE))
        Send(hwnd, WM_PAINT, 0, 0);
    return TRUE;
}
