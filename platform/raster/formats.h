// The pixel formats the pipeline reads and writes, described by where their bits sit.
#pragma once

#include <ddraw.h>

#include <cstdint>

namespace plat::raster {

enum class ColorFormat { Rgb565, Rgb555, Xrgb8888, Unsupported };

ColorFormat ColorFormatOf(const DDPIXELFORMAT& format);

// A depth buffer: 2 or 4 bytes a pixel with the depth in mask (max << shift); the other bits
// (stencil) are kept by depth writes.
struct DepthLayout {
    int bytes = 0;
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;
    uint32_t stencilMask = 0;
};

// False for formats the pipeline cannot use as a depth buffer.
bool DescribeDepth(const DDPIXELFORMAT& format, DepthLayout& out);

// One colour channel of a texture: width bits at shift.
struct Channel {
    int shift = 0;
    int width = 0;
};

// False unless the mask is one run of 4 to 8 bits.
bool DescribeChannel(uint32_t mask, Channel& out);

// An 8-bit channel as a colour in 1 << kColorBits units, 255 becoming exactly 1.0.
inline uint32_t Widen8(uint32_t c8) {
    return c8 * 65793u + (c8 >> 7);
}

} // namespace plat::raster
