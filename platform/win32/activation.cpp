// The active window and the z-order of top-level windows (topmost band first).
#include "platform/win32/wm_state.h"
#include "platform/win32/window_access.h"

#include "platform/backend/backend.h"

#include <algorithm>

namespace plat::win32 {
namespace {

bool CanBeActive(const Window& w) {
    return !w.parent && !w.destroying && (w.style & WS_VISIBLE) && !(w.style & WS_MINIMIZE);
}

} // namespace

// The messages of the real platform for a change within one program: the window losing
// activation hears of it first, the application as a whole only when no window stays active.
void Activate(HWND next) {
    State& s = S();
    HWND prev = s.active;
    if (prev == next)
        return;
    bool appWasActive = Find(prev) != nullptr;
    s.active = next;
    TellBackendOfActiveWindow();
    if (appWasActive) {
        Send(prev, WM_NCACTIVATE, FALSE, 0);
        Send(prev, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(next));
        if (!next)
            Send(prev, WM_ACTIVATEAPP, FALSE, 0);
        Send(prev, WM_KILLFOCUS, reinterpret_cast<WPARAM>(next), 0);
    }
    if (!next || s.active != next) // a handler moved the activation on meanwhile
        return;
    PlaceInZOrder(next, HWND_TOP);
    if (!appWasActive)
        Send(next, WM_ACTIVATEAPP, TRUE, 0);
    Send(next, WM_NCACTIVATE, TRUE, 0);
    Send(next, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(prev));
    Send(next, WM_SETFOCUS, reinterpret_cast<WPARAM>(prev), 0);
}

void TellBackendOfActiveWindow() {
    const Backend& backend = CurrentBackend();
    if (!backend.windowChanged)
        return;
    const Window* w = Find(S().active);
    ShownWindow shown;
    if (w) {
        const SIZE size = ClientSize(*w);
        shown = {.visible = true, .width = size.cx, .height = size.cy, .title = w->title.c_str()};
    }
    backend.windowChanged(backend.state, shown);
}

void ActivateOtherThan(HWND hwnd) {
    for (HWND candidate : S().zOrder) {
        const Window* w = Find(candidate);
        if (candidate != hwnd && w && CanBeActive(*w))
            return Activate(candidate);
    }
    Activate(nullptr);
}

void PlaceInZOrder(HWND hwnd, HWND insertAfter) {
    Window* w = Find(hwnd);
    if (!w || w->parent)
        return;
    bool topmost = w->exStyle & WS_EX_TOPMOST;
    if (insertAfter == HWND_NOTOPMOST && !topmost)
        return; // already below the topmost band
    std::vector<HWND>& z = S().zOrder;
    auto self = std::find(z.begin(), z.end(), hwnd);
    size_t at = self == z.end() ? 0 : static_cast<size_t>(self - z.begin());
    if (self != z.end())
        z.erase(self);

    if (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
        topmost = insertAfter == HWND_TOPMOST;
        at = 0;
    } else if (insertAfter == HWND_TOP) {
        at = 0;
    } else if (insertAfter == HWND_BOTTOM) {
        topmost = false;
        at = z.size();
    } else if (const Window* after = Find(insertAfter)) {
        auto it = std::find(z.begin(), z.end(), insertAfter);
        if (it != z.end()) { // a top-level window other than hwnd: join its band behind it
            at = static_cast<size_t>(it - z.begin()) + 1;
            topmost = after->exStyle & WS_EX_TOPMOST;
        }
    }
    w->exStyle = topmost ? (w->exStyle | WS_EX_TOPMOST) : (w->exStyle & ~DWORD{WS_EX_TOPMOST});
    z.insert(z.begin() + static_cast<long>(at), hwnd);
    std::stable_partition(z.begin(), z.end(), [](HWND h) {
        const Window* x = Find(h);
        return x && (x->exStyle & WS_EX_TOPMOST);
    });
}

void RemoveFromZOrder(HWND hwnd) {
    std::erase(S().zOrder, hwnd);
}

HWND TopWindow() {
    return S().zOrder.empty() ? nullptr : S().zOrder.front();
}

bool IsTopmost(HWND hwnd) {
    const Window* w = Find(hwnd);
    return w && !w->parent && (w->exStyle & WS_EX_TOPMOST);
}

} // namespace plat::win32
