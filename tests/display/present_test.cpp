// Present: the final blit into the client rectangle, offsets through the flip buffer, the
// stretch to a larger client area, and the redraw after a mode change.
#include "tests/display/display_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace display_test;

namespace {

// Never 0, so that black bands stand out.
uint32_t Picture(int x, int y) {
    // The sum wraps at 0xFFFF before 1 is added, so values run from 1 to 0xFFFF and fit a 16-bit
    // pixel. The last pixel, (639, 479), gives 4473 + 62749 = 67222, which wraps to 1687 and
    // yields 1688.
    return static_cast<uint32_t>((x * 7 + y * 131) % 0xFFFF + 1);
}

struct Offset {
    int dx;
    int dy;
};

// GoogleTest finds this by argument-dependent lookup, so a failing case is printed as (5, -3)
// rather than as raw bytes.
void PrintTo(const Offset& o, std::ostream* out) {
    *out << "(" << o.dx << ", " << o.dy << ")";
}

class PresentOffsetTest : public DisplayTest, public ::testing::WithParamInterface<Offset> {};

// Compares the whole screen with a picture computed from the offset alone. A negative offset does
// not skip source columns: with dx = -10 the screen still starts with Picture(0, 0), and the ten
// columns at the right are black.
TEST_P(PresentOffsetTest, ShiftsThePictureAndBlanksTheRest) {
    const auto [dx, dy] = GetParam();
    ASSERT_EQ(CreateDisplay(), 1);
    ASSERT_EQ(display->m_windowRect.right, 640);
    Paint(BackSurface(), Picture);

    ASSERT_EQ(display->Present(dx, dy), 1);

    const plat::PixelBuffer* screen = plat::test::Screen();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->width, 640);
    ASSERT_EQ(screen->height, 480);
    // The block copied from the back buffer's top-left corner lands at (max(dx,0), max(dy,0)).
    const int left = std::max(dx, 0), top = std::max(dy, 0);
    // An offset as large as the screen leaves nothing to copy. With dx = 640 the width is 0 and
    // with dx = -100000 it is -99360; in both cases no x satisfies the test for a copied pixel, so
    // the whole screen is expected to be black.
    const int width = 640 - std::abs(dx), height = 480 - std::abs(dy);
    int wrong = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const bool copied = x >= left && x < left + width && y >= top && y < top + height;
            const uint32_t expected = copied ? Picture(x - left, y - top) : 0;
            // The counter rises only on a mismatch, since the right-hand side runs only then. The
            // first five are described and the rest just counted, which keeps a wholly wrong
            // screen from printing 307200 messages.
            if (screen->Get(x, y) != expected && wrong++ < 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << "): expected " << expected
                              << ", got " << screen->Get(x, y);
        }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Offsets, PresentOffsetTest,
                         ::testing::Values(Offset{0, 0}, Offset{10, 0}, Offset{-10, 0},
                                           Offset{0, -10}, Offset{0, 10}, Offset{5, -3},
                                           Offset{640, 0}, Offset{0, -480}, Offset{-100000, 7}));

TEST_F(DisplayTest, FinalBlitUsesTheEffectsRecordWithoutWaiting) {
    ASSERT_EQ(CreateDisplay(), 1);
    // Tracing starts once the display exists, so the single Blt expected below can only come from
    // Present.
    plat::test::StartTrace();
    ASSERT_EQ(display->Present(0, 0), 1);
    const auto blts = TracedArgs("IDirectDrawSurface7::Blt");
    ASSERT_EQ(blts.size(), 1u);
    EXPECT_EQ(TraceArg(blts[0], "dest"), "(0,0,640,480)");
    EXPECT_EQ(TraceArg(blts[0], "srcRect"), "(0,0,640,480)");
    // 0x800 is DDBLT_DDFX on its own: the effects record is used, and DDBLT_WAIT is absent.
    EXPECT_EQ(TraceArg(blts[0], "flags"), "0x800");
    EXPECT_EQ(display->m_bltFx.dwDDFX, static_cast<DWORD>(DDBLTFX_NOTEARING));
}

TEST_F(DisplayTest, FailedFinalBlitIsReported) {
    ASSERT_EQ(CreateDisplay(), 1);
    plat::test::FailCall("IDirectDrawSurface7::Blt");
    EXPECT_EQ(display->Present(0, 0), 0);
}

TEST_F(DisplayTest, PictureIsStretchedToALargerClientArea) {
    plat::test::Config().desktopBits = 16;
    ASSERT_EQ(CreateDisplay(800, 600, 16, 0), 1); // windowed, 640 x 480 back buffer
    const RECT client = display->m_windowRect;
    ASSERT_EQ(client.right - client.left, 800);
    ASSERT_EQ(client.bottom - client.top, 600);
    // The two halves meet at source column 320. Stretching 640 columns to 800 scales by 1.25,
    // which puts the edge at 320 * 1.25 = 400 in the client area.
    Paint(BackSurface(), [](int x, int) { return x < 320 ? 0xF800u : 0x001Fu; });

    ASSERT_EQ(display->Present(0, 0), 1);

    const plat::PixelBuffer* screen = plat::test::Screen();
    ASSERT_NE(screen, nullptr);
    for (int y = client.top; y < client.bottom; y += 37)
        for (int x = client.left; x < client.right; ++x) {
            const uint32_t expected = x - client.left < 400 ? 0xF800u : 0x001Fu;
            ASSERT_EQ(screen->Get(x, y), expected) << "(" << x << ", " << y << ")";
        }
    // The loop samples rows 0, 37 and so on up to 592, so the bottom row, 599, needs a check of
    // its own.
    EXPECT_EQ(screen->Get(client.right - 1, client.bottom - 1), 0x001Fu);
    // The desktop around the client area stays as it was.
    ASSERT_TRUE(screen->Contains(client.right, client.bottom));
    // The right and bottom edges of a RECT are exclusive, so these are the first pixels outside
    // the client area.
    EXPECT_EQ(screen->Get(client.right, client.top), 0u);
    EXPECT_EQ(screen->Get(client.left, client.bottom), 0u);
}

// Only a shifted picture goes through the flip buffer. Without a surface there, Present(10, 0)
// fails while Present(0, 0) still succeeds.
TEST_F(DisplayTest, OffsetsNeedAFlipBufferSurface) {
    ASSERT_EQ(CreateDisplay(), 1);
    delete display->m_flipBuffer;
    display->m_flipBuffer = new qelSprite; // the way the Direct3D device keeps it
    EXPECT_EQ(display->Present(10, 0), 0);
    EXPECT_EQ(display->Present(0, 0), 1);
}

// The toggle leaves m_redrawAll set. The first Present wipes the painted picture and resets the
// flag; the second must leave the new picture alone.
TEST_F(DisplayTest, RedrawAfterToggleClearsTheBackBufferOnce) {
    plat::test::Config().desktopBits = 16;
    ASSERT_EQ(CreateDisplay(), 1);
    ASSERT_EQ(display->ToggleFullscreen(), 1);
    Paint(BackSurface(), Picture);

    ASSERT_EQ(display->Present(0, 0), 1);
    EXPECT_EQ(display->m_redrawAll, 0);
    EXPECT_EQ(PixelAt(BackSurface(), 0, 0), 0u);
    EXPECT_EQ(PixelAt(BackSurface(), 639, 479), 0u);

    Paint(BackSurface(), Picture);
    ASSERT_EQ(display->Present(0, 0), 1);
    EXPECT_EQ(PixelAt(BackSurface(), 639, 479), Picture(639, 479));
}

} // namespace
