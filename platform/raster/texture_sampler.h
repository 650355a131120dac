// Reads the stage 0 texture: addressing (wrap, mirror, clamp) and point or bilinear filtering.
#pragma once

#include "platform/core/pixels.h"
#include "platform/raster/formats.h"

#include <cstdint>

namespace plat::raster {

class TextureSampler {
public:
    // texture is in a format SupportsTextureFormat accepts; modes are D3DTADDRESS_ values.
    void Bind(const PixelBuffer& texture, DWORD addressU, DWORD addressV);
    int Width() const { return m_texture->width; }
    int Height() const { return m_texture->height; }

    // The colour at texture coordinates (u, v), channels in 1 << kColorBits units. Texel i
    // covers coordinates i / size to (i + 1) / size.
    void Sample(float u, float v, bool linear, uint32_t rgb[3]) const;

private:
    // The texel at (x, y) after addressing, channels widened to 8 bits.
    void Texel(int x, int y, uint32_t rgb8[3]) const;

    const PixelBuffer* m_texture = nullptr;
    Channel m_channels[3];
    DWORD m_addressU = 0;
    DWORD m_addressV = 0;
};

} // namespace plat::raster
