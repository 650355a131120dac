// BitBlt between DCs: conversion into the destination's format, and clipping to both.
#include "tests/platform/gdi/gdi_fixture.h"

#include "platform/core/pixels.h"
#include "platform/gdi/dc_access.h"

namespace {

// Copies a small 24-bit bitmap from a memory DC into pixel buffers of other formats and compares
// every result with a formula for the colours. Each destination buffer is wrapped in a surface DC,
// which writes straight into that buffer and must be deleted before the buffer goes away. The
// bitmap stays selected in the memory DC for the whole test.
class BitBltTest : public GdiTest {
protected:
    // A 4 x 3 bitmap of distinct colours in a memory DC.
    void SetUp() override {
        GdiTest::SetUp();
        BmpLayout layout;
        layout.width = 4;
        // A negative height stores the top row first, matching the order of the loops. Four pixels
        // of 3 bytes make 12, so rows need no padding.
        layout.height = -3;
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 4; ++x) {
                const COLORREF c = Colour(x, y);
                layout.pixels.insert(layout.pixels.end(),
                                     {GetBValue(c), GetGValue(c), GetRValue(c)});
            }
        }
        bitmap = Load(BuildBmp(layout));
        ASSERT_NE(bitmap, nullptr);
        memory = CreateCompatibleDC(nullptr);
        ASSERT_NE(SelectObject(memory, bitmap), nullptr);
    }
    // The DC goes first, because GDI does not delete a bitmap that is still selected into one.
    void TearDown() override {
        DeleteDC(memory);
        DeleteObject(bitmap);
        GdiTest::TearDown();
    }
    // Red depends only on x and green only on y, so a misplaced pixel shows. No channel leaves 0
    // to 255: blue is lowest at (3, 2), with 255 - 150 - 60 = 45.
    static COLORREF Colour(int x, int y) {
        return RGB(40 * x + 7, 60 * y + 13, 255 - 50 * x - 30 * y);
    }
    // Low bits are dropped, not rounded. Colour(1, 1) is RGB(47, 73, 175), which gives 5, 18 and
    // 21, or 0x2A55; rounding would turn the red into 6.
    static uint32_t As565(COLORREF c) {
        return (GetRValue(c) >> 3) << 11 | (GetGValue(c) >> 2) << 5 | GetBValue(c) >> 3;
    }
    HBITMAP bitmap = nullptr;
    HDC memory = nullptr;
};

TEST_F(BitBltTest, ConvertsIntoSixteenBitsByTruncation) {
    plat::PixelBuffer pixels;
    pixels.Allocate(4, 3, plat::Format565());
    HDC dc = plat::gdi::CreateSurfaceDC(&pixels, nullptr);
    ASSERT_TRUE(BitBlt(dc, 0, 0, 4, 3, memory, 0, 0, SRCCOPY));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(pixels.Get(x, y), As565(Colour(x, y))) << x << "," << y;
    plat::gdi::DeleteSurfaceDC(dc);
}

TEST_F(BitBltTest, ConvertsIntoAPalettizedSurfaceByNearestEntry) {
    PALETTEENTRY palette[256]{};
    // Entry 1 equals the source pixel at (2, 1) exactly, so no other entry can be nearer. The
    // remaining entries are black or white.
    palette[1] = {static_cast<BYTE>(GetRValue(Colour(2, 1))),
                  static_cast<BYTE>(GetGValue(Colour(2, 1))),
                  static_cast<BYTE>(GetBValue(Colour(2, 1))), 0};
    palette[2] = {255, 255, 255, 0};
    plat::PixelBuffer pixels;
    pixels.Allocate(4, 3, plat::Format8Palettized());
    HDC dc = plat::gdi::CreateSurfaceDC(&pixels, palette);
    ASSERT_TRUE(BitBlt(dc, 0, 0, 4, 3, memory, 0, 0, SRCCOPY));
    EXPECT_EQ(pixels.Get(2, 1), 1u);
    plat::gdi::DeleteSurfaceDC(dc);
}

// A block at x, y of size w by h in the destination, and the source corner that its top left maps
// to.
struct ClipCase {
    const char* what;
    int x, y, w, h, sx, sy;
};

TEST_F(BitBltTest, ClipsToBothBuffers) {
    const ClipCase cases[] = {
        {"whole", 0, 0, 4, 3, 0, 0},
        {"destination left and above", -2, -1, 4, 3, 0, 0},
        {"source left and above", 0, 0, 4, 3, -3, -2},
        {"past both right edges", 3, 1, 100, 100, 1, 0},
        {"huge", INT_MIN / 2, INT_MIN / 2, INT_MAX, INT_MAX, 0, 0},
        {"nowhere", 100, 100, 4, 3, 0, 0},
        {"source nowhere", 0, 0, 4, 3, 50, 0},
        {"empty", 1, 1, 0, 0, 0, 0},
    };
    for (const ClipCase& c : cases) {
        // A new buffer for each case, one pixel wider and taller than the bitmap, so the two clip
        // edges differ.
        plat::PixelBuffer pixels;
        pixels.Allocate(5, 4, plat::Format32());
        HDC dc = plat::gdi::CreateSurfaceDC(&pixels, nullptr);
        ASSERT_TRUE(BitBlt(dc, c.x, c.y, c.w, c.h, memory, c.sx, c.sy, SRCCOPY)) << c.what;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x) {
                // The reference: a destination pixel is written when it lies in the block and
                // its source pixel lies in the bitmap.
                const int64_t bx = int64_t{x} - c.x, by = int64_t{y} - c.y;
                const int64_t sx = c.sx + bx, sy = c.sy + by;
                // With the block at (-2, -1), destination (0, 0) has bx 2 and by 1 and takes
                // source (2, 1); only x and y of 0 or 1 are written. The sums are 64-bit so that
                // the huge case cannot overflow.
                const bool written = bx >= 0 && by >= 0 && bx < c.w && by < c.h && sx >= 0 &&
                                     sy >= 0 && sx < 4 && sy < 3;
                // No source colour is black, so black always means untouched. BitBlt reports
                // success even when clipping leaves nothing to copy.
                const COLORREF expected =
                    written ? Colour(static_cast<int>(sx), static_cast<int>(sy)) : RGB(0, 0, 0);
                EXPECT_EQ(GetPixel(dc, x, y), expected) << c.what << " at " << x << "," << y;
            }
        plat::gdi::DeleteSurfaceDC(dc);
    }
}

TEST_F(BitBltTest, RefusedBlits) {
    plat::PixelBuffer pixels;
    pixels.Allocate(4, 3, plat::Format565());
    HDC dc = plat::gdi::CreateSurfaceDC(&pixels, nullptr);
    HDC screen = GetDC(nullptr);
    EXPECT_FALSE(BitBlt(dc, 0, 0, 4, 3, memory, 0, 0, 0x00EE0086)) << "only SRCCOPY";
    EXPECT_FALSE(BitBlt(dc, 0, 0, 4, 3, nullptr, 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(nullptr, 0, 0, 4, 3, memory, 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(dc, 0, 0, 4, 3, screen, 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(dc, 0, 0, -4, 3, memory, 0, 0, SRCCOPY));
    plat::test::FailCall("BitBlt");
    EXPECT_FALSE(BitBlt(dc, 0, 0, 4, 3, memory, 0, 0, SRCCOPY));
    // None of the refused calls may have written a byte before failing.
    for (uint8_t b : pixels.bytes)
        ASSERT_EQ(b, 0);
    ReleaseDC(nullptr, screen);
    plat::gdi::DeleteSurfaceDC(dc);
}

TEST_F(BitBltTest, OverlappingCopyWithinOneBitmap) {
    // The target lies down and right of the source. A plain forward copy would overwrite (1, 1)
    // before reading it for (2, 2), spreading Colour(0, 0) along the diagonal.
    ASSERT_TRUE(BitBlt(memory, 1, 1, 3, 2, memory, 0, 0, SRCCOPY));
    for (int y = 1; y < 3; ++y)
        for (int x = 1; x < 4; ++x)
            EXPECT_EQ(GetPixel(memory, x, y), Colour(x - 1, y - 1)) << x << "," << y;
    EXPECT_EQ(GetPixel(memory, 0, 0), Colour(0, 0));
}

} // namespace
