// Blt and BltFast: copies, fills, colour keys, stretching and clipping.
#include "tests/platform/ddraw/ddraw_fixture.h"

#include "platform/core/pixels.h"
#include "platform/ddraw/blit.h"

#include <memory>

namespace {

// Runs blits between small surfaces and compares the pixels read back with values that each test
// works out by itself. SetUp makes one DirectDraw object for the test, and Make creates surfaces
// on it and stores their references in held, so tests pass raw pointers around and release
// nothing. TearDown drops the surfaces first, then the DirectDraw object, and only then lets the
// base fixture finish. Many checks rely on a new surface reading as zero: a pixel that is still 0
// was not written.
class BltTest : public DDrawTest {
protected:
    void SetUp() override {
        DDrawTest::SetUp();
        // The Ref sits behind a pointer so that it can be filled after the base SetUp and emptied
        // before the base TearDown. A plain member would live until the fixture itself is
        // destroyed, which is after TearDown.
        dd.reset(new Ref<IDirectDraw7>(NewDirectDraw()));
    }
    void TearDown() override {
        held.clear();
        dd.reset();
        DDrawTest::TearDown();
    }
    // The returned pointer is borrowed: held owns the reference until TearDown, so a caller must
    // not release it or wrap it in a Ref of its own.
    IDirectDrawSurface7* Make(int w, int h, const DDPIXELFORMAT& f = plat::Format565()) {
        IDirectDrawSurface7* s = NewSurface(dd->Get(), w, h, DDSCAPS_SYSTEMMEMORY, f);
        held.emplace_back(std::make_unique<Ref<IDirectDrawSurface7>>(s));
        return s;
    }
    static DDBLTFX Fx() {
        DDBLTFX fx{};
        // Blt refuses a record whose dwSize is not the full size, so every test that passes
        // effects starts from here.
        fx.dwSize = sizeof fx;
        return fx;
    }
    static void SetSourceKey(IDirectDrawSurface7* s, DWORD key) {
        // Both ends of the key range are the same value, so the key is a single colour.
        DDCOLORKEY k{key, key};
        ASSERT_HR(DD_OK, s->SetColorKey(DDCKEY_SRCBLT, &k));
    }
    std::unique_ptr<Ref<IDirectDraw7>> dd;
    std::vector<std::unique_ptr<Ref<IDirectDrawSurface7>>> held;
};

TEST_F(BltTest, CopiesAWholeSurfaceAndARectangle) {
    IDirectDrawSurface7* src = Make(8, 8);
    IDirectDrawSurface7* dest = Make(8, 8);
    Pattern(src, 100);
    ASSERT_HR(DD_OK, dest->Blt(nullptr, src, nullptr, DDBLT_WAIT, nullptr));
    EXPECT_EQ(Bytes(dest), Bytes(src));

    IDirectDrawSurface7* part = Make(8, 8);
    // Right and bottom edges are exclusive: from covers columns 2 to 4 and rows 3 to 6, which is 3
    // by 4 pixels, the same size as to, so nothing is stretched. Both offsets come out as 2:
    // destination (0, 1) takes source (2, 3).
    RECT from{2, 3, 5, 7}, to{0, 1, 3, 5};
    ASSERT_HR(DD_OK, part->Blt(&to, src, &from, 0, nullptr));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x < 3 && y >= 1 && y < 5;
            EXPECT_EQ(PixelAt(part, x, y), inside ? PixelAt(src, x + 2, y + 2) : 0u)
                << "at " << x << "," << y;
        }
}

TEST_F(BltTest, ColourFillMasksToThePixelSize) {
    for (const DDPIXELFORMAT& f :
         {plat::Format8Palettized(), plat::Format565(), plat::Format32()}) {
        IDirectDrawSurface7* s = Make(6, 4, f);
        DDBLTFX fx = Fx();
        fx.dwFillColor = 0xABCD1234;
        RECT r{1, 1, 4, 3};
        ASSERT_HR(DD_OK, s->Blt(&r, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx));
        // Shifting a 32-bit value by 32 is undefined, hence the separate branch. At 16 bits the
        // mask is 0xFFFF and the fill leaves 0x1234; at 8 bits it is 0xFF and leaves 0x34.
        const uint32_t mask = f.dwRGBBitCount == 32 ? 0xFFFFFFFFu : (1u << f.dwRGBBitCount) - 1;
        EXPECT_EQ(PixelAt(s, 1, 1), 0xABCD1234u & mask) << f.dwRGBBitCount << " bits";
        // (3, 2) is the last pixel inside the rectangle and (4, 2) the first one to its right,
        // which catches an edge that is off by one.
        EXPECT_EQ(PixelAt(s, 3, 2), 0xABCD1234u & mask);
        EXPECT_EQ(PixelAt(s, 4, 2), 0u);
        EXPECT_EQ(PixelAt(s, 0, 0), 0u);
    }
}

TEST_F(BltTest, SourceKeyComparesThePixelsOwnBits) {
    // A key taken as a 32-bit word off a 16-bit surface: only its low half is the pixel.
    IDirectDrawSurface7* src = Make(4, 1);
    IDirectDrawSurface7* dest = Make(4, 1);
    const uint32_t srcPixels[4] = {0x001F, 0xF800, 0x001F, 0x07E0};
    for (int x = 0; x < 4; ++x) {
        SetPixelAt(src, x, 0, srcPixels[x]);
        SetPixelAt(dest, x, 0, 0x1111);
    }
    // The low half, 0x001F, matches pixels 0 and 2, which must keep the destination's 0x1111. The
    // high half is the colour of pixel 1, so a comparison with the wrong half would drop that
    // pixel and show up at once.
    SetSourceKey(src, 0xF800001F);
    ASSERT_HR(DD_OK, dest->Blt(nullptr, src, nullptr, DDBLT_KEYSRC, nullptr));
    const uint32_t expected[4] = {0x1111, 0xF800, 0x1111, 0x07E0};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(PixelAt(dest, x, 0), expected[x]) << "pixel " << x;

    IDirectDrawSurface7* fast = Make(4, 1);
    for (int x = 0; x < 4; ++x)
        SetPixelAt(fast, x, 0, 0x1111);
    ASSERT_HR(DD_OK, fast->BltFast(0, 0, src, nullptr, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT));
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(PixelAt(fast, x, 0), expected[x]) << "BltFast pixel " << x;

    IDirectDrawSurface7* unkeyed = Make(4, 1);
    // Asking for a source key without having set one is an error; the blit does not fall back to a
    // plain copy.
    EXPECT_HR(DDERR_NOCOLORKEY, dest->Blt(nullptr, unkeyed, nullptr, DDBLT_KEYSRC, nullptr));
}

TEST_F(BltTest, DestinationKeyWritesOnlyOverKeyPixels) {
    IDirectDrawSurface7* src = Make(3, 1);
    IDirectDrawSurface7* dest = Make(3, 1);
    for (int x = 0; x < 3; ++x)
        SetPixelAt(src, x, 0, 0x0AAA);
    // Only the middle pixel gets a value. Its neighbours keep the 0 of a new surface, which is the
    // key set below, so they are the two that may be overwritten.
    SetPixelAt(dest, 1, 0, 0x0505);
    DDCOLORKEY key{0, 0};
    ASSERT_HR(DD_OK, dest->SetColorKey(DDCKEY_DESTBLT, &key));
    ASSERT_HR(DD_OK, dest->Blt(nullptr, src, nullptr, DDBLT_KEYDEST, nullptr));
    EXPECT_EQ(PixelAt(dest, 0, 0), 0x0AAAu);
    EXPECT_EQ(PixelAt(dest, 1, 0), 0x0505u);
    EXPECT_EQ(PixelAt(dest, 2, 0), 0x0AAAu);
}

// The slow, obvious rule: each destination pixel takes the source pixel under its centre.
uint32_t Reference(IDirectDrawSurface7* src, const RECT& s, const RECT& d, int x, int y) {
    // Expects (x, y) inside a non-empty d. The added half aims at the pixel's centre and the cast
    // drops the fraction: when 8 columns shrink to 4, column 0 gives 0.5 * 8 / 4 = 1 and column 3
    // gives 3.5 * 8 / 4 = 7, the last source column. Since x - d.left + 0.5 stays below the
    // destination width, the result stays inside s.
    const double fx = (x - d.left + 0.5) * (s.right - s.left) / (d.right - d.left);
    const double fy = (y - d.top + 0.5) * (s.bottom - s.top) / (d.bottom - d.top);
    return PixelAt(src, s.left + static_cast<int>(fx), s.top + static_cast<int>(fy));
}

TEST_F(BltTest, StretchTakesTheNearestPixel) {
    IDirectDrawSurface7* src = Make(8, 6);
    Pattern(src, 7, 3);
    // In the last case 8 columns shrink into one, 0.5 * 8 / 1 = 4, and one row spreads over six,
    // so all six destination pixels take source pixel (4, 0).
    struct Case {
        RECT from, to;
    } cases[] = {
        {{0, 0, 4, 3}, {0, 0, 8, 6}}, // double
        {{0, 0, 8, 6}, {1, 1, 5, 4}}, // shrink
        {{1, 2, 4, 5}, {0, 0, 7, 5}}, // odd ratio
        {{0, 0, 8, 1}, {2, 0, 3, 6}}, // a row into a column
    };
    for (const Case& c : cases) {
        IDirectDrawSurface7* dest = Make(8, 6);
        RECT from = c.from, to = c.to;
        ASSERT_HR(DD_OK, dest->Blt(&to, src, &from, 0, nullptr));
        for (int y = to.top; y < to.bottom; ++y)
            for (int x = to.left; x < to.right; ++x)
                ASSERT_EQ(PixelAt(dest, x, y), Reference(src, from, to, x, y))
                    << "at " << x << "," << y << " of dest " << to.left << "," << to.top << ","
                    << to.right << "," << to.bottom;
    }
}

TEST_F(BltTest, OverlappingCopyWithinOneSurface) {
    IDirectDrawSurface7* s = Make(6, 6);
    Pattern(s, 1);
    // Keeps the pixels as they were before the move; s itself can no longer serve as the reference
    // once it has been written to.
    IDirectDrawSurface7* copy = Make(6, 6);
    ASSERT_HR(DD_OK, copy->Blt(nullptr, s, nullptr, 0, nullptr));
    // The destination lies one pixel down and to the right, the direction in which a simple
    // top-to-bottom copy goes wrong: it would write (1, 1) from (0, 0) and later read that new
    // value as the source of (2, 2).
    RECT from{0, 0, 4, 4}, to{1, 1, 5, 5};
    ASSERT_HR(DD_OK, s->Blt(&to, s, &from, 0, nullptr));
    for (int y = 1; y < 5; ++y)
        for (int x = 1; x < 5; ++x)
            EXPECT_EQ(PixelAt(s, x, y), PixelAt(copy, x - 1, y - 1)) << x << "," << y;
}

TEST_F(BltTest, FormatsMustMatch) {
    IDirectDrawSurface7* a = Make(4, 4, plat::Format565());
    // Both formats use 16 bits a pixel, so a check of the pixel size alone would let the copy
    // through with wrong colours. Blits do not convert, they refuse.
    IDirectDrawSurface7* b = Make(4, 4, plat::Format555());
    Pattern(b);
    EXPECT_HR(DDERR_INVALIDPIXELFORMAT, a->Blt(nullptr, b, nullptr, 0, nullptr));
    EXPECT_HR(DDERR_INVALIDPIXELFORMAT, a->BltFast(0, 0, b, nullptr, 0));
    EXPECT_EQ(PixelAt(a, 1, 1), 0u);
}

TEST_F(BltTest, EffectsRecordIsChecked) {
    IDirectDrawSurface7* a = Make(4, 4);
    IDirectDrawSurface7* b = Make(4, 4);
    Pattern(b);
    DDBLTFX fx = Fx();
    fx.dwDDFX = DDBLTFX_NOTEARING;
    EXPECT_HR(DD_OK, a->Blt(nullptr, b, nullptr, DDBLT_DDFX, &fx));
    EXPECT_EQ(Bytes(a), Bytes(b));
    // From here on the record is 4 bytes short, which must fail both for a copy with effects and
    // for a fill. The last two calls cover a missing record and a call with neither a source nor a
    // fill.
    fx.dwSize = sizeof fx - 4;
    EXPECT_HR(DDERR_INVALIDPARAMS, a->Blt(nullptr, b, nullptr, DDBLT_DDFX, &fx));
    EXPECT_HR(DDERR_INVALIDPARAMS, a->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx));
    EXPECT_HR(DDERR_INVALIDPARAMS, a->Blt(nullptr, b, nullptr, DDBLT_DDFX, nullptr));
    EXPECT_HR(DDERR_INVALIDPARAMS, a->Blt(nullptr, nullptr, nullptr, 0, nullptr));
}

TEST_F(BltTest, ClipperConfinesBlitsToTheWindowClientArea) {
    HWND hwnd = NewWindow(10, 20, 30, 40); // screen rectangle (10, 20) - (40, 60)
    IDirectDrawSurface7* screen = Make(64, 64);
    IDirectDrawSurface7* src = Make(64, 64);
    Pattern(src, 1);
    Ref<IDirectDrawClipper> clipper;
    ASSERT_HR(DD_OK, (*dd)->CreateClipper(0, clipper.Out(), nullptr));
    ASSERT_HR(DD_OK, clipper->SetHWnd(0, hwnd));
    HWND got = nullptr;
    ASSERT_HR(DD_OK, clipper->GetHWnd(&got));
    EXPECT_EQ(got, hwnd);
    ASSERT_HR(DD_OK, screen->SetClipper(clipper.Get()));

    // A destination partly outside the window and partly outside the surface.
    RECT to{0, 0, 100, 100}, from{0, 0, 50, 50};
    // The clipper lets a destination reach past the surface, which is refused without one. The
    // stretch is laid out over the full 100 by 100 rectangle and only then cut: screen pixel (10,
    // 20) takes source (5, 10), from 10.5 / 2 = 5.25 and 20.5 / 2 = 10.25. Fitting the source to
    // the visible part instead would shift the picture.
    ASSERT_HR(DD_OK, screen->Blt(&to, src, &from, 0, nullptr));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool visible = x >= 10 && x < 40 && y >= 20 && y < 60;
            ASSERT_EQ(PixelAt(screen, x, y), visible ? Reference(src, from, to, x, y) : 0u)
                << "at " << x << "," << y;
        }
    // Starts at column 50, to the right of the window's edge at 40, so no pixel is left to draw.
    // That counts as success, not as a bad rectangle.
    RECT outside{50, 0, 60, 10};
    EXPECT_HR(DD_OK, screen->Blt(&outside, src, nullptr, 0, nullptr)) << "wholly clipped away";
    EXPECT_EQ(PixelAt(screen, 55, 5), 0u);

    Ref<IDirectDrawClipper> attached;
    ASSERT_HR(DD_OK, screen->GetClipper(attached.Out()));
    EXPECT_EQ(attached.Get(), clipper.Get());
    // A null clipper detaches the current one, after which GetClipper has nothing to return and
    // says so.
    ASSERT_HR(DD_OK, screen->SetClipper(nullptr));
    EXPECT_HR(DDERR_NOCLIPPERATTACHED, screen->GetClipper(attached.Out()));
}

TEST_F(BltTest, ClipperWithoutWindowClipsToTheSurface) {
    IDirectDrawSurface7* dest = Make(8, 8);
    IDirectDrawSurface7* src = Make(8, 8);
    Pattern(src, 1);
    Ref<IDirectDrawClipper> clipper;
    ASSERT_HR(DD_OK, (*dd)->CreateClipper(0, clipper.Out(), nullptr));
    ASSERT_HR(DD_OK, dest->SetClipper(clipper.Get()));
    // The rectangle is 8 by 8 like the source, so nothing is scaled. Surface pixel (0, 0) lies 4
    // in and 4 down and takes source (4, 4), while (4, 4) is the first pixel beyond the exclusive
    // corner and stays 0.
    RECT to{-4, -4, 4, 4};
    ASSERT_HR(DD_OK, dest->Blt(&to, src, nullptr, 0, nullptr));
    EXPECT_EQ(PixelAt(dest, 0, 0), PixelAt(src, 4, 4));
    EXPECT_EQ(PixelAt(dest, 4, 4), 0u);
}

TEST_F(BltTest, ClipperOfADestroyedWindowFailsHarmlessly) {
    HWND hwnd = NewWindow();
    IDirectDrawSurface7* dest = Make(8, 8);
    IDirectDrawSurface7* src = Make(8, 8);
    Pattern(src, 1);
    Ref<IDirectDrawClipper> clipper;
    ASSERT_HR(DD_OK, (*dd)->CreateClipper(0, clipper.Out(), nullptr));
    ASSERT_HR(DD_OK, clipper->SetHWnd(0, hwnd));
    ASSERT_HR(DD_OK, dest->SetClipper(clipper.Get()));
    // The window goes while the clipper still names it. The blit must then fail as a whole instead
    // of drawing unclipped, and the dead handle cannot be set again.
    DestroyWindow(hwnd);
    EXPECT_TRUE(FAILED(dest->Blt(nullptr, src, nullptr, 0, nullptr)));
    EXPECT_EQ(PixelAt(dest, 1, 1), 0u);
    EXPECT_HR(DDERR_INVALIDPARAMS, clipper->SetHWnd(0, hwnd));
}

TEST_F(BltTest, BltFastPlacesTheBlockWithoutStretching) {
    IDirectDrawSurface7* src = Make(8, 8);
    IDirectDrawSurface7* dest = Make(8, 8);
    Pattern(src, 1);
    // Six columns placed at column 2 end exactly at the surface's edge, 2 + 6 = 8. BltFast does
    // not cut a block that is too wide, it refuses it.
    RECT from{0, 0, 6, 8};
    ASSERT_HR(DD_OK, dest->BltFast(2, 0, src, &from, DDBLTFAST_NOCOLORKEY));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(PixelAt(dest, x, y), x < 2 ? 0u : PixelAt(src, x - 2, y)) << x << "," << y;
    // A call may ask for the source key or the destination key, not for both.
    EXPECT_HR(DDERR_INVALIDPARAMS,
              dest->BltFast(0, 0, src, nullptr, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_DESTCOLORKEY));
}

// Rectangles that must be refused without touching a pixel.
struct BadRect {
    const char* what;
    RECT rect;
};

// All are judged against surfaces of 8 by 8: {5, 0, 9, 3} ends one column too far. The width of
// the extreme one, INT32_MAX - INT32_MIN, does not fit into a signed 32-bit integer, so edges have
// to be compared before any sizes are subtracted.
const BadRect kBadRects[] = {
    {"empty", {2, 2, 2, 5}},
    {"empty height", {2, 2, 5, 2}},
    {"inverted", {5, 2, 2, 5}},
    {"inverted vertically", {2, 5, 5, 2}},
    {"left of the surface", {-1, 0, 3, 3}},
    {"above the surface", {0, -1, 3, 3}},
    {"past the right edge", {5, 0, 9, 3}},
    {"past the bottom edge", {0, 5, 3, 9}},
    {"far away", {1000000, 1000000, 1000004, 1000004}},
    {"extreme", {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}},
};

TEST_F(BltTest, BadRectanglesChangeNoPixel) {
    IDirectDrawSurface7* src = Make(8, 8);
    IDirectDrawSurface7* dest = Make(8, 8);
    Pattern(src, 1);
    // The destination gets a pattern of its own, so that a stray copy from src or a stray fill
    // shows up against the bytes saved below.
    Pattern(dest, 500);
    const std::vector<uint8_t> before = Bytes(dest);
    DDBLTFX fx = Fx();
    fx.dwFillColor = 0x1234;
    // Stands in for the other side of each copy, so that the bad rectangle is the only thing wrong
    // with the call.
    RECT good{0, 0, 4, 4};
    for (const BadRect& c : kBadRects) {
        RECT r = c.rect;
        EXPECT_HR(DDERR_INVALIDRECT, dest->Blt(&r, src, &good, 0, nullptr))
            << "Blt dest " << c.what;
        EXPECT_HR(DDERR_INVALIDRECT, dest->Blt(&good, src, &r, 0, nullptr)) << "Blt src " << c.what;
        EXPECT_HR(DDERR_INVALIDRECT, dest->Blt(&r, nullptr, nullptr, DDBLT_COLORFILL, &fx))
            << "fill " << c.what;
        EXPECT_HR(DDERR_INVALIDRECT, dest->BltFast(0, 0, src, &r, 0)) << "BltFast src " << c.what;
        DDSURFACEDESC2 desc{};
        desc.dwSize = sizeof desc;
        EXPECT_HR(DDERR_INVALIDRECT, dest->Lock(&r, &desc, 0, nullptr)) << "Lock " << c.what;
        EXPECT_EQ(Bytes(dest), before) << c.what;
    }
    RECT block{0, 0, 4, 4};
    // The block is 4 wide, so column 5 would end at 9. 0xFFFFFFFF plus 4 wraps round to 3 in
    // unsigned arithmetic, which would look as if it fitted, and 0x7FFFFFFF plus 4 overflows a
    // signed integer. Each must be refused before such a sum is trusted.
    for (DWORD x : {5u, 0u, 0xFFFFFFFFu, 0x7FFFFFFFu})
        for (DWORD y : {0u, 5u, 0xFFFFFFFFu}) {
            // The one pair in the grid where the block fits.
            if (x == 0 && y == 0)
                continue;
            EXPECT_HR(DDERR_INVALIDRECT, dest->BltFast(x, y, src, &block, 0)) << x << "," << y;
        }
    EXPECT_EQ(Bytes(dest), before);
    EXPECT_HR(DDERR_NOTLOCKED, dest->Unlock(nullptr)) << "no refused lock stayed";
}

TEST_F(BltTest, BlitOntoThePrimaryShowsIt) {
    Ref<IDirectDrawSurface7> primary(NewPrimary(dd->Get()));
    // Blits need equal formats, so the source is made in whatever format the primary took from the
    // mode.
    const DDPIXELFORMAT f = plat::ddraw::SurfacePixels(primary.Get())->format;
    IDirectDrawSurface7* src = Make(4, 4, f);
    Pattern(src, 9);
    const int before = plat::test::PresentCount();
    ASSERT_HR(DD_OK, primary->Blt(nullptr, src, nullptr, 0, nullptr)); // stretched to the screen
    ASSERT_HR(DD_OK, primary->BltFast(0, 0, src, nullptr, 0));
    // Each of the two blits onto the primary counts as one present.
    EXPECT_EQ(plat::test::PresentCount(), before + 2);
    // BltFast came last and laid the 4 by 4 source unscaled over the stretched picture, so screen
    // and source coordinates agree here.
    EXPECT_EQ(plat::test::Screen()->Get(3, 3), PixelAt(src, 3, 3));
}

// A whole copy onto the primary hands the memory over instead of copying it; the copy's source
// must still read as what it was, and each surface must change alone, whoever comes first.
TEST_F(BltTest, AfterAWholeCopyToThePrimaryEachSurfaceKeepsItsOwnPixels) {
    Ref<IDirectDrawSurface7> primary(NewPrimary(dd->Get()));
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    ASSERT_HR(DD_OK, primary->GetSurfaceDesc(&desc));
    const int width = static_cast<int>(desc.dwWidth), height = static_cast<int>(desc.dwHeight);
    // Refers to the primary's own buffer, so later comparisons see its current content. It must
    // not be read once the primary has been released.
    const plat::PixelBuffer& screen = *plat::test::Screen();
    // What a lock shows: every byte, as the caller of Lock reads them.
    const auto locked = [height](IDirectDrawSurface7* s) {
        DDSURFACEDESC2 d{};
        d.dwSize = sizeof d;
        EXPECT_HR(DD_OK, s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr));
        const auto* bytes = static_cast<const uint8_t*>(d.lpSurface);
        // Copies the bytes out before Unlock, because the pointer from Lock is good only while the
        // lock is held. Counting by lPitch takes in any padding at the row ends.
        std::vector<uint8_t> shown(bytes, bytes + static_cast<size_t>(d.lPitch) * height);
        EXPECT_HR(DD_OK, s->Unlock(nullptr));
        return shown;
    };
    DDBLTFX fx = Fx();
    enum class Next { LockSource, WriteSource, FillScreen, ReleaseScreen, CopyAgain };
    // ReleaseScreen has to come last: it drops the primary that all the other rounds copy onto.
    for (Next next : {Next::LockSource, Next::WriteSource, Next::FillScreen, Next::CopyAgain,
                      Next::ReleaseScreen}) {
        // Each round gets a new source, so nothing shared in an earlier round can affect it. Size
        // and format equal the primary's, which makes the blit below a whole, unscaled copy.
        IDirectDrawSurface7* back = Make(width, height, desc.ddpfPixelFormat);
        Pattern(back, 5);
        const std::vector<uint8_t> frame = Bytes(back);
        ASSERT_HR(DD_OK, primary->Blt(nullptr, back, nullptr, DDBLT_WAIT, nullptr));
        ASSERT_EQ(screen.bytes, frame);
        switch (next) {
        case Next::LockSource: {
            EXPECT_EQ(locked(back), frame);
            fx.dwFillColor = 0x1234;
            // After the source has been read through a lock, it is also changed by a fill, which
            // must reach the source alone.
            ASSERT_HR(DD_OK, back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx));
            EXPECT_EQ(screen.bytes, frame) << "the source's change stays off the screen";
            EXPECT_EQ(PixelAt(back, 7, 3), 0x1234u);
            break;
        }
        case Next::WriteSource: {
            // A writer outside DirectDraw, through a SurfaceWrite as every one writes.
            SetPixelAt(back, 7, 3, 0x1234);
            EXPECT_EQ(screen.bytes, frame) << "the source's change stays off the screen";
            std::vector<uint8_t> expected = frame;
            const size_t bytes = desc.ddpfPixelFormat.dwRGBBitCount / 8;
            // Byte offset of pixel (7, 3), which relies on back having the same pitch as the
            // primary. The loop below stores the value low byte first: 0x34, 0x12 at 16 bits, and
            // two zero bytes more at 32 bits.
            const size_t at = static_cast<size_t>(3 * desc.lPitch) + 7 * bytes;
            for (size_t i = 0; i < bytes; ++i)
                expected[at + i] = static_cast<uint8_t>(0x1234u >> (8 * i));
            EXPECT_EQ(Bytes(back), expected) << "the source keeps the rest of its pixels";
            break;
        }
        case Next::FillScreen:
            fx.dwFillColor = 0x4321;
            // The opposite direction: now the screen is written first, and the source has to keep
            // the old frame.
            ASSERT_HR(DD_OK, primary->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx));
            EXPECT_EQ(screen.Get(7, 3), 0x4321u);
            EXPECT_EQ(locked(back), frame) << "the screen's change stays off the source";
            break;
        case Next::CopyAgain: {
            // Repeats the copy while back may still share its memory with the screen, then
            // replaces the picture from another surface. Neither step may alter back.
            ASSERT_HR(DD_OK, primary->Blt(nullptr, back, nullptr, DDBLT_WAIT, nullptr));
            IDirectDrawSurface7* other = Make(width, height, desc.ddpfPixelFormat);
            Pattern(other, 900);
            ASSERT_HR(DD_OK, primary->Blt(nullptr, other, nullptr, DDBLT_WAIT, nullptr));
            EXPECT_EQ(screen.bytes, Bytes(other));
            EXPECT_EQ(Bytes(back), frame)
                << "a second copy onto the screen leaves the first's source";
            break;
        }
        case Next::ReleaseScreen:
            primary.Reset();
            EXPECT_EQ(Bytes(back), frame) << "the source outlives the screen";
            break;
        }
    }
}

TEST_F(BltTest, InjectedFailuresChangeNoPixel) {
    IDirectDrawSurface7* src = Make(4, 4);
    IDirectDrawSurface7* dest = Make(4, 4);
    Pattern(src, 1);
    // Each call arms one failure for the named method, and the two do not affect each other: the
    // first Blt and the first BltFast fail, and the next Blt works again.
    plat::test::FailCall("IDirectDrawSurface7::Blt");
    plat::test::FailCall("IDirectDrawSurface7::BltFast");
    EXPECT_TRUE(FAILED(dest->Blt(nullptr, src, nullptr, 0, nullptr)));
    EXPECT_TRUE(FAILED(dest->BltFast(0, 0, src, nullptr, 0)));
    EXPECT_EQ(PixelAt(dest, 2, 2), 0u);
    EXPECT_HR(DD_OK, dest->Blt(nullptr, src, nullptr, 0, nullptr)) << "only one call fails";
}

// Copies and fills of whole rows move whole blocks when the rows follow each other without a
// gap; rows with padding after them go one by one and leave the padding alone.
TEST_F(BltTest, WholeRowsCopyAndFillLikeSinglePixels) {
    struct Case {
        const char* name;
        int width, height;
        DDPIXELFORMAT format;
    };
    // Rows are rounded up to 4 bytes. 7 pixels of 16 bits use 14 of 16 bytes and 6 pixels of 8
    // bits use 6 of 8, so those two have gaps; 8 * 2 = 16 and 5 * 4 = 20 have none.
    const Case cases[] = {{"even 5-6-5 rows", 8, 6, plat::Format565()},
                          {"padded 5-6-5 rows", 7, 6, plat::Format565()},
                          {"8-bit rows", 6, 5, plat::Format8Palettized()},
                          {"32-bit rows", 5, 4, plat::Format32()}};
    for (const Case& c : cases) {
        IDirectDrawSurface7* src = Make(c.width, c.height, c.format);
        IDirectDrawSurface7* dest = Make(c.width, c.height, c.format);
        Pattern(src, 7, 3);
        // Full-width rows move down by one: with a height of 6, source rows 1 to 4 land in rows 2
        // to 5. Rows 0 and 1 must stay 0.
        RECT rows{0, 2, c.width, c.height};
        RECT from{0, 1, c.width, c.height - 1};
        ASSERT_HR(DD_OK, dest->Blt(&rows, src, &from, 0, nullptr));
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                EXPECT_EQ(PixelAt(dest, x, y), y >= 2 ? PixelAt(src, x, y - 1) : 0u)
                    << c.name << " copy at " << x << "," << y;

        DDBLTFX fx = Fx();
        fx.dwFillColor = 0x9A3C5E71;
        // Covers rows 0 to 2 and so overwrites row 2, which the copy has just filled. From row 3
        // on the copied pixels must still be there.
        RECT top{0, 0, c.width, 3};
        ASSERT_HR(DD_OK, dest->Blt(&top, nullptr, nullptr, DDBLT_COLORFILL, &fx));
        const uint32_t mask = plat::ddraw::PixelMask(c.format);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                EXPECT_EQ(PixelAt(dest, x, y),
                          y < 3 ? fx.dwFillColor & mask : PixelAt(src, x, y - 1))
                    << c.name << " fill at " << x << "," << y;
        // PixelAt reads pixels only, so the bytes between the end of the used part and the pitch
        // are read from the buffer itself. They are still 0 if neither the copy nor the fill ran
        // over the row's end.
        const plat::PixelBuffer& pixels = *plat::ddraw::SurfacePixels(dest);
        const size_t used = static_cast<size_t>(c.width) * plat::BytesPerPixel(c.format);
        for (int y = 0; y < c.height; ++y)
            for (size_t i = used; i < static_cast<size_t>(pixels.pitch); ++i)
                EXPECT_EQ(pixels.Row(y)[i], 0) << c.name << " padding of row " << y;
    }
}

} // namespace
