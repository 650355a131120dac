// The covered-pixel writer: what it takes from the sprite once per call.
#include "sprites/pattern_area.h"

PixelWriter::PixelWriter(qelSprite& sprite, int maskX, int maskY, DWORD redBlue)
    : m_hasMask(sprite.m_mask != nullptr), m_maskX(maskX), m_maskY(maskY),
      m_keyed(sprite.m_colorKeyed),
      m_key(static_cast<WORD>(sprite.m_surface ? sprite.m_surface->colorKey : 0)),
      m_redBlue(redBlue), m_green(g_greenMask) {
    if (m_hasMask) {
        BYTE* bits = nullptr;
        int pitch = 0;
        sprite.m_mask->GetBits(&bits, &pitch);
        m_mask = bits;
        m_maskPitch = pitch;
    }
}
