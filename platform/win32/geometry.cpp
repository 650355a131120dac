// System metrics, the screen size and the non-client frame that separates a window's
// rectangle from its client area.
#include "platform/win32/wm_state.h"
#include "platform/win32/window_access.h"

#include "platform/backend/backend.h"
#include "platform/core/calls.h"
#include "platform/core/machine.h"

#include <algorithm>
#include <limits>

namespace plat::win32 {
namespace {

// The classic fixed metrics of the era's default desktop theme.
constexpr int kBorder = 1;
constexpr int kDialogFrame = 3;
constexpr int kSizingFrame = 4;
constexpr int kCaption = 19;
constexpr int kMenu = 19;

} // namespace

// One non-positive dimension clears both, so width and height fall back to the configured desktop
// together: (800, 0) stores 0 and 0, never 800 beside a desktop height.
void SetScreenSize(int width, int height) {
    bool valid = width > 0 && height > 0;
    S().screenWidth = valid ? width : 0;
    S().screenHeight = valid ? height : 0;
}

// A stored 0 means no size is set; the desktop size is then read afresh on each call, so a later
// change to the configuration shows.
int ScreenWidth() {
    return S().screenWidth ? S().screenWidth : machine().desktopWidth;
}
int ScreenHeight() {
    return S().screenHeight ? S().screenHeight : machine().desktopHeight;
}

// Callers add in 64 bits and saturate here, because a window may lie near the end of LONG's range
// where a 32-bit sum would overflow.
LONG Clamp(int64_t value) {
    return static_cast<LONG>(std::clamp<int64_t>(value, std::numeric_limits<LONG>::min(),
                                                 std::numeric_limits<LONG>::max()));
}

Insets NonClient(DWORD style, bool menu) {
    LONG frame = 0;
    // The widest frame wins, so the order of the tests matters: WS_CAPTION contains the
    // WS_DLGFRAME and WS_BORDER bits, and a captioned window without WS_THICKFRAME gets 3, not 1.
    if (style & WS_THICKFRAME)
        frame = kSizingFrame;
    else if (style & WS_DLGFRAME)
        frame = kDialogFrame;
    else if (style & WS_BORDER)
        frame = kBorder;
    Insets insets{frame, frame, frame, frame};
    // WS_CAPTION is two bits; a plain nonzero test would give a caption to a window with only a
    // border.
    if ((style & WS_CAPTION) == WS_CAPTION)
        insets.top += kCaption;
    if (menu)
        insets.top += kMenu;
    return insets;
}

// Windows of this platform never have a menu bar: the program has no menu resource.
SIZE ClientSize(const Window& w) {
    Insets in = NonClient(w.style, false);
    int64_t width = int64_t{w.rect.right} - w.rect.left - in.left - in.right;
    int64_t height = int64_t{w.rect.bottom} - w.rect.top - in.top - in.bottom;
    // A window smaller than its frame has an empty client area, not a negative one. With
    // WS_CAPTION alone, 640 x 480 outside leaves 634 x 455.
    return {Clamp(std::max<int64_t>(width, 0)), Clamp(std::max<int64_t>(height, 0))};
}

POINT ClientOriginLocal(const Window& w) {
    Insets in = NonClient(w.style, false);
    return {Clamp(int64_t{w.rect.left} + in.left), Clamp(int64_t{w.rect.top} + in.top)};
}

POINT ClientOriginOnScreen(const Window& w) {
    POINT origin = ClientOriginLocal(w);
    // A child's rectangle is relative to its parent's client area, so the origins add up along the
    // chain until no parent is found.
    if (const Window* parent = Find(w.parent)) {
        POINT base = ClientOriginOnScreen(*parent);
        origin = {Clamp(int64_t{origin.x} + base.x), Clamp(int64_t{origin.y} + base.y)};
    }
    return origin;
}

// The rectangle is written only on success; ShownRegion relies on this to keep its default.
bool ClientRectOnScreen(HWND hwnd, RECT* rect) {
    const Window* w = Find(hwnd);
    if (!w || !rect)
        return false;
    POINT origin = ClientOriginOnScreen(*w);
    SIZE size = ClientSize(*w);
    *rect = {origin.x, origin.y, Clamp(int64_t{origin.x} + size.cx),
             Clamp(int64_t{origin.y} + size.cy)};
    return true;
}

} // namespace plat::win32

// The backends' questions about the active window's place.
namespace plat {

bool ActiveClientRect(RECT* client) {
    return win32::ClientRectOnScreen(win32::ActiveWindow(), client);
}

bool ShownRegion(int width, int height, bool fullScreen, RECT* region) {
    *region = RECT{0, 0, width, height};
    // Full screen skips the lookup. On false the region still holds the whole width by height.
    return fullScreen || ActiveClientRect(region);
}

} // namespace plat

using namespace plat::win32;

int WINAPI GetSystemMetrics(int index) {
    if (plat::Enter("GetSystemMetrics", "%d", index))
        return 0;
    switch (index) {
    case SM_CXSCREEN:
        return ScreenWidth();
    case SM_CYSCREEN:
        return ScreenHeight();
    case SM_CXBORDER:
    case SM_CYBORDER:
        return kBorder;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return kDialogFrame;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return kSizingFrame;
    case SM_CYCAPTION:
        return kCaption;
    case SM_CYMENU:
        return kMenu;
    default:
        return 0;
    }
}

BOOL WINAPI AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) {
    if (plat::Enter("AdjustWindowRect", "{%d, %d, %d, %d}, 0x%08x, %d", rect ? rect->left : 0,
                    rect ? rect->top : 0, rect ? rect->right : 0, rect ? rect->bottom : 0, style,
                    menu))
        return FALSE;
    if (!rect)
        return FALSE;
    // Grows a client rectangle outwards: {0, 0, 640, 480} with WS_CAPTION and no menu becomes {-3,
    // -22, 643, 483}.
    Insets in = NonClient(style, menu != FALSE);
    *rect = {Clamp(int64_t{rect->left} - in.left), Clamp(int64_t{rect->top} - in.top),
             Clamp(int64_t{rect->right} + in.right), Clamp(int64_t{rect->bottom} + in.bottom)};
    return TRUE;
}
