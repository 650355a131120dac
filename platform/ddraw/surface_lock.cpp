// Locking a surface for direct access to its pixels.
#include "platform/core/calls.h"
#include "platform/ddraw/rects.h"
#include "platform/ddraw/surface.h"
#include "platform/ddraw/trace_text.h"

namespace plat::ddraw {

namespace {
const DWORD kLockFlags = DDLOCK_WAIT | DDLOCK_READONLY | DDLOCK_WRITEONLY;
} // namespace

HRESULT Surface::Lock(LPRECT rect, LPDDSURFACEDESC2 desc, DWORD flags, HANDLE event) {
    if (Enter("IDirectDrawSurface7::Lock", "rect=%s flags=0x%X",
              Tracing() ? RectText(rect).c_str() : "", flags))
        return DDERR_GENERIC;
    if (!desc || desc->dwSize != sizeof(DDSURFACEDESC2) || event || (flags & ~kLockFlags))
        return DDERR_INVALIDPARAMS;
    // One thread and no blitter running behind it: waiting would never end, so a busy
    // surface fails whether or not the caller asked to wait.
    if (HRESULT hr = Usable(); hr != DD_OK)
        return hr;
    const RECT area = rect ? *rect : WholeRect(m_pixels);
    if (!RectInside(area, m_pixels))
        return DDERR_INVALIDRECT;
    Touch();
    FillDesc(*desc);
    desc->dwFlags |= DDSD_LPSURFACE;
    desc->lpSurface =
        m_pixels.Row(area.top) + static_cast<size_t>(area.left) * BytesPerPixel(m_pixels.format);
    m_locked = true;
    m_memory.SetOpen(true);
    return DD_OK;
}

HRESULT Surface::Unlock(LPRECT rect) {
    if (Enter("IDirectDrawSurface7::Unlock", "rect=%s", Tracing() ? RectText(rect).c_str() : ""))
        return DDERR_GENERIC;
    if (!m_locked)
        return DDERR_NOTLOCKED;
    m_locked = false;
    m_memory.SetOpen(m_dc != nullptr);
    Changed();
    return DD_OK;
}

} // namespace plat::ddraw
