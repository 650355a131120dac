// GetPixel and SetPixel: colours to pixels and back, and the edges of the pixels.
#include "tests/platform/gdi/gdi_fixture.h"

#include "platform/core/pixels.h"
#include "platform/gdi/dc_access.h"

namespace {

using PixelsTest = GdiTest;

// Ties a pixel buffer to a DC over it, so a test can store a raw pixel and read it as a colour, or
// the reverse. Do not copy one: the DC is tied to the address of this object's buffer, and two
// destructors would delete the same DC.
struct SurfaceDc {
    explicit SurfaceDc(const DDPIXELFORMAT& format, int w = 4, int h = 3,
                       const PALETTEENTRY* palette = nullptr) {
        // The buffer gets its size and format before the DC is made over it.
        pixels.Allocate(w, h, format);
        dc = plat::gdi::CreateSurfaceDC(&pixels, palette);
    }
    // The destructor body runs before the members are destroyed, so the DC is gone before the
    // pixels it refers to.
    ~SurfaceDc() { plat::gdi::DeleteSurfaceDC(dc); }
    plat::PixelBuffer pixels;
    HDC dc = nullptr;
};

TEST_F(PixelsTest, EverySixteenBitPixelSurvivesAColourRoundTrip) {
    for (const DDPIXELFORMAT& format : {plat::Format565(), plat::Format555()}) {
        SurfaceDc s(format);
        ASSERT_NE(s.dc, nullptr);
        // A green mask of 0x07E0 means 5-6-5, which uses all 16 bits and has 0x10000 values. 5-5-5
        // leaves the top bit unused, so only 0x8000 values are tried.
        const uint32_t count = format.dwGBitMask == 0x07E0 ? 0x10000 : 0x8000;
        for (uint32_t p = 0; p < count; ++p) {
            s.pixels.Put(1, 1, p);
            const COLORREF c = GetPixel(s.dc, 1, 1);
            // Clearing the pixel makes the last check depend on SetPixel; otherwise the value
            // stored above would still be there if nothing was written.
            s.pixels.Put(1, 1, 0);
            // The colour came from a pixel of this format, so it can be stored exactly and
            // SetPixel must return it unchanged.
            ASSERT_EQ(SetPixel(s.dc, 1, 1, c), c) << "pixel 0x" << std::hex << p;
            ASSERT_EQ(s.pixels.Get(1, 1), p) << "pixel 0x" << std::hex << p << " colour 0x" << c;
        }
    }
}

TEST_F(PixelsTest, PalettizedAndThirtyTwoBitRoundTrips) {
    const PALETTEENTRY* palette = plat::test::Config().systemPalette;
    SurfaceDc indexed(plat::Format8Palettized(), 4, 3, palette);
    // Needs 256 different colours in the palette. If two indexes shared one, SetPixel would get
    // the same colour for both and could give back only one of the indexes.
    for (uint32_t i = 0; i < 256; ++i) {
        indexed.pixels.Put(0, 0, i);
        const COLORREF c = GetPixel(indexed.dc, 0, 0);
        EXPECT_EQ(c, RGB(palette[i].peRed, palette[i].peGreen, palette[i].peBlue));
        indexed.pixels.Put(0, 0, 0);
        SetPixel(indexed.dc, 0, 0, c);
        EXPECT_EQ(indexed.pixels.Get(0, 0), i) << "index " << i;
    }
    SurfaceDc wide(plat::Format32());
    for (uint32_t p : {0x000000u, 0x123456u, 0xFFFFFFu, 0x80FF01u}) {
        wide.pixels.Put(2, 2, p);
        const COLORREF c = GetPixel(wide.dc, 2, 2);
        // COLORREF keeps red in its low byte while the pixel keeps it in the third, so the
        // channels swap ends: pixel 0x80FF01 reads as colour 0x01FF80.
        EXPECT_EQ(c, RGB(p >> 16, (p >> 8) & 0xFF, p & 0xFF));
        SetPixel(wide.dc, 2, 2, c);
        EXPECT_EQ(wide.pixels.Get(2, 2), p);
    }
}

TEST_F(PixelsTest, SetPixelTruncatesAndReportsTheColourSet) {
    SurfaceDc s(plat::Format565());
    // 0x07 of red is below one 5-bit step and truncates to 0; 0x88 keeps its top six bits.
    EXPECT_EQ(SetPixel(s.dc, 0, 0, RGB(0x07, 0x88, 0xFF)), RGB(0x00, 0x8A, 0xFF));
    // 0x88 >> 2 is 0x22, which shifted left by 5 is 0x440; with full blue the pixel is 0x045F.
    // Widening 0x22 back to eight bits gives the 0x8A that SetPixel returned.
    EXPECT_EQ(s.pixels.Get(0, 0), static_cast<uint32_t>(0 << 11 | (0x88 >> 2) << 5 | 0x1F));
}

TEST_F(PixelsTest, OutsideThePixelsIsInvalidAndWritesNothing) {
    SurfaceDc s(plat::Format565(), 4, 3);
    const std::vector<uint8_t> before = s.pixels.bytes;
    // One step past each of the four sides, then extreme values, for which arithmetic done before
    // the bounds check could overflow.
    const POINT outside[] = {{-1, 0}, {0, -1}, {4, 0}, {0, 3}, {INT_MIN, INT_MIN}, {INT_MAX, 1}};
    for (POINT p : outside) {
        EXPECT_EQ(GetPixel(s.dc, p.x, p.y), CLR_INVALID) << p.x << "," << p.y;
        EXPECT_EQ(SetPixel(s.dc, p.x, p.y, RGB(1, 2, 3)), CLR_INVALID) << p.x << "," << p.y;
    }
    // Compares the whole buffer, so a write that landed on some other pixel is caught too.
    EXPECT_EQ(s.pixels.bytes, before);
    EXPECT_EQ(GetPixel(nullptr, 0, 0), CLR_INVALID);
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetPixel(screen, 0, 0), CLR_INVALID) << "the screen DC has no pixels here";
    ReleaseDC(nullptr, screen);
}

TEST_F(PixelsTest, InjectedFailures) {
    SurfaceDc s(plat::Format565());
    plat::test::FailCall("SetPixel");
    EXPECT_EQ(SetPixel(s.dc, 0, 0, RGB(255, 255, 255)), CLR_INVALID);
    // The injected failure must stop the write itself, not merely change the return value.
    EXPECT_EQ(s.pixels.Get(0, 0), 0u);
    plat::test::FailCall("GetPixel");
    EXPECT_EQ(GetPixel(s.dc, 0, 0), CLR_INVALID);
}

} // namespace
