// Pixel memory and the colour conversions that every part of the platform shares: surfaces,
// device contexts, the rasterizer, the backends and the image writers.
#pragma once

#include <ddraw.h>

#include "platform/core/drawn_tiles.h"

#include <cstdint>
#include <vector>

namespace plat {

// An RGB format of bits per pixel with the three channel masks.
DDPIXELFORMAT RgbFormat(DWORD bits, DWORD r, DWORD g, DWORD b);
// A Z-buffer format of bits per pixel with its depth bits and its stencil bits, if any.
DDPIXELFORMAT DepthFormat(DWORD bits, DWORD depthMask, DWORD stencilMask = 0);

// Pixel formats of the emulated machine.
DDPIXELFORMAT Format8Palettized();
DDPIXELFORMAT Format565();
DDPIXELFORMAT Format555();
DDPIXELFORMAT Format32();
DDPIXELFORMAT FormatForBits(int bits, bool rgb555); // 8, 16 or 32; 16 picks 5-6-5 or 5-5-5
int BytesPerPixel(const DDPIXELFORMAT& format);

// A block of pixels with a pitch in bytes. Surfaces and memory bitmaps own one each.
struct PixelBuffer {
    int width = 0;
    int height = 0;
    int pitch = 0; // bytes per row, a multiple of 4
    DDPIXELFORMAT format{};
    std::vector<uint8_t> bytes;

    void Allocate(int w, int h, const DDPIXELFORMAT& fmt); // zero-filled
    // Makes this buffer a copy of the rectangle r of source, which must lie inside it.
    void CopyArea(const PixelBuffer& source, const RECT& r);
    uint8_t* Row(int y) { return bytes.data() + static_cast<size_t>(y) * pitch; }
    const uint8_t* Row(int y) const { return bytes.data() + static_cast<size_t>(y) * pitch; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    uint32_t Get(int x, int y) const; // raw pixel bits; caller checks Contains
    void Put(int x, int y, uint32_t pixel);
};

struct Rgb8 {
    uint8_t r, g, b;
};

// Colour to pixel: each 8-bit channel truncated to the channel's width. For palettized
// formats the nearest palette entry.
uint32_t ColorToPixel(COLORREF color, const DDPIXELFORMAT& format,
                      const PALETTEENTRY* palette = nullptr);
// Pixel to 8-bit channels by bit replication (r8 = r5 << 3 | r5 >> 2), so that a pixel turned
// into a colour and back is the same pixel. Palettized formats look the index up.
Rgb8 PixelToRgb8(uint32_t pixel, const DDPIXELFORMAT& format,
                 const PALETTEENTRY* palette = nullptr);
inline COLORREF PixelToColor(uint32_t pixel, const DDPIXELFORMAT& format,
                             const PALETTEENTRY* palette = nullptr) {
    Rgb8 c = PixelToRgb8(pixel, format, palette);
    return RGB(c.r, c.g, c.b);
}

// The whole buffer as tightly packed 8-bit RGB rows, for image files and windows.
std::vector<uint8_t> ToRgb8(const PixelBuffer& buffer, const PALETTEENTRY* palette = nullptr);

// Sets the pixels x0 <= x < x1, y0 <= y < y1 of buffer (inside it) to the raw pixel bits,
// with the library's widest stores: rows that follow each other without a gap are filled
// as one block.
void FillRect(PixelBuffer& buffer, int x0, int y0, int x1, int y1, uint32_t pixel);
// Sets the pixels of the drawn tiles (of a map sized for buffer) to the raw pixel bits.
void FillDrawn(PixelBuffer& buffer, const DrawnTiles& drawn, uint32_t pixel);

} // namespace plat
