// Interpolated colours to pixel bits: clamping, packing with the dither offset, and the
// pixels of one constant colour at every dither position.
#pragma once

#include "platform/raster/pixel_setup.h"
#include "platform/core/lanes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace plat::raster {

inline constexpr uint32_t kOne = 1u << kColorBits;

inline uint32_t ClampColor(int64_t c) {
    return c < 0 ? 0u : (c > kOne ? kOne : static_cast<uint32_t>(c));
}

// The channels of a colour from 0 to 1 in kOne units, truncated and clamped, all at once in
// lanes 0 to 2 (lane 3 zero): scaling a float by a power of two is exact, and max gives its
// second operand, 0, for NaN.
inline lanes::Bits ColorUnits(const float color[3]) {
    const lanes::Floats channels = lanes::movelh_ps(
        lanes::castsi128_ps(lanes::loadl_epi64(reinterpret_cast<const lanes::Bits*>(color))),
        lanes::load_ss(color + 2));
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

// The pixels of a constant colour, from the set-up when they are those of the last one.
template <ColorFormat F>
inline const uint32_t (*ConstantPixels(const PixelSetup& s, const float color[3]))[4] {
    using Cache = PixelSetup::ConstantPixels;
    static_assert(offsetof(Cache, pixel) == offsetof(Cache, rgb) + sizeof(Cache::rgb));
    const Cache& c = s.constantPixels;
    const lanes::Bits units = ColorUnits(color);
    // The cached channels and the word after them, which is not compared.
    const lanes::Bits same =
        lanes::cmpeq_epi32(units, lanes::loadu_si128(reinterpret_cast<const lanes::Bits*>(c.rgb)));
    if (!c.valid || (lanes::movemask_ps(lanes::castsi128_ps(same)) & 7) != 7) {
        uint32_t rgb[4];
        lanes::storeu_si128(reinterpret_cast<lanes::Bits*>(rgb), units);
        FillConstantPixels<F>(s, rgb);
    }
    return c.pixel;
}

} // namespace plat::raster
