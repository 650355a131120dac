// Clippers and the window rectangle they clip to.
#include "platform/ddraw/clipper.h"

#include "platform/core/calls.h"
#include "platform/win32/window_access.h"

#include <climits>

namespace plat::ddraw {

// Holds the window a clipper is bound to and turns it into the screen area blits may write. The
// rectangle is asked for on each call and not stored, so it follows a window that moves. From
// gives null for a clipper of another class.
Clipper* Clipper::From(IDirectDrawClipper* clipper) {
    return dynamic_cast<Clipper*>(clipper);
}

HRESULT Clipper::QueryInterface(REFIID, LPVOID* object) {
    if (Enter("IDirectDrawClipper::QueryInterface", "%p", static_cast<void*>(this)))
        return E_NOINTERFACE;
    if (object)
        *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT Clipper::GetHWnd(HWND* hwnd) {
    if (Enter("IDirectDrawClipper::GetHWnd", "%p", static_cast<void*>(this)))
        return DDERR_GENERIC;
    if (!hwnd)
        return DDERR_INVALIDPARAMS;
    *hwnd = m_hwnd;
    return DD_OK;
}

HRESULT Clipper::SetHWnd(DWORD flags, HWND hwnd) {
    if (Enter("IDirectDrawClipper::SetHWnd", "flags=0x%X hwnd=%p", flags, static_cast<void*>(hwnd)))
        return DDERR_GENERIC;
    // A null window is accepted and removes the binding.
    if (flags != 0 || (hwnd && !win32::IsLiveWindow(hwnd)))
        return DDERR_INVALIDPARAMS;
    m_hwnd = hwnd;
    return DD_OK;
}

std::optional<RECT> Clipper::VisibleRect() const {
    // No window means no limit. The width of this rectangle does not fit an int, so callers must
    // widen before subtracting its edges.
    if (!m_hwnd)
        return RECT{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    RECT client{};
    if (!win32::ClientRectOnScreen(m_hwnd, &client))
        return std::nullopt;
    return client;
}

} // namespace plat::ddraw
