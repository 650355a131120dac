// The clipper and the palette a surface holds a reference to.
#include "platform/core/calls.h"
#include "platform/ddraw/clipper.h"
#include "platform/ddraw/palette.h"
#include "platform/ddraw/surface.h"

namespace plat::ddraw {

namespace {

// Holds a reference to next in place of current (either may be null).
template <class T> void Rebind(T*& current, T* next) {
    // The new reference is taken before the old one is dropped: if both are the same object and
    // this was its last reference, releasing first would destroy it.
    if (next)
        next->AddRef();
    if (current)
        current->Release();
    current = next;
}

} // namespace

HRESULT Surface::SetClipper(LPDIRECTDRAWCLIPPER clipper) {
    if (Enter("IDirectDrawSurface7::SetClipper", "%p", static_cast<void*>(clipper)))
        return DDERR_GENERIC;
    Clipper* ours = Clipper::From(clipper);
    // From gives null for a foreign pointer as well, so only a null passed by the caller may clear
    // the clipper.
    if (clipper && !ours)
        return DDERR_INVALIDPARAMS;
    Rebind(m_clipper, ours);
    return DD_OK;
}

HRESULT Surface::GetClipper(LPDIRECTDRAWCLIPPER* clipper) {
    if (Enter("IDirectDrawSurface7::GetClipper"))
        return DDERR_GENERIC;
    if (!clipper)
        return DDERR_INVALIDPARAMS;
    *clipper = m_clipper;
    // The caller's pointer has been set to null by now, so it is defined on this failure too.
    if (!m_clipper)
        return DDERR_NOCLIPPERATTACHED;
    m_clipper->AddRef();
    return DD_OK;
}

HRESULT Surface::SetPalette(LPDIRECTDRAWPALETTE palette) {
    if (Enter("IDirectDrawSurface7::SetPalette", "%p", static_cast<void*>(palette)))
        return DDERR_GENERIC;
    Palette* ours = Palette::From(palette);
    if (palette && !ours)
        return DDERR_INVALIDPARAMS;
    // Only 8-bit indexed surfaces take a palette; this holds for removing one with null as well.
    if (!(m_pixels.format.dwFlags & DDPF_PALETTEINDEXED8))
        return DDERR_NOTPALETTIZED;
    if (m_lost)
        return DDERR_SURFACELOST;
    Rebind(m_palette, ours);
    // The stored indices stay the same but now stand for other colours, so this is reported like a
    // write to the pixels.
    Changed();
    return DD_OK;
}

HRESULT Surface::GetPalette(LPDIRECTDRAWPALETTE* palette) {
    if (Enter("IDirectDrawSurface7::GetPalette"))
        return DDERR_GENERIC;
    if (!palette)
        return DDERR_INVALIDPARAMS;
    *palette = m_palette;
    if (!m_palette)
        return DDERR_NOPALETTEATTACHED;
    // The caller gets a reference of its own and must release it.
    m_palette->AddRef();
    return DD_OK;
}

} // namespace plat::ddraw
