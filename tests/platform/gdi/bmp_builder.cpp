// The BMP writer of the GDI tests.
#include "tests/platform/gdi/bmp_builder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

// Assembles BMP files byte by byte from a layout and stores them in temporary files. All
// multi-byte fields go through two little-endian writers that enlarge the buffer when a field lies
// past its end. The layout is not validated, so broken files can be built as easily as good ones.
void Put16(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    if (bytes.size() < at + 2)
        bytes.resize(at + 2);
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

// Stores the low half first: 0x12345678 becomes 78 56 34 12.
void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    Put16(bytes, at, value & 0xFFFF);
    Put16(bytes, at + 2, value >> 16);
}

std::vector<uint8_t> BuildBmp(const BmpLayout& layout) {
    const bool core = layout.headerSize == 12;
    const size_t entrySize = core ? 3 : 4;
    // A 40-byte header has no room for the masks, so they follow it and push the palette back by
    // 12 bytes. Larger headers contain them at the same offset, 54.
    const bool trailingMasks = layout.compression == 3 && layout.headerSize == 40;
    const size_t paletteAt = 14 + layout.headerSize + (trailingMasks ? 12 : 0);
    const size_t pixelsAt = paletteAt + layout.palette.size() * entrySize;

    // Starts as zeros, so fields not written below read as 0. Two palette entries after a 40-byte
    // header put the pixels at 14 + 40 + 8 = 62.
    std::vector<uint8_t> b(pixelsAt, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<uint32_t>(pixelsAt + layout.pixels.size()));
    Put32(b, 10, static_cast<uint32_t>(pixelsAt));
    Put32(b, 14, layout.headerSize);
    if (core) {
        Put16(b, 18, static_cast<uint32_t>(layout.width));
        Put16(b, 20, static_cast<uint32_t>(layout.height));
        Put16(b, 22, 1);
        Put16(b, 24, layout.bits);
    } else {
        Put32(b, 18, static_cast<uint32_t>(layout.width));
        Put32(b, 22, static_cast<uint32_t>(layout.height));
        Put16(b, 26, 1);
        Put16(b, 28, layout.bits);
        Put32(b, 30, layout.compression);
        Put32(b, 34, static_cast<uint32_t>(layout.pixels.size()));
        Put32(b, 46, static_cast<uint32_t>(layout.palette.size()));
        if (layout.compression == 3)
            for (int i = 0; i < 3; ++i)
                Put32(b, 54 + 4 * i, layout.masks[i]);
    }
    // Entries are stored blue, green, red; the fourth byte of the longer form stays 0.
    for (size_t i = 0; i < layout.palette.size(); ++i) {
        const uint32_t c = layout.palette[i];
        b[paletteAt + i * entrySize] = static_cast<uint8_t>(c);
        b[paletteAt + i * entrySize + 1] = static_cast<uint8_t>(c >> 8);
        b[paletteAt + i * entrySize + 2] = static_cast<uint8_t>(c >> 16);
    }
    b.insert(b.end(), layout.pixels.begin(), layout.pixels.end());
    return b;
}

std::string WriteTempFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    // Tests run in parallel processes: the process and test names keep their files apart.
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const std::string path = testing::TempDir() + "gdi_" + std::to_string(getpid()) + "_" +
                             (test ? test->name() : "none") + "_" + name + ".bmp";
    FILE* f = std::fopen(path.c_str(), "wb");
    // A fatal assertion cannot be used in a function that returns a value, so the null check below
    // guards the writes.
    EXPECT_NE(f, nullptr) << path;
    if (f) {
        // An empty vector still produces a file, of length zero.
        if (!bytes.empty())
            std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return path;
}
