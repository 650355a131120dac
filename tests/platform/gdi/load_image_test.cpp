// LoadImageA on generated BMP files: every supported kind, and malformed files refused.
#include "tests/platform/gdi/gdi_fixture.h"

#include <climits>
#include <functional>

namespace {

using LoadImageTest = GdiTest;

// The three channels of kMid all differ, so swapped channels show up even where pure colours might
// not.
const COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255),
               kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0), kMid = RGB(16, 32, 48);
// The 3 x 2 picture most cases store: top row red, green, blue; bottom row white, black, mid.
const std::vector<COLORREF> kPicture = {kRed, kGreen, kBlue, kWhite, kBlack, kMid};

// COLORREF keeps red in its lowest byte, while palette entries in a layout keep it in the third.
// kRed, 0x0000FF, becomes 0xFF0000.
uint32_t Xrgb(COLORREF c) {
    return static_cast<uint32_t>(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c);
}

// Entry i is pixel i of the picture, so the index rows 0 1 2 and 3 4 5 draw it.
std::vector<uint32_t> PicturePalette() {
    std::vector<uint32_t> p;
    for (COLORREF c : kPicture)
        p.push_back(Xrgb(c));
    return p;
}

// Rows given top row first, each padded to a multiple of four bytes, stored bottom-up unless
// topDown.
std::vector<uint8_t> Rows(std::vector<std::vector<uint8_t>> rows, bool topDown = false) {
    std::vector<uint8_t> out;
    if (!topDown)
        std::reverse(rows.begin(), rows.end());
    for (auto& row : rows) {
        // Three 24-bit pixels take 9 bytes and get 3 bytes of padding; a row that already fits
        // gets none.
        while (row.size() % 4)
            row.push_back(0);
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// A negative extra gives 3 bytes per pixel. Any other value is added as a fourth byte, which makes
// 32-bit pixels.
std::vector<uint8_t> Bgr(std::initializer_list<COLORREF> colours, int extra = -1) {
    std::vector<uint8_t> row;
    for (COLORREF c : colours) {
        row.push_back(GetBValue(c));
        row.push_back(GetGValue(c));
        row.push_back(GetRValue(c));
        if (extra >= 0)
            row.push_back(static_cast<uint8_t>(extra));
    }
    return row;
}

// Each value is stored low byte first: 0x7C00 becomes 00 7C.
std::vector<uint8_t> Words(std::initializer_list<uint16_t> values) {
    std::vector<uint8_t> row;
    for (uint16_t v : values) {
        row.push_back(static_cast<uint8_t>(v));
        row.push_back(static_cast<uint8_t>(v >> 8));
    }
    return row;
}

// The width is fixed at 3. A negative height only marks the file as top-down; the caller must pass
// rows already in that order.
BmpLayout Layout(int32_t height, uint16_t bits, uint32_t compression, std::vector<uint8_t> pixels,
                 std::vector<uint32_t> palette = {}, uint32_t headerSize = 40) {
    BmpLayout s;
    s.width = 3;
    s.height = height;
    s.bits = bits;
    s.compression = compression;
    s.headerSize = headerSize;
    s.palette = std::move(palette);
    s.pixels = std::move(pixels);
    return s;
}

// BuildBmp writes the masks only for compression 3, so the layout passed in must use it.
BmpLayout WithMasks(BmpLayout s, uint32_t r, uint32_t g, uint32_t b) {
    s.masks[0] = r, s.masks[1] = g, s.masks[2] = b;
    return s;
}

// A file that must load, with the colours its pixels must read back as.
struct ValidCase {
    const char* what;
    BmpLayout layout;
    std::vector<COLORREF> expected; // top row first
};

// Loads one generated file per header kind, depth and compression, then checks its size, every
// pixel and the number of live GDI objects.
TEST_F(LoadImageTest, ReadsEverySupportedKind) {
    // Fields of 5 bits are scaled to the full range: 2, 4 and 6 become 16, 33 and 49, since 6 *
    // 255 / 31 is about 49. In 5-6-5 the green field is 8 of 63, which gives 32.
    const uint16_t mid555 = 2 << 10 | 4 << 5 | 6, mid565 = 2 << 11 | 8 << 5 | 6;
    const COLORREF mid555Colour = RGB(16, 33, 49), mid565Colour = RGB(16, 32, 49);
    const std::vector<uint8_t> bgr =
        Rows({Bgr({kRed, kGreen, kBlue}), Bgr({kWhite, kBlack, kMid})});
    // Packed pixels start at the high bits: 0x01 0x20 holds the 4-bit indices 0, 1, 2, and 0xA0
    // holds the bits 1, 0, 1. In run-length data a nonzero count repeats the next byte, while 0
    // introduces an escape: 0 ends the row, 1 ends the bitmap, 2 moves, and 3 or more copies that
    // many literal pixels, padded to an even number of bytes. In the move case 0 2 2 1 goes two
    // right and one up from the bottom left, so the single red pixel lands at the right of the top
    // row.
    const ValidCase cases[] = {
        {"24 bits, bottom-up", Layout(2, 24, 0, bgr), kPicture},
        {"24 bits, top-down",
         Layout(-2, 24, 0, Rows({Bgr({kRed, kGreen, kBlue}), Bgr({kWhite, kBlack, kMid})}, true)),
         kPicture},
        {"24 bits, core header", Layout(2, 24, 0, bgr, {}, 12), kPicture},
        {"24 bits, version 4 header", Layout(2, 24, 0, bgr, {}, 108), kPicture},
        {"32 bits",
         Layout(2, 32, 0, Rows({Bgr({kRed, kGreen, kBlue}, 0x99), Bgr({kWhite, kBlack, kMid}, 0)})),
         kPicture},
        {"32 bits, bit fields in red-green-blue byte order",
         WithMasks(Layout(2, 32, 3,
                          Rows({{255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0},
                                {255, 255, 255, 0, 0, 0, 0, 0, 16, 32, 48, 0}})),
                   0x0000FF, 0x00FF00, 0xFF0000),
         kPicture},
        {"16 bits, 5-5-5",
         Layout(2, 16, 0, Rows({Words({0x7C00, 0x03E0, 0x001F}), Words({0x7FFF, 0, mid555})})),
         {kRed, kGreen, kBlue, kWhite, kBlack, mid555Colour}},
        {"16 bits, 5-6-5 bit fields after the header",
         WithMasks(
             Layout(2, 16, 3, Rows({Words({0xF800, 0x07E0, 0x001F}), Words({0xFFFF, 0, mid565})})),
             0xF800, 0x07E0, 0x001F),
         {kRed, kGreen, kBlue, kWhite, kBlack, mid565Colour}},
        {"16 bits, 5-6-5 bit fields in a version 5 header",
         WithMasks(Layout(2, 16, 3,
                          Rows({Words({0xF800, 0x07E0, 0x001F}), Words({0xFFFF, 0, mid565})}), {},
                          124),
                   0xF800, 0x07E0, 0x001F),
         {kRed, kGreen, kBlue, kWhite, kBlack, mid565Colour}},
        {"8 bits, six colours", Layout(2, 8, 0, Rows({{0, 1, 2}, {3, 4, 5}}), PicturePalette()),
         kPicture},
        {"8 bits, core header", Layout(2, 8, 0, Rows({{0, 1, 2}, {3, 4, 5}}), PicturePalette(), 12),
         kPicture},
        {"4 bits", Layout(2, 4, 0, Rows({{0x01, 0x20}, {0x34, 0x50}}), PicturePalette()), kPicture},
        {"1 bit",
         Layout(2, 1, 0, Rows({{0xA0}, {0x40}}), {Xrgb(kBlue), Xrgb(kWhite)}),
         {kWhite, kBlue, kWhite, kBlue, kWhite, kBlue}},
        // Bottom row: an absolute run; top row: single-pixel runs.
        {"RLE8",
         Layout(2, 8, 1, {0, 3, 3, 4, 5, 0, 0, 0, 1, 0, 1, 1, 1, 2, 0, 1}, PicturePalette()),
         kPicture},
        // A move skips pixels, which stay black.
        {"RLE8 with a move",
         Layout(2, 8, 1, {0, 2, 2, 1, 1, 0, 0, 1}, PicturePalette()),
         {kBlack, kBlack, kRed, kBlack, kBlack, kBlack}},
        // Bottom row: a run alternating two indices; top row: an absolute run of three.
        {"RLE4",
         Layout(2, 4, 2, {3, 0x34, 0, 0, 0, 3, 0x01, 0x20, 0, 1}, PicturePalette()),
         {kRed, kGreen, kBlue, kWhite, kBlack, kWhite}},
    };
    // Counts are compared with this value, so each load must add exactly one object and each
    // deletion must remove it.
    const int liveBefore = plat::test::LiveGdiObjects();
    for (const ValidCase& c : cases) {
        HBITMAP bitmap = Load(BuildBmp(c.layout));
        ASSERT_NE(bitmap, nullptr) << c.what;
        const BITMAP info = Info(bitmap);
        EXPECT_EQ(info.bmWidth, 3) << c.what;
        EXPECT_EQ(info.bmHeight, 2) << c.what;
        EXPECT_EQ(plat::test::LiveGdiObjects(), liveBefore + 1) << c.what;
        const std::vector<COLORREF> got = Colours(bitmap);
        // The sizes must agree before the loop indexes both lists.
        ASSERT_EQ(got.size(), c.expected.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i], c.expected[i])
                << c.what << ": pixel " << i % 3 << "," << i / 3 << " expected 0x" << std::hex
                << c.expected[i] << " got 0x" << got[i];
        // Succeeds only if Colours has deselected the bitmap.
        EXPECT_TRUE(DeleteObject(bitmap)) << c.what;
        EXPECT_EQ(plat::test::LiveGdiObjects(), liveBefore) << c.what;
    }
}

// A valid 2 x 2 file to break: 24 bits, 40-byte header, pixels at 54, rows of 8 bytes.
std::vector<uint8_t> Base24() {
    // Width, height, depth and header size are the defaults of BmpLayout. Two rows of 6 bytes
    // padded to 8 make a file of 54 + 16 = 70 bytes.
    BmpLayout s;
    s.pixels = Rows({Bgr({kRed, kGreen}), Bgr({kBlue, kWhite})});
    return BuildBmp(s);
}

// 2 x 2 at 8 bits with two palette entries: palette at 54, pixels at 62.
std::vector<uint8_t> Base8() {
    BmpLayout s;
    s.bits = 8;
    s.palette = {Xrgb(kRed), Xrgb(kBlue)};
    // The bottom row is stored first, so the byte at 62 is the index of its left pixel.
    s.pixels = Rows({{0, 1}, {1, 0}});
    return BuildBmp(s);
}

// A 2 x 2 image with two colours, so only indices 0 and 1 are valid. The data is stored as given,
// without row padding, and the caller supplies the end marker or leaves it out.
std::vector<uint8_t> BaseRle8(std::vector<uint8_t> data) {
    BmpLayout s;
    s.bits = 8;
    s.compression = 1;
    s.palette = {Xrgb(kRed), Xrgb(kBlue)};
    s.pixels = std::move(data);
    return BuildBmp(s);
}

// The 4-bit counterpart: each run byte holds two indices, and both must be 0 or 1.
std::vector<uint8_t> BaseRle4(std::vector<uint8_t> data) {
    BmpLayout s;
    s.bits = 4;
    s.compression = 2;
    s.palette = {Xrgb(kRed), Xrgb(kBlue)};
    s.pixels = std::move(data);
    return BuildBmp(s);
}

// The masks lie at 54 and the pixels at 66. Two rows of two pixels take 8 bytes at 16 bits and 16
// bytes at 32, with no padding in either case.
std::vector<uint8_t> BaseFields(uint32_t r, uint32_t g, uint32_t b, uint16_t bits = 16) {
    BmpLayout s;
    s.bits = bits;
    s.compression = 3;
    s.masks[0] = r, s.masks[1] = g, s.masks[2] = b;
    s.pixels = std::vector<uint8_t>(bits == 16 ? 8 : 16, 0);
    return BuildBmp(s);
}

using Patch = std::function<void(std::vector<uint8_t>&)>;

// Works on its own copy, so calls can be nested where a case needs two changes.
std::vector<uint8_t> Patched(std::vector<uint8_t> bytes, const Patch& patch) {
    patch(bytes);
    return bytes;
}

// The offset and value are captured by copy, because the returned function runs after this call
// has ended.
Patch Set32(size_t at, uint32_t v) {
    return [=](std::vector<uint8_t>& b) { Put32(b, at, v); };
}
Patch Set16(size_t at, uint32_t v) {
    return [=](std::vector<uint8_t>& b) { Put16(b, at, v); };
}
// Cuts the file to size bytes without adjusting the sizes recorded in its header.
Patch Truncate(size_t size) {
    return [=](std::vector<uint8_t>& b) { b.resize(size); };
}

// The complete bytes of a file that must be refused.
struct BadCase {
    const char* what;
    std::vector<uint8_t> bytes;
};

// Most cases take a file that loads and break one thing in it. Among the run-length cases, 3 0 is
// a run of three in a row of two, 0 2 3 0 moves three columns right in that same width, and three
// row ends in a two-row image leave the next run above the top.
TEST_F(LoadImageTest, RefusesMalformedFiles) {
    // 70 bytes, so cutting one more off leaves the last row a single byte short.
    const size_t full24 = Base24().size();
    // Several values sit just past a boundary. A pixel offset of 56 leaves 14 of the 16 bytes
    // needed. Three palette entries end at 66, beyond the pixels at 62. A count of 0x40000001
    // times 4 bytes is 4 when cut to 32 bits and would pass for one entry. A side of 16384 is
    // within the limit that 16385 exceeds, but its square is too many pixels. Among the masks,
    // 0xF800 and 0x0FE0 share bit 11, and 0x05E0 lacks bit 9.
    const BadCase cases[] = {
        {"empty file", {}},
        {"one byte", {'B'}},
        {"file header only", Patched(Base24(), Truncate(14))},
        {"truncated file header", Patched(Base24(), Truncate(13))},
        {"truncated info header", Patched(Base24(), Truncate(14 + 20))},
        {"wrong magic", Patched(Base24(), [](auto& b) { b[0] = 'M', b[1] = 'B'; })},
        {"header size 0", Patched(Base24(), Set32(14, 0))},
        {"header size 39", Patched(Base24(), Set32(14, 39))},
        {"header size 64", Patched(Base24(), Set32(14, 64))},
        {"header size past the file", Patched(Base24(), Set32(14, 124))},
        {"header size huge", Patched(Base24(), Set32(14, 0xFFFFFFF0))},
        {"width 0", Patched(Base24(), Set32(18, 0))},
        {"negative width", Patched(Base24(), Set32(18, static_cast<uint32_t>(-2)))},
        {"width past the limit", Patched(Base24(), Set32(18, 16385))},
        {"height 0", Patched(Base24(), Set32(22, 0))},
        {"height INT_MIN", Patched(Base24(), Set32(22, 0x80000000u))},
        {"top-down height past the limit",
         Patched(Base24(), Set32(22, static_cast<uint32_t>(-16385)))},
        {"too many pixels", Patched(Patched(Base24(), Set32(18, 16384)), Set32(22, 16384))},
        {"row size that overflows 32 bits",
         Patched(Patched(Base24(), Set32(18, 0x7FFFFFFF)), Set32(22, 1))},
        {"dimensions larger than the data", Patched(Base24(), Set32(18, 300))},
        {"planes 0", Patched(Base24(), Set16(26, 0))},
        {"planes 2", Patched(Base24(), Set16(26, 2))},
        {"0 bits", Patched(Base24(), Set16(28, 0))},
        {"2 bits", Patched(Base24(), Set16(28, 2))},
        {"64 bits", Patched(Base24(), Set16(28, 64))},
        {"JPEG compression", Patched(Base24(), Set32(30, 4))},
        {"unknown compression", Patched(Base24(), Set32(30, 0xFFFFFFFF))},
        {"RLE8 at 24 bits", Patched(Base24(), Set32(30, 1))},
        {"bit fields at 24 bits", Patched(Base24(), Set32(30, 3))},
        {"pixel offset past the file", Patched(Base24(), Set32(10, 0x7FFFFFFF))},
        {"pixel offset inside the header", Patched(Base24(), Set32(10, 20))},
        {"pixel offset leaving too little data", Patched(Base24(), Set32(10, 56))},
        {"pixel data one byte short", Patched(Base24(), Truncate(full24 - 1))},
        {"palette larger than 256", Patched(Base8(), Set32(46, 257))},
        {"palette count that overflows", Patched(Base8(), Set32(46, 0x40000001))},
        {"palette running into the pixels", Patched(Base8(), Set32(46, 3))},
        {"palette past the file", Patched(Patched(Base8(), Set32(46, 200)), Set32(10, 62 + 800))},
        {"index outside the palette", Patched(Base8(), [](auto& b) { b[62] = 7; })},
        {"zero mask", BaseFields(0xF800, 0, 0x001F)},
        {"overlapping masks", BaseFields(0xF800, 0x0FE0, 0x001F)},
        {"mask with a hole", BaseFields(0xF800, 0x05E0, 0x001F)},
        {"mask beyond 16 bits", BaseFields(0x1F0000, 0x07E0, 0x001F)},
        {"masks missing", Patched(BaseFields(0xF800, 0x07E0, 0x001F), Truncate(60))},
        {"RLE8 without end of bitmap", BaseRle8({2, 0, 0, 0, 2, 1})},
        {"RLE8 run past the row", BaseRle8({3, 0, 0, 1})},
        {"RLE8 literal run past the row", BaseRle8({0, 3, 0, 1, 0, 0, 0, 1})},
        {"RLE8 literal run past the data", BaseRle8({0, 200, 0, 1})},
        {"RLE8 move past the image", BaseRle8({0, 2, 3, 0, 0, 1})},
        {"RLE8 move above the image", BaseRle8({0, 2, 0, 5, 1, 0, 0, 1})},
        {"RLE8 rows past the top", BaseRle8({0, 0, 0, 0, 0, 0, 1, 0, 0, 1})},
        {"RLE8 index outside the palette", BaseRle8({1, 9, 0, 1})},
        {"RLE8 truncated move", BaseRle8({0, 2, 1})},
        {"RLE8 image size past the file", Patched(BaseRle8({2, 0, 0, 1}), Set32(34, 1000))},
        {"RLE8 top-down", Patched(BaseRle8({2, 0, 0, 1}), Set32(22, static_cast<uint32_t>(-2)))},
        {"RLE4 run past the row", BaseRle4({3, 0x01, 0, 1})},
        {"RLE4 index outside the palette", BaseRle4({2, 0x23, 0, 1})},
        {"RLE4 at 8 bits", Patched(BaseRle4({2, 0x01, 0, 1}), Set16(28, 8))},
    };
    for (const BadCase& c : cases) {
        EXPECT_EQ(Load(c.bytes), nullptr) << c.what;
        // A file may fail late, after a bitmap has been created; nothing of it may remain.
        EXPECT_EQ(plat::test::LiveGdiObjects(), 0) << c.what;
    }
    // The same builders with nothing broken must load, which ties the refusals above to the damage
    // and not to the base files.
    EXPECT_NE(Load(Base24()), nullptr) << "the unbroken files load";
    EXPECT_NE(Load(Base8()), nullptr);
    EXPECT_NE(Load(BaseRle8({2, 0, 0, 0, 2, 1, 0, 1})), nullptr);
    EXPECT_NE(Load(BaseFields(0xF800, 0x07E0, 0x001F)), nullptr);
}

TEST_F(LoadImageTest, RefusesWhatIsNotABitmapFile) {
    // The file itself is good, so the cases that use it can fail only because of their arguments.
    const std::string path = WriteTempFile("good", Base24());
    const UINT flags = LR_LOADFROMFILE | LR_CREATEDIBSECTION;
    const std::string missing = testing::TempDir() + "gdi_no_such_file.bmp";
    // Each load is wrapped in a function so that it runs inside the loop, one case at a time. The
    // captures are references to locals that outlive the table.
    struct Case {
        const char* what;
        std::function<HANDLE()> load;
    } cases[] = {
        {"missing file",
         [&] { return LoadImageA(nullptr, missing.c_str(), IMAGE_BITMAP, 0, 0, flags); }},
        {"a folder",
         [&] {
             return LoadImageA(nullptr, testing::TempDir().c_str(), IMAGE_BITMAP, 0, 0, flags);
         }},
        {"null name", [&] { return LoadImageA(nullptr, nullptr, IMAGE_BITMAP, 0, 0, flags); }},
        {"resource id",
         [&] { return LoadImageA(nullptr, MAKEINTRESOURCE(101), IMAGE_BITMAP, 0, 0, flags); }},
        {"not from a file",
         [&] {
             // Without LR_LOADFROMFILE the string names a resource, not a path, so the existing
             // file must not be found.
             return LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
         }},
        {"an icon", [&] { return LoadImageA(nullptr, path.c_str(), IMAGE_ICON, 0, 0, flags); }},
        {"scaled", [&] { return LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 4, 4, flags); }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.load(), nullptr) << c.what;
    // The forced failure covers one call. The identical call after it succeeds, which shows that
    // the path and flags used above were sound.
    plat::test::FailCall("LoadImageA");
    EXPECT_EQ(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, flags), nullptr);
    HANDLE good = LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, flags);
    EXPECT_NE(good, nullptr);
    EXPECT_TRUE(DeleteObject(good));
    // Removed only now, because the cases and both calls above still needed the file.
    std::remove(path.c_str());
    EXPECT_EQ(plat::test::LiveGdiObjects(), 0);
}

} // namespace
