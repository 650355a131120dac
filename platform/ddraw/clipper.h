// A DirectDraw clipper: bound to a window, it confines blits to the window's client area.
#pragma once

#include "platform/core/com_object.h"

#include <ddraw.h>
#include <optional>

namespace plat::ddraw {

class Clipper final : public ComObject<IDirectDrawClipper> {
public:
    static Clipper* From(IDirectDrawClipper* clipper);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, LPVOID* object) override;
    HRESULT STDMETHODCALLTYPE GetHWnd(HWND* hwnd) override;
    HRESULT STDMETHODCALLTYPE SetHWnd(DWORD flags, HWND hwnd) override;

    // Where blits may write, in screen coordinates: the window's client rectangle, or
    // everything without a window. Empty when the window no longer exists.
    std::optional<RECT> VisibleRect() const;

private:
    HWND m_hwnd = nullptr;
};

} // namespace plat::ddraw
