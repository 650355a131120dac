// The program's icon file: the repository's icon decodes, a damaged one never reads past it.
#include "platform/backend/sdl/program_icon.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using plat::sdl::DecodeIcon;
using plat::sdl::IconImage;

std::vector<uint8_t> ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ProgramIcon, TheProgramsIconDecodesAtItsLargestSize) {
    const std::vector<uint8_t> file = ReadFile(PROGRAM_ICON);
    ASSERT_FALSE(file.empty()) << PROGRAM_ICON;
    IconImage icon;
    ASSERT_TRUE(DecodeIcon(file.data(), file.size(), &icon));
    EXPECT_EQ(icon.width, 48);
    EXPECT_EQ(icon.height, 48);
    ASSERT_EQ(icon.argb.size(), 48u * 48u);
    // A disc: the corners are clear, the centre is solid.
    EXPECT_EQ(icon.argb[0] >> 24, 0u);
    EXPECT_EQ(icon.argb[24 * 48 + 24] >> 24, 255u);
}

// A one-image icon file of the given header fields, 2 x 2 pixels (top row red, bottom blue).
std::vector<uint8_t> TinyIcon(uint16_t bits = 32, int32_t height = 4, uint32_t compression = 0) {
    std::vector<uint8_t> f;
    auto put16 = [&](uint32_t v) { f.push_back(uint8_t(v)), f.push_back(uint8_t(v >> 8)); };
    auto put32 = [&](uint32_t v) { put16(v & 0xFFFF), put16(v >> 16); };
    put16(0), put16(1), put16(1);                           // directory: one icon
    f.insert(f.end(), {2, 2, 0, 0}), put16(1), put16(bits); // entry
    put32(40 + 16 + 8), put32(22);
    put32(40), put32(2), put32(uint32_t(height)), put16(1), put16(bits), put32(compression);
    for (int i = 0; i < 5; ++i)
        put32(0);
    // Bottom-up rows of B, G, R, A.
    for (uint32_t argb : {0xFF0000FFu, 0xFF0000FFu, 0xFFFF0000u, 0x80FF0000u})
        f.insert(f.end(),
                 {uint8_t(argb), uint8_t(argb >> 8), uint8_t(argb >> 16), uint8_t(argb >> 24)});
    f.insert(f.end(), 8, 0); // the AND mask
    return f;
}

TEST(ProgramIcon, PixelsComeOutTopRowFirst) {
    const std::vector<uint8_t> f = TinyIcon();
    IconImage icon;
    ASSERT_TRUE(DecodeIcon(f.data(), f.size(), &icon));
    ASSERT_EQ(icon.argb.size(), 4u);
    EXPECT_EQ(icon.argb[0], 0xFFFF0000u);
    EXPECT_EQ(icon.argb[1], 0x80FF0000u);
    EXPECT_EQ(icon.argb[2], 0xFF0000FFu);
}

TEST(ProgramIcon, DamagedOrUnsupportedFilesAreRefused) {
    const struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"24-bit image", TinyIcon(24)},
        {"odd height", TinyIcon(32, 3)},
        {"compressed", TinyIcon(32, 4, 3)},
        {"too large", TinyIcon(32, 2 * 4096)},
    };
    for (const Case& c : cases) {
        IconImage icon;
        EXPECT_FALSE(DecodeIcon(c.bytes.data(), c.bytes.size(), &icon)) << c.what;
    }
    // Every cut of a good file is refused: nothing past the given size is read.
    const std::vector<uint8_t> good = ReadFile(PROGRAM_ICON);
    for (size_t size = 0; size < 200; ++size) {
        std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(size));
        IconImage icon;
        EXPECT_FALSE(DecodeIcon(cut.data(), cut.size(), &icon)) << size << " bytes";
    }
    std::vector<uint8_t> tiny = TinyIcon();
    tiny.pop_back();
    IconImage icon;
    EXPECT_FALSE(DecodeIcon(tiny.data(), tiny.size(), &icon)) << "mask cut short";
}

TEST(ProgramIcon, RegisteredBytesAreFoundByTheirId) {
    static const uint8_t bytes[] = {1, 2, 3};
    plat::sdl::RegisterProgramIcon(7001, bytes, sizeof bytes);
    EXPECT_EQ(plat::sdl::ProgramIcon(7001).data(), bytes);
    EXPECT_EQ(plat::sdl::ProgramIcon(7001).size(), 3u);
    EXPECT_TRUE(plat::sdl::ProgramIcon(7002).empty());
}

} // namespace
