// Pixel buffers' conversions to 8-bit channels and rectangle fills against plain
// pixel-by-pixel formulas.
#include "platform/core/pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// A channel widened to 8 bits bit by bit: bit 7 - i of the result is bit w - 1 - (i mod w)
// of the channel, or the channel's top 8 bits when it is wider.
int Widened(uint32_t pixel, uint32_t mask) {
    // Besides giving 0 for an absent channel, this protects the search below, which needs a set
    // bit to stop at.
    if (!mask)
        return 0;
    // The mask must be one unbroken run of bits: 0x07E0 gives shift 5 and width 6.
    int shift = 0, width = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    while ((mask >> (shift + width)) & 1)
        ++width;
    const uint32_t v = (pixel & mask) >> shift;
    // A 10-bit channel drops its two lowest bits, so 0x3FF becomes 255.
    if (width >= 8)
        return static_cast<int>(v >> (width - 8));
    int out = 0;
    // The channel's bits repeat from the top until 8 are filled: the 5-bit value 10110 becomes
    // 10110101, or 181, and a 1-bit channel becomes 0 or 255.
    for (int i = 0; i < 8; ++i)
        out |= static_cast<int>((v >> (width - 1 - i % width)) & 1) << (7 - i);
    return out;
}

struct FormatCase {
    const char* name;
    DDPIXELFORMAT format;
};

// The widths run from 1 to 10 bits, so both ways out of Widened are taken, and channels too narrow
// to fill 8 bits with two copies are covered too.
const FormatCase kFormats[] = {
    {"5-6-5", plat::Format565()},
    {"5-5-5", plat::Format555()},
    {"8-8-8", plat::Format32()},
    {"4-4-4", plat::RgbFormat(16, 0x0F00, 0x00F0, 0x000F)},
    {"3-3-2", plat::RgbFormat(8, 0xE0, 0x1C, 0x03)},
    {"10-10-10", plat::RgbFormat(32, 0x3FF00000, 0x000FFC00, 0x000003FF)},
    {"1-bit blue", plat::RgbFormat(16, 0xF800, 0x07C0, 0x0001)},
};

TEST(PixelsTest, PixelsWidenByBitReplication) {
    for (const FormatCase& c : kFormats) {
        // Formats of 8 and 16 bits are tried with every pixel value, 256 or 65536 of them. Wider
        // ones get 65536 samples.
        const uint32_t count =
            c.format.dwRGBBitCount >= 32 ? 1u << 16 : 1u << c.format.dwRGBBitCount;
        // Mismatches are counted and reported once for each format, instead of in up to 65536
        // messages.
        int wrong = 0;
        for (uint32_t n = 0; n < count; ++n) {
            // 32-bit formats: a spread of values over all bits.
            const uint32_t pixel = c.format.dwRGBBitCount >= 32 ? n * 65537u ^ (n << 13) : n;
            const plat::Rgb8 rgb = plat::PixelToRgb8(pixel, c.format);
            wrong += rgb.r != Widened(pixel, c.format.dwRBitMask) ||
                     rgb.g != Widened(pixel, c.format.dwGBitMask) ||
                     rgb.b != Widened(pixel, c.format.dwBBitMask);
        }
        EXPECT_EQ(wrong, 0) << c.name;
    }
}

// A buffer of an odd width, so that rows end in padding, whose pixels run through many values.
plat::PixelBuffer Pattern(const DDPIXELFORMAT& format) {
    plat::PixelBuffer b;
    b.Allocate(13, 5, format);
    // The constants are unsigned, so the products wrap modulo 2^32 instead of overflowing an int.
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            b.Put(x, y, static_cast<uint32_t>((x * 2654435761u) ^ (y * 40503u)));
    return b;
}

// PixelToRgb8 serves as the reference here because PixelsWidenByBitReplication checks it on its
// own. The palette is null for formats that carry their channels in the pixel.
void ExpectConvertsLikeEachPixel(const plat::PixelBuffer& b, const PALETTEENTRY* palette,
                                 const std::string& name) {
    const std::vector<uint8_t> rgb = plat::ToRgb8(b, palette);
    // The output has three bytes a pixel and no row padding: 13 by 5 pixels make 195 bytes. The
    // assert returns before the loop could index past a shorter result.
    ASSERT_EQ(rgb.size(), static_cast<size_t>(b.width) * b.height * 3) << name;
    int wrong = 0;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            const plat::Rgb8 c = plat::PixelToRgb8(b.Get(x, y), b.format, palette);
            const uint8_t* p = &rgb[(static_cast<size_t>(y) * b.width + x) * 3];
            wrong += p[0] != c.r || p[1] != c.g || p[2] != c.b;
        }
    EXPECT_EQ(wrong, 0) << name;
}

TEST(PixelsTest, WholeBuffersConvertLikeTheirPixels) {
    for (const FormatCase& c : kFormats)
        ExpectConvertsLikeEachPixel(Pattern(c.format), nullptr, c.name);
    PALETTEENTRY palette[256];
    // The three channels follow different rules so that swapped ones show: entry 1 is 1, 254, 7.
    // The blue product is cut to a byte, making entry 200's 1400 into 120.
    for (int i = 0; i < 256; ++i)
        palette[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 7),
                      0};
    const plat::PixelBuffer indexed = Pattern(plat::Format8Palettized());
    ExpectConvertsLikeEachPixel(indexed, palette, "palette");
    const std::vector<uint8_t> black = plat::ToRgb8(indexed, nullptr);
    EXPECT_EQ(black, std::vector<uint8_t>(black.size(), 0)) << "no palette: black";
}

TEST(PixelsTest, FillRectSetsExactlyItsPixels) {
    struct Case {
        const char* name;
        DDPIXELFORMAT format;
        int width;
        RECT rect;
        uint32_t pixel;
    };
    // Right and bottom are excluded, so {2, 1, 11, 4} covers columns 2 to 10 and rows 1 to 3. In
    // the sixteen bytes case, columns 1 to 8 take 8 * 2 = 16 bytes and start at byte 2 of the row.
    const Case cases[] = {
        {"16-bit inside", plat::Format565(), 13, {2, 1, 11, 4}, 0x1234},
        {"16-bit whole rows", plat::Format565(), 14, {0, 1, 14, 4}, 0xA5C3},
        {"16-bit one byte value", plat::Format565(), 13, {0, 0, 13, 5}, 0xFFFF},
        {"8-bit", plat::Format8Palettized(), 9, {1, 0, 8, 5}, 0x5A},
        {"24-bit", plat::RgbFormat(24, 0xFF0000, 0x00FF00, 0x0000FF), 7, {0, 2, 7, 5}, 0x123456},
        {"32-bit whole buffer", plat::Format32(), 5, {0, 0, 5, 5}, 0x89ABCDEF},
        {"empty", plat::Format565(), 6, {3, 2, 3, 4}, 0x7777},
        // Rows of 16 bytes or more take wide stores, starting anywhere in them.
        {"16-bit wide rows", plat::Format565(), 45, {3, 0, 41, 5}, 0x1234},
        {"16-bit sixteen bytes", plat::Format565(), 11, {1, 0, 9, 5}, 0xA5C3},
        {"16-bit rows as one block", plat::Format565(), 40, {0, 1, 40, 5}, 0x0004},
        {"32-bit wide rows", plat::Format32(), 23, {1, 1, 22, 5}, 0x89ABCDEF},
    };
    for (const Case& c : cases) {
        plat::PixelBuffer b;
        b.Allocate(c.width, 5, c.format);
        // The filler also reaches the row padding, and the copy taken next records how untouched
        // pixels must read.
        std::fill(b.bytes.begin(), b.bytes.end(), uint8_t{0xEE});
        const plat::PixelBuffer before = b;
        plat::FillRect(b, c.rect.left, c.rect.top, c.rect.right, c.rect.bottom, c.pixel);
        const int bytes = plat::BytesPerPixel(c.format);
        // Four bytes need their own branch, since shifting a 32-bit 1 by 32 is undefined. Two
        // bytes give 0xFFFF.
        const uint32_t mask = bytes == 4 ? 0xFFFFFFFFu : (1u << (8 * bytes)) - 1;
        for (int y = 0; y < b.height; ++y) {
            for (int x = 0; x < b.width; ++x) {
                const bool inside =
                    x >= c.rect.left && x < c.rect.right && y >= c.rect.top && y < c.rect.bottom;
                EXPECT_EQ(b.Get(x, y), inside ? c.pixel & mask : before.Get(x, y))
                    << c.name << " at " << x << "," << y;
            }
            // Get reaches pixels alone, so a fill running past the end of a row is looked for in
            // the raw bytes: from byte 26 on for 13 pixels of 16 bits.
            for (int i = c.width * bytes; i < b.pitch; ++i)
                EXPECT_EQ(b.Row(y)[i], 0xEE) << c.name << " padding of row " << y;
        }
    }
}

} // namespace
