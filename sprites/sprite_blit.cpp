// Blit: the hardware blit with the source colour key, the mask-weighted software blend, or a
// transition mode; and BlendPixel, the 5-bit blend of two 16-bit pixels.
#include "sprites/sprite.h"

#include "sprites/blend.h"
#include "sprites/pattern_area.h"
#include "sprites/software_blit.h"

#include <algorithm>

int BlendPixel(int source, int destination, int weight) {
    // Weights outside 0 to 255 count as the nearest end of the range.
    DWORD k = static_cast<DWORD>(std::clamp(weight, 0, 255)) >> 3;
    return BlendWithMasks(static_cast<DWORD>(source), static_cast<DWORD>(destination), k,
                          BlendPixelRedBlueMask(), g_greenMask);
}

int qelSprite::Blit(const RECT& destRect, const RECT& srcRect) {
    if (m_transition != 0 && m_alpha != 1.0f && m_transition < 32)
        return BlitTransition(destRect, srcRect, srcRect.left, srcRect.top);
    return BlitPlain(destRect, srcRect, srcRect.left, srcRect.top);
}

int qelSprite::BlitPlain(const RECT& destRect, const RECT& srcRect, int maskX, int maskY) {
    if (m_mask)
        return BlitMasked(destRect, srcRect, maskX, maskY);
    if (!m_surface || !m_surface->surface || !m_target || !m_target->m_surface ||
        !m_target->m_surface->surface)
        return 0;
    RECT dest = destRect;
    RECT src = srcRect;
    HRESULT hr = m_target->m_surface->surface->Blt(&dest, m_surface->surface, &src,
                                                   m_colorKeyed ? DDBLT_KEYSRC : 0, nullptr);
    return hr == DD_OK ? 1 : 0;
}

int qelSprite::BlitMasked(const RECT& destRect, const RECT& srcRect, int maskX, int maskY) {
    // The masked blit keeps a copy of the combined mask of its own.
    static const DWORD redBlue = g_redMask | g_blueMask;
    return RunSoftwareBlit(*this, destRect, srcRect, [&](const SoftwareArea& a) {
        PixelWriter writer(*this, maskX, maskY, redBlue);
        PatternArea area{a, 0, 0};
        DrawRows(area, writer, [](int) { return true; });
    });
}
