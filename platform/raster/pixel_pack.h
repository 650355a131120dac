// Interpolated colours to pixel bits: clamping, packing with the dither offset, and the
// pixels of one constant colour at every dither position.
#pragma once

#include "platform/raster/pixel_setup.h"
#include "platform/core/lanes.h"

#include <cstdint>
#include <cstring>

namespace plat::raster {

inline constexpr uint32_t kOne = 1u << kColorBits;

inline uint32_t ClampColor(int64_t c) {
    return c < 0 ? 0u : (c > kOne ? kOne : static_cast<uint32_t>(c));
}

// The three channels of a colour in lanes 0 to 2, lane 3 zero.
inline lanes::Floats ColorChannels(const float color[3]) {
    return lanes::movelh_ps(
        lanes::castsi128_ps(lanes::loadl_epi64(reinterpret_cast<const lanes::Bits*>(color))),
        lanes::load_ss(color + 2));
}

// Channels from 0 to 1 in kOne units, truncated and clamped, all at once: scaling a float by
// a power of two is exact, and max gives its second operand, 0, for NaN.
inline lanes::Bits ColorUnits(lanes::Floats channels) {
    const lanes::Floats one = lanes::set1_ps(static_cast<float>(kOne));
    const lanes::Floats clamped =
        lanes::min_ps(lanes::max_ps(lanes::mul_ps(channels, one), lanes::setzero_ps()), one);
    return lanes::cvttps_epi32(clamped);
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
#pragma GCC unroll 3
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

// The pixels of one colour (channels in kOne units) at the 16 dither positions, kept in the
// set-up for the next triangle of the same colour. Worked out in locals: as far as the
// compiler knows, stores into the cache could change the set-up's scales and shifts, which
// it would then read again for every pixel.
template <ColorFormat F> void FillConstantPixels(const PixelSetup& s, const uint32_t rgb[3]) {
    PixelSetup::ConstantPixels& c = s.constantPixels;
    uint32_t pixel[4][4];
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            pixel[y][x] = Pack<F>(s, rgb, s.dither[y][x]);
    for (int y = 0; y < 4; ++y) {
        const lanes::Bits row = lanes::loadu_si128(pixel[y]);
        lanes::storeu_si128(c.pixel[y], row);
        // The low words sign-extended, which the saturating pack keeps as they are.
        const lanes::Bits low = lanes::srai_epi32(lanes::slli_epi32(row, 16), 16);
        const lanes::Bits words = lanes::packs_epi32(low, low);
        lanes::storeu_si128(c.words[y], words);
        lanes::storeu_si128(c.words[y] + 8, words);
    }
}

// The pixels of a constant colour, from the set-up when it is the last one's, bit for bit.
template <ColorFormat F>
inline const uint32_t (*ConstantPixels(const PixelSetup& s, const float color[3]))[4] {
    PixelSetup::ConstantPixels& c = s.constantPixels;
    const lanes::Floats channels = ColorChannels(color);
    // Lane 3 holds zero on both sides once the cache holds a colour.
    const lanes::Bits same =
        lanes::cmpeq_epi32(lanes::castps_si128(channels), lanes::loadu_si128(c.color));
    if (lanes::movemask_epi8(same) != 0xFFFF) {
        uint32_t rgb[4];
        lanes::storeu_si128(rgb, ColorUnits(channels));
        FillConstantPixels<F>(s, rgb);
        lanes::storeu_si128(c.color, lanes::castps_si128(channels));
    }
    return c.pixel;
}

} // namespace plat::raster
