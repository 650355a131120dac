// GDI device contexts over a surface's pixels.
#include "platform/core/calls.h"
#include "platform/ddraw/surface.h"
#include "platform/gdi/dc_access.h"

namespace plat::ddraw {

// Lends a surface's pixels to GDI as a device context, kept in m_dc until ReleaseDC gets the same
// handle back. Touch runs first so that the context sees the surface's own pixels, and the memory
// stays marked open meanwhile, as GDI may draw at any time.
HRESULT Surface::GetDC(HDC* dc) {
    if (Enter("IDirectDrawSurface7::GetDC"))
        return DDERR_GENERIC;
    if (!dc)
        return DDERR_INVALIDPARAMS;
    *dc = nullptr;
    if (HRESULT hr = Usable(); hr != DD_OK)
        return hr;
    if (m_caps & DDSCAPS_ZBUFFER)
        return DDERR_CANTCREATEDC;
    Touch();
    const bool indexed = (m_pixels.format.dwFlags & DDPF_PALETTEINDEXED8) != 0;
    m_dc = gdi::CreateSurfaceDC(&m_pixels, indexed ? Colours() : nullptr);
    if (!m_dc)
        return DDERR_CANTCREATEDC;
    m_memory.SetOpen(true);
    *dc = m_dc;
    return DD_OK;
}

HRESULT Surface::ReleaseDC(HDC dc) {
    if (Enter("IDirectDrawSurface7::ReleaseDC", "%p", static_cast<void*>(dc)))
        return DDERR_GENERIC;
    if (!m_dc)
        return DDERR_NODC;
    if (dc != m_dc)
        return DDERR_INVALIDPARAMS;
    gdi::DeleteSurfaceDC(m_dc);
    m_dc = nullptr;
    // The memory stays open if the surface is still locked; Unlock does the same for m_dc.
    m_memory.SetOpen(m_locked);
    Changed();
    return DD_OK;
}

} // namespace plat::ddraw
