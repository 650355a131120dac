// Frame conversion by table at 8 and 16 bits, by masking for the usual 32-bit layout.
#include "platform/backend/sdl/frame_convert.h"

#include <algorithm>

namespace plat::sdl {
namespace {

uint32_t Xrgb(Rgb8 c) {
    return uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b;
}

// Compares just the fields that decide what a table built from the format holds.
bool SameMasks(const DDPIXELFORMAT& a, const DDPIXELFORMAT& b) {
    return a.dwRGBBitCount == b.dwRGBBitCount && a.dwRBitMask == b.dwRBitMask &&
           a.dwGBitMask == b.dwGBitMask && a.dwBBitMask == b.dwBBitMask &&
           (a.dwFlags & DDPF_PALETTEINDEXED8) == (b.dwFlags & DDPF_PALETTEINDEXED8);
}

// Also guards the reads in Convert, which have no bounds checks of their own.
bool RowsFit(const PixelBuffer& b) {
    if (b.width <= 0 || b.height <= 0 || b.pitch < b.width * BytesPerPixel(b.format))
        return false;
    // Dividing avoids a product of pitch and height that could overflow. The last row needs its
    // full pitch too: 1000 bytes at a pitch of 320 hold 3 rows, so a height of 4 is refused.
    return b.bytes.size() / static_cast<size_t>(b.pitch) >= static_cast<size_t>(b.height);
}

} // namespace

// A palette changes from frame to frame, so an 8-bit table is always built afresh; a 16-bit
// one only when the format changes.
void FrameConverter::PrepareTable(const DDPIXELFORMAT& format, const PALETTEENTRY* palette) {
    const bool indexed = format.dwFlags & DDPF_PALETTEINDEXED8;
    if (!indexed && !m_table.empty() && SameMasks(format, m_tableFormat))
        return;
    // One entry for every value the pixel's bytes can hold, so lookups need no range check.
    const uint32_t count = BytesPerPixel(format) == 1 ? 256 : 65536;
    m_table.resize(count);
    for (uint32_t pixel = 0; pixel < count; ++pixel)
        m_table[pixel] = Xrgb(PixelToRgb8(pixel, format, palette));
    // A palette's table is recorded under a blank format, so that a 16-bit source coming next does
    // not match it and index past its 256 entries.
    m_tableFormat = indexed ? DDPIXELFORMAT{} : format;
}

// On failure neither *clipped nor *out is touched. On success *out holds the clipped rows one
// after another without padding, and *clipped tells where its first pixel lies in the source.
bool FrameConverter::Convert(const PixelBuffer& source, const PALETTEENTRY* palette,
                             const RECT& region, RECT* clipped, std::vector<uint32_t>* out) {
    if (!RowsFit(source))
        return false;
    // A region from -10 to 100 across a source 64 wide becomes 0 to 64.
    const RECT r{std::max<LONG>(region.left, 0), std::max<LONG>(region.top, 0),
                 std::min<LONG>(region.right, source.width),
                 std::min<LONG>(region.bottom, source.height)};
    if (r.left >= r.right || r.top >= r.bottom)
        return false;
    *clipped = r;
    const int width = r.right - r.left;
    out->resize(static_cast<size_t>(width) * (r.bottom - r.top));
    uint32_t* to = out->data();
    const int bytes = BytesPerPixel(source.format);
    const DDPIXELFORMAT& f = source.format;
    const bool xrgb =
        bytes == 4 && f.dwRBitMask == 0xFF0000 && f.dwGBitMask == 0xFF00 && f.dwBBitMask == 0xFF;
    // Must come before the loop, whose 8- and 16-bit branches read m_table.
    if (bytes <= 2)
        PrepareTable(f, palette);
    for (int y = r.top; y < r.bottom; ++y, to += width) {
        const uint8_t* row = source.Row(y);
        if (bytes == 1) {
            for (int x = 0; x < width; ++x)
                to[x] = m_table[row[r.left + x]];
        } else if (bytes == 2) {
            // The index is put together low byte first: bytes 00 F8 look up entry 0xF800.
            const uint8_t* p = row + 2 * r.left;
            for (int x = 0; x < width; ++x, p += 2)
                to[x] = m_table[p[0] | p[1] << 8];
        } else if (xrgb) {
            // The fourth byte is dropped, leaving the top byte zero as Xrgb does: 33 22 11 FF
            // becomes 0x00112233.
            const uint8_t* p = row + 4 * r.left;
            for (int x = 0; x < width; ++x, p += 4)
                to[x] = uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16;
        } else {
            // The slowest way, decoding each pixel through its masks, for layouts too wide for a
            // table.
            for (int x = 0; x < width; ++x)
                to[x] = Xrgb(PixelToRgb8(source.Get(r.left + x, y), f, palette));
        }
    }
    return true;
}

} // namespace plat::sdl
