// The window's pixels: every format widened with the project's bit replication, the region
// clipped, broken buffers refused.
#include "platform/backend/sdl/frame_convert.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using plat::PixelBuffer;
using plat::sdl::FrameConverter;

// The slow reference: converts one pixel with the project's own function and packs it as
// 0x00RRGGBB, the layout Convert must produce. The palette may be null for the 5-6-5 format.
uint32_t Expected(uint32_t pixel, const DDPIXELFORMAT& format, const PALETTEENTRY* palette) {
    plat::Rgb8 c = plat::PixelToRgb8(pixel, format, palette);
    return uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b;
}

struct FormatCase {
    const char* name;
    DDPIXELFORMAT format;
};

// A buffer whose pixels run through many values, so that every channel bit is exercised.
PixelBuffer Pattern(const DDPIXELFORMAT& format, int width, int height) {
    PixelBuffer b;
    b.Allocate(width, height, format);
    // The products are unsigned and wrap, so the pattern is the same in every run.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.Put(x, y, static_cast<uint32_t>((x * 2654435761u) ^ (y * 40503u)));
    return b;
}

TEST(FrameConvert, EveryFormatMatchesTheProjectsConversion) {
    PALETTEENTRY palette[256];
    // The three channels follow different rules, so a mix-up of channels shows. Entry 37 is red
    // 37, green 218 and blue 3, as 259 is cut to a byte.
    for (int i = 0; i < 256; ++i)
        palette[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 7),
                      0};
    const FormatCase cases[] = {
        {"5-6-5", plat::Format565()},
        {"5-5-5", plat::Format555()},
        {"8-bit palettized", plat::Format8Palettized()},
        {"32-bit", plat::Format32()},
    };
    FrameConverter converter; // one converter across formats: its tables must follow
    for (const FormatCase& c : cases) {
        // With 37 pixels a row takes 37 bytes at 8 bits and 74 at 16, neither a multiple of four,
        // so any row padding must be skipped by the pitch.
        const PixelBuffer b = Pattern(c.format, 37, 11);
        RECT clipped{};
        std::vector<uint32_t> out;
        ASSERT_TRUE(converter.Convert(b, palette, RECT{0, 0, 37, 11}, &clipped, &out)) << c.name;
        // The output is packed without padding, which the index y * 37 + x below depends on.
        ASSERT_EQ(out.size(), 37u * 11u) << c.name;
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 37; ++x)
                ASSERT_EQ(out[y * 37 + x], Expected(b.Get(x, y), c.format, palette))
                    << c.name << " at " << x << ", " << y;
    }
}

TEST(FrameConvert, TheClearColourIsReplicated) {
    // The saver's clear colour 0x000022 on its 5-6-5 screen: blue 4 of 31 becomes 33.
    PixelBuffer b;
    b.Allocate(1, 1, plat::Format565());
    b.Put(0, 0, plat::ColorToPixel(RGB(0, 0, 0x22), b.format));
    FrameConverter converter;
    RECT clipped{};
    std::vector<uint32_t> out;
    ASSERT_TRUE(converter.Convert(b, nullptr, RECT{0, 0, 1, 1}, &clipped, &out));
    // Blue 34 >> 3 is 4, and widening repeats the top bits: 4 << 3 | 4 >> 2 = 33, or 0x21, not the
    // original 0x22.
    EXPECT_EQ(out[0], 0x000021u);
}

TEST(FrameConvert, TheRegionIsClippedToTheBuffer) {
    const PixelBuffer b = Pattern(plat::Format565(), 20, 10);
    FrameConverter converter;
    RECT clipped{};
    std::vector<uint32_t> out;
    // Columns 15 to 30 shrink to 15 to 20 and rows -4 to 3 to 0 to 3, leaving 5 x 3 = 15 pixels.
    ASSERT_TRUE(converter.Convert(b, nullptr, RECT{15, -4, 30, 3}, &clipped, &out));
    EXPECT_EQ(clipped.left, 15);
    EXPECT_EQ(clipped.top, 0);
    EXPECT_EQ(clipped.right, 20);
    EXPECT_EQ(clipped.bottom, 3);
    ASSERT_EQ(out.size(), 15u);
    // The output counts from the clipped corner: row 2, column 4 is the buffer's pixel 19, 2.
    EXPECT_EQ(out[5 * 2 + 4], Expected(b.Get(19, 2), b.format, nullptr));
}

TEST(FrameConvert, NothingOutsideTheBufferIsRead) {
    FrameConverter converter;
    RECT clipped{};
    // Filled beforehand, so that the last check can tell an untouched output from a cleared one.
    std::vector<uint32_t> out{1, 2, 3};
    PixelBuffer b = Pattern(plat::Format565(), 20, 10);
    // The right and bottom edges are exclusive, so a region starting at column 20 of a buffer 20
    // wide shares nothing with it.
    EXPECT_FALSE(converter.Convert(b, nullptr, RECT{20, 0, 30, 10}, &clipped, &out)) << "beside";
    EXPECT_FALSE(converter.Convert(b, nullptr, RECT{5, 5, 5, 8}, &clipped, &out)) << "empty";
    PixelBuffer shortBytes = b;
    // One missing byte is enough to put the last pixel of the last row past the end.
    shortBytes.bytes.resize(shortBytes.bytes.size() - 1);
    EXPECT_FALSE(converter.Convert(shortBytes, nullptr, RECT{0, 0, 20, 10}, &clipped, &out));
    PixelBuffer narrowPitch = b;
    // Twenty 16-bit pixels need 40 bytes a row; with 38 the rows would overlap.
    narrowPitch.pitch = 38;
    EXPECT_FALSE(converter.Convert(narrowPitch, nullptr, RECT{0, 0, 20, 10}, &clipped, &out));
    EXPECT_EQ(out.size(), 3u) << "left as it was";
}

} // namespace
