// Which windows need painting, and the paint cycle that validates them. The whole client
// area is the update region: rectangles are not tracked.
#include "platform/win32/wm_state.h"

#include "platform/core/calls.h"

namespace plat::win32 {
namespace {

// BeginPaint's device context: a token for the window that only says painting is under way.
constexpr uintptr_t kPaintTag = uintptr_t{1} << (sizeof(uintptr_t) * 8 - 2);

} // namespace

void Invalidate(Window& w, bool erase) {
    w.invalid = true;
    w.erase = w.erase || erase;
}

void Validate(HWND hwnd) {
    if (Window* w = Find(hwnd)) {
        w->invalid = false;
        w->erase = false;
    }
}

} // namespace plat::win32

using namespace plat::win32;

// A null window invalidates every window, as on the real platform.
BOOL WINAPI InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    if (plat::Enter("InvalidateRect", "%#llx, %s, %d", Bits(hwnd), rect ? "rect" : "(null)", erase))
        return FALSE;
    if (!hwnd) {
        for (Window& w : S().windows)
            if (w.serial)
                Invalidate(w, erase);
        return TRUE;
    }
    Window* w = Find(hwnd);
    if (!w)
        return FALSE;
    Invalidate(*w, erase);
    return TRUE;
}

HDC WINAPI BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
    if (plat::Enter("BeginPaint", "%#llx", Bits(hwnd)))
        return nullptr;
    const Window* w = Find(hwnd);
    if (!w || !paint)
        return nullptr;
    bool erase = w->erase;
    SIZE client = ClientSize(*w);
    Validate(hwnd);
    *paint = PAINTSTRUCT{};
    paint->hdc = reinterpret_cast<HDC>(Bits(hwnd) | kPaintTag);
    paint->rcPaint = {0, 0, client.cx, client.cy};
    if (erase)
        paint->fErase = Send(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0) == 0;
    return paint->hdc;
}

BOOL WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    if (plat::Enter("EndPaint", "%#llx, %#llx", Bits(hwnd), paint ? Bits(paint->hdc) : 0))
        return FALSE;
    return Find(hwnd) != nullptr;
}
