// Interpolated colours to pixel bits: clamping, packing with the dither offset, and the
// pixels of one constant colour at every dither position.
#pragma once

#include "platform/raster/pixel_setup.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace plat::raster {

inline constexpr uint32_t kOne = 1u << kColorBits;

inline uint32_t ClampColor(int64_t c) {
    return c < 0 ? 0u : (c > kOne ? kOne : static_cast<uint32_t>(c));
}

// The channels of a colour from 0 to 1 in kOne units, truncated and clamped, all at once:
// scaling a float by a power of two is exact, and max gives its second operand, 0, for NaN.
inline void ConstantColor(const float color[3], uint32_t rgb[3]) {
    const __m128 channels =
        _mm_movelh_ps(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(color))),
                      _mm_load_ss(color + 2));
    const __m128 one = _mm_set1_ps(static_cast<float>(kOne));
    const __m128 clamped = _mm_min_ps(_mm_max_ps(_mm_mul_ps(channels, one), _mm_setzero_ps()), one);
    const __m128i units = _mm_cvttps_epi32(clamped);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(rgb), units);
    rgb[2] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(units, units)));
}

template <ColorFormat F> struct FormatBits;
template <> struct FormatBits<ColorFormat::Rgb565> {
    using Pixel = uint16_t;
    static constexpr int shift[3] = {11, 5, 0};
};
template <> struct FormatBits<ColorFormat::Rgb555> {
    using Pixel = uint16_t;
    static constexpr int shift[3] = {10, 5, 0};
};
template <> struct FormatBits<ColorFormat::Xrgb8888> {
    using Pixel = uint32_t;
    static constexpr int shift[3] = {16, 8, 0};
};

template <ColorFormat F>
inline uint32_t Pack(const PixelSetup& s, const uint32_t rgb[3], uint32_t offset) {
    uint32_t pixel = 0;
    for (int i = 0; i < 3; ++i)
        pixel |= ((rgb[i] * s.scale[i] + offset) >> s.shift[i]) << FormatBits<F>::shift[i];
    return pixel;
}

// Unaligned reads and writes of buffer words.
template <class T> inline T LoadBits(const uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <class T> inline void StoreBits(uint8_t* p, T v) {
    std::memcpy(p, &v, sizeof v);
}

// The pixels of one colour at the 16 dither positions, kept in the set-up for the next
// triangle of the same colour.
template <ColorFormat F> void FillConstantPixels(const PixelSetup& s, const uint32_t rgb[3]) {
    PixelSetup::ConstantPixels& c = s.constantPixels;
    std::copy(rgb, rgb + 3, c.rgb);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x)
            c.pixel[y][x] = Pack<F>(s, rgb, s.dither[y][x]);
        for (int x = 0; x < 16; ++x)
            c.words[y][x] = static_cast<uint16_t>(c.pixel[y][x & 3]);
    }
    c.valid = true;
}

template <ColorFormat F>
inline const uint32_t (*ConstantPixels(const PixelSetup& s, const uint32_t rgb[3]))[4] {
    const PixelSetup::ConstantPixels& c = s.constantPixels;
    if (!c.valid || ((rgb[0] ^ c.rgb[0]) | (rgb[1] ^ c.rgb[1]) | (rgb[2] ^ c.rgb[2])) != 0)
        FillConstantPixels<F>(s, rgb);
    return c.pixel;
}

} // namespace plat::raster
