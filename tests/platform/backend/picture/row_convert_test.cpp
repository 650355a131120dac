// Rows in a window's pixels: every source format in every window format against the project's
// own conversion, the 16-bit screens' widening for every pixel value and every row length.
#include "platform/backend/picture/row_convert.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using plat::RowConverter;
using plat::WindowFormat;

// The reference: the project's 8-bit channels, each truncated to the window's channel width.
uint32_t Reference(uint32_t pixel, const DDPIXELFORMAT& from, const PALETTEENTRY* palette,
                   const WindowFormat& to) {
    // PixelToRgb8 gives eight bits a channel, and place cuts each down and moves it under the
    // window's mask. Red 0x84 under mask 0xF800 finds shift 11 and width 5: 0x84 >> 3 is 16, and
    // 16 << 11 is 0x8000.
    const plat::Rgb8 c = plat::PixelToRgb8(pixel, from, palette);
    auto place = [](uint8_t v, uint32_t mask) {
        int shift = 0, width = 0;
        // The mask must hold one unbroken run of set bits, at most eight long: this search ends
        // only at a set bit, and a longer run would make 8 - width negative below.
        while (!(mask >> shift & 1))
            ++shift;
        while (mask >> (shift + width) & 1)
            ++width;
        return uint32_t{static_cast<uint32_t>(v) >> (8 - width)} << shift;
    };
    return place(c.r, to.r) | place(c.g, to.g) | place(c.b, to.b);
}

uint32_t Read(const std::vector<uint8_t>& row, int i, int bytes) {
    uint32_t v = 0;
    // A pixel may be narrower than v, so v starts at zero and the copy fills its low bytes, as a
    // little-endian machine lays them out. Copying also asks no alignment of the row.
    std::memcpy(&v, row.data() + static_cast<size_t>(i) * bytes, bytes);
    return v;
}

// A row whose pixels run through many values, so that every channel bit is exercised.
std::vector<uint8_t> Pattern(int bytes, int count) {
    std::vector<uint8_t> row(static_cast<size_t>(bytes) * count);
    // The bytes depend on the index alone, so a failure repeats in each run. Byte 1 is 2654435761
    // >> 13 = 324027, which is cut to 187.
    for (size_t i = 0; i < row.size(); ++i)
        row[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
    return row;
}

TEST(RowConvert, EverySourceInEveryWindowFormatMatchesTheProjectsConversion) {
    PALETTEENTRY palette[256];
    // The channels run at different paces, so that swapped ones show: entry 100 holds 100, 155 and
    // 700 cut to 188.
    for (int i = 0; i < 256; ++i)
        palette[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 7),
                      0};
    const struct {
        const char* name;
        DDPIXELFORMAT format;
    } sources[] = {
        {"5-6-5", plat::Format565()},
        {"5-5-5", plat::Format555()},
        {"8-bit palettized", plat::Format8Palettized()},
        {"32-bit", plat::Format32()},
        {"32-bit BGR", plat::RgbFormat(32, 0xFF, 0xFF00, 0xFF0000)},
    };
    const struct {
        const char* name;
        WindowFormat format;
    } windows[] = {
        {"XRGB8888", plat::kXrgb8888},  {"RGB565", plat::kRgb565},
        {"RGB555", plat::kRgb555},      {"XBGR8888", WindowFormat{4, 0xFF, 0xFF00, 0xFF0000}},
        {"8-bit 3-3-2", plat::kRgb332}, {"8-bit 2-3-3", WindowFormat{1, 0x03, 0x1C, 0xE0}},
    };
    RowConverter converter; // one converter across formats: its tables must follow
    for (const auto& window : windows) {
        for (const auto& source : sources) {
            const int bytes = plat::BytesPerPixel(source.format);
            const int count = 300;
            const std::vector<uint8_t> from = Pattern(bytes, count);
            // The one byte beyond the row keeps 0xAB unless Convert writes too far; it is checked
            // after the pixels.
            std::vector<uint8_t> to(static_cast<size_t>(count) * window.format.bytes + 1, 0xAB);
            // The source and window formats reach the converter only here, so Prepare must come
            // before Convert for each pair.
            ASSERT_TRUE(converter.Prepare(source.format, palette, window.format));
            converter.Convert(from.data(), to.data(), count);
            for (int i = 0; i < count; ++i)
                ASSERT_EQ(Read(to, i, window.format.bytes),
                          Reference(Read(from, i, bytes), source.format, palette, window.format))
                    << source.name << " in " << window.name << " at " << i;
            EXPECT_EQ(to.back(), 0xAB) << source.name << " in " << window.name << ": overrun";
        }
    }
}

TEST(RowConvert, SixteenBitScreensWidenEveryPixelValueByReplication) {
    // The two screens differ in the width of green, six bits or five, which also moves red from
    // bit 11 to bit 10.
    for (const bool six : {true, false}) {
        std::vector<uint8_t> from(2 * 65536);
        for (uint32_t v = 0; v < 65536; ++v) {
            // Index v holds the pixel value v itself, low byte first, so one call covers all 65536
            // values.
            from[2 * v] = static_cast<uint8_t>(v);
            from[2 * v + 1] = static_cast<uint8_t>(v >> 8);
        }
        std::vector<uint8_t> to(4 * 65536);
        plat::WidenRgb16(from.data(), to.data(), 65536, six);
        for (uint32_t v = 0; v < 65536; ++v) {
            // For 5-5-5 the mask with 31 drops bit 15, so values that differ only in that bit must
            // widen alike.
            const uint32_t r = six ? v >> 11 : (v >> 10) & 31;
            const uint32_t g = six ? (v >> 5) & 63 : (v >> 5) & 31;
            const uint32_t b = v & 31;
            // Replication fills the new low bits with the channel's own top bits, so full stays
            // full: six-bit 63 gives 252 | 3 = 255, and 33 gives 132 | 2 = 134. The sum is written
            // out here instead of calling Reference, which makes it a check independent of
            // PixelToRgb8.
            const uint32_t g8 = six ? (g << 2 | g >> 4) : (g << 3 | g >> 2);
            const uint32_t expected = (r << 3 | r >> 2) << 16 | g8 << 8 | (b << 3 | b >> 2);
            ASSERT_EQ(Read(to, static_cast<int>(v), 4), expected)
                << (six ? "5-6-5 " : "5-5-5 ") << std::hex << v;
        }
    }
}

TEST(RowConvert, EveryRowLengthIsWholeAndNoLonger) {
    // Lengths around the processor's step, at unaligned places: the tail is done one by one.
    for (int count = 0; count <= 40; ++count) {
        // One extra pixel in front lets the conversion start two bytes into the source and four
        // bytes into the target.
        const std::vector<uint8_t> from = Pattern(2, count + 1);
        // Eight bytes more than the pixels need leave one untouched pixel on either side. With
        // count 0 these two are the whole buffer, and both must survive.
        std::vector<uint8_t> to(4 * static_cast<size_t>(count) + 8, 0xAB);
        plat::WidenRgb16(from.data() + 2, to.data() + 4, count, true);
        // Pixel i of the call lies at index i + 1 in both buffers, behind the skipped one.
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(Read(to, i + 1, 4),
                      Reference(Read(from, i + 1, 2), plat::Format565(), nullptr, plat::kXrgb8888))
                << count << " pixels, at " << i;
        EXPECT_EQ(Read(to, 0, 4), 0xABABABABu) << count << " pixels: written before";
        EXPECT_EQ(Read(to, count + 1, 4), 0xABABABABu) << count << " pixels: written after";
    }
}

TEST(RowConvert, TheClearColourIsReplicated) {
    // The saver's clear colour 0x000022 on its 5-6-5 screen: blue 4 of 31 becomes 33.
    const uint32_t pixel = plat::ColorToPixel(RGB(0, 0, 0x22), plat::Format565());
    const uint8_t from[2] = {static_cast<uint8_t>(pixel), static_cast<uint8_t>(pixel >> 8)};
    uint8_t to[4] = {};
    RowConverter converter;
    ASSERT_TRUE(converter.Prepare(plat::Format565(), nullptr, plat::kXrgb8888));
    converter.Convert(from, to, 1);
    uint32_t v;
    std::memcpy(&v, to, 4);
    // 0x22 is 34, and 34 >> 3 leaves 4, which widens to 32 | 1 = 33: the window shows 0x21, not
    // the 0x22 that was asked for.
    EXPECT_EQ(v, 0x000021u);
}

TEST(RowConvert, APaletteChangeIsFollowedAndAMissingOneIsBlack) {
    PALETTEENTRY palette[256] = {};
    palette[7] = {10, 20, 30, 0};
    const uint8_t from[1] = {7};
    uint8_t to[4] = {};
    RowConverter converter;
    ASSERT_TRUE(converter.Prepare(plat::Format8Palettized(), palette, plat::kXrgb8888));
    converter.Convert(from, to, 1);
    // Blue is the lowest byte of this format, so to[0] is 30 and to[2] is 10. The fourth byte is
    // left out of the comparison.
    EXPECT_EQ(to[0] | to[1] << 8 | to[2] << 16, 10 << 16 | 20 << 8 | 30);
    palette[7] = {1, 2, 3, 0};
    // The format is the same as before, so Prepare must notice the palette's contents and not just
    // a change of format.
    ASSERT_TRUE(converter.Prepare(plat::Format8Palettized(), palette, plat::kXrgb8888));
    converter.Convert(from, to, 1);
    EXPECT_EQ(to[0] | to[1] << 8 | to[2] << 16, 1 << 16 | 2 << 8 | 3);
    // Two palettes have been in use by now, so black proves that a null palette replaces the old
    // entries instead of keeping them.
    ASSERT_TRUE(converter.Prepare(plat::Format8Palettized(), nullptr, plat::kXrgb8888));
    converter.Convert(from, to, 1);
    EXPECT_EQ(to[0] | to[1] << 8 | to[2] << 16, 0);
}

TEST(RowConvert, WindowsOfOtherSizesAreRefused) {
    RowConverter converter;
    // The masks are ordinary 8-bit channels, so the size of three bytes, and of eight below, is
    // what gets refused.
    EXPECT_FALSE(
        converter.Prepare(plat::Format565(), nullptr, WindowFormat{3, 0xFF0000, 0xFF00, 0xFF}));
    EXPECT_FALSE(
        converter.Prepare(plat::Format565(), nullptr, WindowFormat{8, 0xFF0000, 0xFF00, 0xFF}));
    // The same converter takes two-byte and one-byte windows after the refusals, so a failed
    // Prepare does not spoil it.
    EXPECT_TRUE(converter.Prepare(plat::Format565(), nullptr, plat::kRgb565));
    EXPECT_TRUE(converter.Prepare(plat::Format565(), nullptr, plat::kRgb332));
}

} // namespace
