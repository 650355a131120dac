// Surfaces attached to a surface: a Z-buffer on a 3D render target.
#include "platform/core/calls.h"
#include "platform/ddraw/surface.h"

namespace plat::ddraw {

// Links a Z-buffer to a 3D render target in both directions and looks attachments up by caps. The
// list m_attached owns a reference to the Z-buffer, while m_attachedTo points back without taking
// one.
HRESULT Surface::AddAttachedSurface(LPDIRECTDRAWSURFACE7 surface) {
    if (Enter("IDirectDrawSurface7::AddAttachedSurface", "%p", static_cast<void*>(surface)))
        return DDERR_GENERIC;
    Surface* z = From(surface);
    if (!z || z == this)
        return DDERR_INVALIDPARAMS;
    if (m_lost || z->m_lost)
        return DDERR_SURFACELOST;
    // One target per Z-buffer and one Z-buffer per target; attaching the same pair twice fails
    // here too.
    if (z->m_attachedTo || ZBuffer())
        return DDERR_SURFACEALREADYATTACHED;
    if (!(z->m_caps & DDSCAPS_ZBUFFER) || !(m_caps & DDSCAPS_3DDEVICE) ||
        z->m_pixels.width != m_pixels.width || z->m_pixels.height != m_pixels.height)
        return DDERR_CANNOTATTACHSURFACE;
    z->AddRef();
    z->m_attachedTo = this;
    m_attached.push_back(z);
    return DD_OK;
}

HRESULT Surface::GetAttachedSurface(LPDDSCAPS2 caps, LPDIRECTDRAWSURFACE7* surface) {
    if (Enter("IDirectDrawSurface7::GetAttachedSurface", "caps=0x%X", caps ? caps->dwCaps : 0))
        return DDERR_GENERIC;
    if (!caps || !surface)
        return DDERR_INVALIDPARAMS;
    *surface = nullptr;
    // Every requested bit must be present, and the first match in attach order wins; caps of 0
    // match the first attachment.
    for (Surface* attached : m_attached)
        if ((attached->m_caps & caps->dwCaps) == caps->dwCaps) {
            attached->AddRef();
            *surface = attached;
            return DD_OK;
        }
    return DDERR_NOTFOUND;
}

} // namespace plat::ddraw
