// Which colour, depth and texture formats the pipeline takes.
#include "platform/raster/formats.h"

#include "platform/raster/raster.h"

#include <bit>

namespace plat::raster {

namespace {

// Matches pixel formats against what the pipeline can address, by their flags, bit counts and
// masks. The Supports functions first test the buffer's dimensions and storage, then pass its
// format to ColorFormatOf, DescribeDepth or DescribeChannel. Those turn masks into an enum value
// or into shifts and widths. Nothing is kept between calls.
bool Contiguous(uint32_t mask) {
    // Shifted down to bit 0, a single run plus one is a power of two: 0x07E0 becomes 0x3F, then
    // 0x40. The 64-bit one keeps a full 32-bit mask from wrapping to zero.
    return mask != 0 && std::has_single_bit((mask >> std::countr_zero(mask)) + 1ull);
}

// An exact match: a format flagged as palettized or as having alpha fails even when its colour
// masks agree.
bool IsRgb(const DDPIXELFORMAT& f, DWORD bits, DWORD r, DWORD g, DWORD b) {
    return (f.dwFlags & (DDPF_RGB | DDPF_PALETTEINDEXED8 | DDPF_ALPHAPIXELS)) == DDPF_RGB &&
           f.dwRGBBitCount == bits && f.dwRBitMask == r && f.dwGBitMask == g && f.dwBBitMask == b;
}

bool SizeAcceptable(const PixelBuffer& buffer) {
    return buffer.width > 0 && buffer.height > 0 && buffer.width <= kMaxSurfaceSize &&
           buffer.height <= kMaxSurfaceSize &&
           buffer.bytes.size() >= static_cast<size_t>(buffer.pitch) * buffer.height &&
           buffer.pitch >= buffer.width * BytesPerPixel(buffer.format);
}

} // namespace

ColorFormat ColorFormatOf(const DDPIXELFORMAT& format) {
    if (IsRgb(format, 16, 0xF800, 0x07E0, 0x001F))
        return ColorFormat::Rgb565;
    if (IsRgb(format, 16, 0x7C00, 0x03E0, 0x001F))
        return ColorFormat::Rgb555;
    if (IsRgb(format, 32, 0x00FF0000, 0x0000FF00, 0x000000FF))
        return ColorFormat::Xrgb8888;
    return ColorFormat::Unsupported;
}

// Writes out only on success.
bool DescribeDepth(const DDPIXELFORMAT& format, DepthLayout& out) {
    if (!(format.dwFlags & DDPF_ZBUFFER))
        return false;
    DWORD bits = format.dwZBufferBitDepth;
    uint32_t mask = format.dwZBitMask;
    // The stencil mask counts only when its flag is set.
    uint32_t stencil = (format.dwFlags & DDPF_STENCILBUFFER) ? format.dwStencilBitMask : 0;
    if ((bits != 16 && bits != 32) || !Contiguous(mask) || (mask & stencil) ||
        (bits == 16 && ((mask | stencil) >> 16)))
        return false;
    out.bytes = static_cast<int>(bits / 8);
    out.mask = mask;
    // With mask 0xFFFFFF00 in 32 bits, shift is 8 and max is 0xFFFFFF.
    out.shift = std::countr_zero(mask);
    out.max = mask >> out.shift;
    out.stencilMask = stencil;
    return true;
}

bool DescribeChannel(uint32_t mask, Channel& out) {
    if (!Contiguous(mask))
        return false;
    out.shift = std::countr_zero(mask);
    out.width = std::popcount(mask);
    return out.width >= 4 && out.width <= 8;
}

bool SupportsColorFormat(const PixelBuffer& buffer) {
    return SizeAcceptable(buffer) && ColorFormatOf(buffer.format) != ColorFormat::Unsupported;
}

bool SupportsDepthBuffer(const PixelBuffer& buffer) {
    DepthLayout layout;
    return SizeAcceptable(buffer) && DescribeDepth(buffer.format, layout);
}

// Channels may sit in any order and differ in width, and alpha is not examined. The same c serves
// all three calls because only their results matter here.
bool SupportsTextureFormat(const PixelBuffer& texture) {
    const DDPIXELFORMAT& f = texture.format;
    Channel c;
    return SizeAcceptable(texture) && (f.dwFlags & DDPF_RGB) &&
           !(f.dwFlags & DDPF_PALETTEINDEXED8) &&
           (f.dwRGBBitCount == 16 || f.dwRGBBitCount == 32) && DescribeChannel(f.dwRBitMask, c) &&
           DescribeChannel(f.dwGBitMask, c) && DescribeChannel(f.dwBBitMask, c);
}

} // namespace plat::raster
