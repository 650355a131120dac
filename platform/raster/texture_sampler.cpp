// Texture addressing and filtering.
#include "platform/raster/texture_sampler.h"

#include <d3d.h>

#include <cmath>

namespace plat::raster {

namespace {

// Maps a texel index of either sign into 0 to size - 1; modes without a case of their own repeat
// the texture.
int Address(int i, int size, DWORD mode) {
    switch (mode) {
    case D3DTADDRESS_CLAMP:
        return i < 0 ? 0 : (i >= size ? size - 1 : i);
    case D3DTADDRESS_MIRROR: {
        int period = 2 * size;
        // The remainder takes the sign of i, hence the second one. With size 4, i = -1 gives m = 7
        // and texel 0, and i = 5 gives texel 2.
        int m = ((i % period) + period) % period;
        return m < size ? m : period - 1 - m;
    }
    default:
        return ((i % size) + size) % size;
    }
}

// Texel units, bounded so that the integer parts stay representable; NaN becomes 0.
float TexelCoordinate(float t, int size) {
    float s = t * static_cast<float>(size);
    constexpr float kLimit = 1 << 24;
    // NaN fails both outer comparisons and so reaches the final 0.
    return s > -kLimit ? (s < kLimit ? s : kLimit) : (s < 0.0f ? -kLimit : 0.0f);
}

// A filtered 8-bit channel with 16 fraction bits as a colour in 1 << kColorBits units.
uint32_t WidenFiltered(uint32_t c) {
    // Full intensity, 255 << 16, becomes (1 << 24) - 1.
    return c + (c >> 8) + (c >> 16);
}

} // namespace

// Keeps only a pointer, so the texture must outlive the sampling.
void TextureSampler::Bind(const PixelBuffer& texture, DWORD addressU, DWORD addressV) {
    m_texture = &texture;
    DescribeChannel(texture.format.dwRBitMask, m_channels[0]);
    DescribeChannel(texture.format.dwGBitMask, m_channels[1]);
    DescribeChannel(texture.format.dwBBitMask, m_channels[2]);
    m_addressU = addressU;
    m_addressV = addressV;
}

void TextureSampler::Texel(int x, int y, uint32_t rgb8[3]) const {
    const PixelBuffer& t = *m_texture;
    uint32_t pixel = t.Get(Address(x, t.width, m_addressU), Address(y, t.height, m_addressV));
    for (int i = 0; i < 3; ++i) {
        // Bit replication, as everywhere the platform widens channels.
        const Channel& c = m_channels[i];
        uint32_t v = (pixel >> c.shift) & ((1u << c.width) - 1);
        // Holds for widths of 4 to 8 bits: five-bit 16 gives 128 | 4 = 132, and 31 gives 255.
        rgb8[i] = (v << (8 - c.width)) | (v >> (2 * c.width - 8));
    }
}

void TextureSampler::Sample(float u, float v, bool linear, uint32_t rgb[3]) const {
    float s = TexelCoordinate(u, m_texture->width);
    float t = TexelCoordinate(v, m_texture->height);
    if (!linear) {
        uint32_t texel[3];
        // Floor, since a cast alone would truncate -0.5 to texel 0 rather than -1.
        Texel(static_cast<int>(std::floor(s)), static_cast<int>(std::floor(t)), texel);
        for (int i = 0; i < 3; ++i)
            rgb[i] = Widen8(texel[i]);
        return;
    }
    // Texel centres sit half a texel in.
    s -= 0.5f;
    t -= 0.5f;
    float s0 = std::floor(s), t0 = std::floor(t);
    int x = static_cast<int>(s0), y = static_cast<int>(t0);
    // Just below a whole number the difference can round to 1 and give 256, which puts all the
    // weight on the next texel.
    uint32_t fx = static_cast<uint32_t>((s - s0) * 256.0f);
    uint32_t fy = static_cast<uint32_t>((t - t0) * 256.0f);
    uint32_t a[3], b[3], c[3], d[3];
    Texel(x, y, a);
    Texel(x + 1, y, b);
    Texel(x, y + 1, c);
    Texel(x + 1, y + 1, d);
    for (int i = 0; i < 3; ++i) {
        uint32_t top = a[i] * (256 - fx) + b[i] * fx;
        uint32_t bottom = c[i] * (256 - fx) + d[i] * fx;
        // The four weights sum to 65536, so the result stays within 255 << 16.
        rgb[i] = WidenFiltered(top * (256 - fy) + bottom * fy);
    }
}

} // namespace plat::raster
