// Pixel formats, pixel buffers and colour conversion.
#include "platform/core/pixels.h"

#include <bit>
#include <climits>

namespace plat {

namespace {

DDPIXELFORMAT Rgb(DWORD bits, DWORD r, DWORD g, DWORD b) {
    DDPIXELFORMAT f{};
    f.dwSize = sizeof f;
    f.dwFlags = DDPF_RGB;
    f.dwRGBBitCount = bits;
    f.dwRBitMask = r;
    f.dwGBitMask = g;
    f.dwBBitMask = b;
    return f;
}

// Truncates an 8-bit channel into the mask's bit range.
uint32_t PackChannel(uint32_t value8, uint32_t mask) {
    if (!mask)
        return 0;
    int shift = std::countr_zero(mask);
    int width = std::popcount(mask);
    uint32_t v = width >= 8 ? value8 << (width - 8) : value8 >> (8 - width);
    return (v << shift) & mask;
}

// Widens a channel to 8 bits by repeating its top bits below it.
uint8_t UnpackChannel(uint32_t pixel, uint32_t mask) {
    if (!mask)
        return 0;
    int shift = std::countr_zero(mask);
    int width = std::popcount(mask);
    uint32_t v = (pixel & mask) >> shift;
    if (width >= 8)
        return static_cast<uint8_t>(v >> (width - 8));
    uint32_t out = 0;
    int filled = 0;
    while (filled < 8) {
        int take = 8 - filled < width ? 8 - filled : width;
        out = (out << take) | (v >> (width - take));
        filled += take;
    }
    return static_cast<uint8_t>(out);
}

} // namespace

DDPIXELFORMAT Format8Palettized() {
    DDPIXELFORMAT f{};
    f.dwSize = sizeof f;
    f.dwFlags = DDPF_RGB | DDPF_PALETTEINDEXED8;
    f.dwRGBBitCount = 8;
    return f;
}
DDPIXELFORMAT Format565() { return Rgb(16, 0xF800, 0x07E0, 0x001F); }
DDPIXELFORMAT Format555() { return Rgb(16, 0x7C00, 0x03E0, 0x001F); }
DDPIXELFORMAT Format32() { return Rgb(32, 0x00FF0000, 0x0000FF00, 0x000000FF); }

DDPIXELFORMAT FormatForBits(int bits, bool rgb555) {
    switch (bits) {
    case 8:
        return Format8Palettized();
    case 16:
        return rgb555 ? Format555() : Format565();
    default:
        return Format32();
    }
}

int BytesPerPixel(const DDPIXELFORMAT& format) {
    int bits = static_cast<int>(format.dwRGBBitCount);
    return bits <= 8 ? 1 : (bits + 7) / 8;
}

void PixelBuffer::Allocate(int w, int h, const DDPIXELFORMAT& fmt) {
    width = w < 0 ? 0 : w;
    height = h < 0 ? 0 : h;
    format = fmt;
    pitch = (width * BytesPerPixel(fmt) + 3) & ~3;
    bytes.assign(static_cast<size_t>(pitch) * static_cast<size_t>(height), 0);
}

uint32_t PixelBuffer::Get(int x, int y) const {
    const uint8_t* p = Row(y);
    switch (BytesPerPixel(format)) {
    case 1:
        return p[x];
    case 2:
        return static_cast<uint32_t>(p[2 * x] | p[2 * x + 1] << 8);
    case 3:
        return static_cast<uint32_t>(p[3 * x] | p[3 * x + 1] << 8 | p[3 * x + 2] << 16);
    default:
        return static_cast<uint32_t>(p[4 * x]) | static_cast<uint32_t>(p[4 * x + 1]) << 8 |
               static_cast<uint32_t>(p[4 * x + 2]) << 16 |
               static_cast<uint32_t>(p[4 * x + 3]) << 24;
    }
}

void PixelBuffer::Put(int x, int y, uint32_t pixel) {
    uint8_t* p = Row(y);
    int n = BytesPerPixel(format);
    for (int i = 0; i < n; ++i)
        p[n * x + i] = static_cast<uint8_t>(pixel >> (8 * i));
}

uint32_t ColorToPixel(COLORREF color, const DDPIXELFORMAT& format, const PALETTEENTRY* palette) {
    uint32_t r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    if (format.dwFlags & DDPF_PALETTEINDEXED8) {
        if (!palette)
            return 0;
        uint32_t best = 0;
        int bestDistance = INT_MAX;
        for (int i = 0; i < 256; ++i) {
            int dr = palette[i].peRed - static_cast<int>(r);
            int dg = palette[i].peGreen - static_cast<int>(g);
            int db = palette[i].peBlue - static_cast<int>(b);
            int d = dr * dr + dg * dg + db * db;
            if (d < bestDistance) {
                bestDistance = d;
                best = static_cast<uint32_t>(i);
            }
        }
        return best;
    }
    return PackChannel(r, format.dwRBitMask) | PackChannel(g, format.dwGBitMask) |
           PackChannel(b, format.dwBBitMask);
}

Rgb8 PixelToRgb8(uint32_t pixel, const DDPIXELFORMAT& format, const PALETTEENTRY* palette) {
    if (format.dwFlags & DDPF_PALETTEINDEXED8) {
        if (!palette)
            return {0, 0, 0};
        const PALETTEENTRY& e = palette[pixel & 0xFF];
        return {e.peRed, e.peGreen, e.peBlue};
    }
    return {UnpackChannel(pixel, format.dwRBitMask), UnpackChannel(pixel, format.dwGBitMask),
            UnpackChannel(pixel, format.dwBBitMask)};
}

std::vector<uint8_t> ToRgb8(const PixelBuffer& buffer, const PALETTEENTRY* palette) {
    std::vector<uint8_t> out(static_cast<size_t>(buffer.width) * buffer.height * 3);
    size_t i = 0;
    for (int y = 0; y < buffer.height; ++y)
        for (int x = 0; x < buffer.width; ++x) {
            Rgb8 c = PixelToRgb8(buffer.Get(x, y), buffer.format, palette);
            out[i++] = c.r;
            out[i++] = c.g;
            out[i++] = c.b;
        }
    return out;
}

} // namespace plat
