// Source and destination colour keys of a surface.
#include "platform/core/calls.h"
#include "platform/ddraw/surface.h"

namespace plat::ddraw {

namespace {

// The key slot a flag names; null for anything but exactly one blit key (overlay keys and
// colour-space ranges are not offered).
std::optional<DDCOLORKEY>* KeySlot(DWORD flags, std::optional<DDCOLORKEY>& source,
                                   std::optional<DDCOLORKEY>& dest) {
    if (flags == DDCKEY_SRCBLT)
        return &source;
    if (flags == DDCKEY_DESTBLT)
        return &dest;
    return nullptr;
}

} // namespace

HRESULT Surface::SetColorKey(DWORD flags, LPDDCOLORKEY key) {
    if (Enter("IDirectDrawSurface7::SetColorKey", "flags=0x%X key=0x%X", flags,
              key ? key->dwColorSpaceLowValue : 0))
        return DDERR_GENERIC;
    std::optional<DDCOLORKEY>* slot = KeySlot(flags, m_srcKey, m_destKey);
    if (!slot)
        return DDERR_INVALIDPARAMS;
    if (m_lost)
        return DDERR_SURFACELOST;
    if (key)
        *slot = *key;
    else
        slot->reset(); // a null key removes it
    return DD_OK;
}

HRESULT Surface::GetColorKey(DWORD flags, LPDDCOLORKEY key) {
    if (Enter("IDirectDrawSurface7::GetColorKey", "flags=0x%X", flags))
        return DDERR_GENERIC;
    std::optional<DDCOLORKEY>* slot = KeySlot(flags, m_srcKey, m_destKey);
    if (!slot || !key)
        return DDERR_INVALIDPARAMS;
    if (!*slot)
        return DDERR_NOCOLORKEY;
    *key = **slot;
    return DD_OK;
}

} // namespace plat::ddraw
