// Colour matching through GDI, the clear colour, and the palette of 8-bit displays.
#include "tests/display/display_fixture.h"

#include <gtest/gtest.h>

using namespace display_test;

namespace {

// Each row pairs a colour with the pixel expected in the two 16-bit layouts, 5-6-5 and 5-5-5. The
// matching tests ask the display for the pixel and then check that the surface is unchanged; the
// later ones make single calls fail, or change the mode, to see which colour, pixel and fill value
// remain.
struct MatchCase {
    COLORREF color;
    DWORD pixel565;
    DWORD pixel555;
};

// The channels are bytes, so without the casts they would print as characters.
void PrintTo(const MatchCase& c, std::ostream* out) {
    *out << "RGB(" << int(GetRValue(c.color)) << ", " << int(GetGValue(c.color)) << ", "
         << int(GetBValue(c.color)) << ")";
}

// RGB(8, 4, 8) holds the smallest steps. In 5-6-5 they give 0x0800 + 0x0020 + 1 = 0x0821; in 5-5-5
// green has one bit less, so 4 drops to 0, leaving 0x0400 + 1 = 0x0401.
const MatchCase kMatchCases[] = {
    {RGB(255, 0, 0), 0xF800, 0x7C00}, {RGB(0, 255, 0), 0x07E0, 0x03E0},
    {RGB(0, 0, 255), 0x001F, 0x001F}, {RGB(255, 255, 255), 0xFFFF, 0x7FFF},
    {RGB(8, 4, 8), 0x0821, 0x0401},   {RGB(0, 0, 0), 0x0000, 0x0000},
};

// Combined with the flag for the 5-5-5 layout, the six colours make twelve tests.
class ColorMatchTest : public DisplayTest,
                       public ::testing::WithParamInterface<std::tuple<MatchCase, bool>> {};

TEST_P(ColorMatchTest, GivesTheSurfacePixelAndRestoresTheProbe) {
    const auto& [c, rgb555] = GetParam();
    // The layout must be chosen before the display creates its surfaces.
    plat::test::Config().rgb555 = rgb555;
    ASSERT_EQ(CreateDisplay(), 1);
    SetPixelAt(BackSurface(), 0, 0, 0x1234);
    // The neighbour catches access that is too wide: a 32-bit read at the first pixel would bring
    // 0x4321 into the upper half, and a 32-bit write would damage it.
    SetPixelAt(BackSurface(), 1, 0, 0x4321);

    const DWORD pixel = display->ColorMatch(BackSurface(), c.color);

    EXPECT_EQ(pixel, rgb555 ? c.pixel555 : c.pixel565);
    EXPECT_LT(pixel, 0x10000u);
    EXPECT_EQ(PixelAt(BackSurface(), 0, 0), 0x1234u);
    EXPECT_EQ(PixelAt(BackSurface(), 1, 0), 0x4321u);
}

INSTANTIATE_TEST_SUITE_P(Colors, ColorMatchTest,
                         ::testing::Combine(::testing::ValuesIn(kMatchCases), ::testing::Bool()));

TEST_F(DisplayTest, ColorMatchOfNoColourTouchesNothing) {
    ASSERT_EQ(CreateDisplay(), 1);
    plat::test::StartTrace();
    // The invalid colour comes straight back, before any traced call is made.
    EXPECT_EQ(display->ColorMatch(BackSurface(), CLR_INVALID), CLR_INVALID);
    EXPECT_TRUE(plat::test::TakeTrace().empty());
}

TEST_F(DisplayTest, ColorMatchOnABusySurfaceGivesNoColour) {
    ASSERT_EQ(CreateDisplay(), 1);
    SetPixelAt(BackSurface(), 0, 0, 0x1234);
    plat::test::StartTrace();
    plat::test::FailCall("IDirectDrawSurface7::Lock");
    EXPECT_EQ(display->ColorMatch(BackSurface(), RGB(255, 0, 0)), CLR_INVALID);
    const auto locks = TracedArgs("IDirectDrawSurface7::Lock");
    // One lock means no retry: a busy surface gives up at once instead of holding up the caller.
    ASSERT_EQ(locks.size(), 1u);
    EXPECT_EQ(TraceArg(locks[0], "flags"), "0x0"); // no waiting
    // The probe pixel is put back even though its value could not be read through the lock.
    EXPECT_EQ(PixelAt(BackSurface(), 0, 0), 0x1234u);
}

TEST_F(DisplayTest, ColorMatchWithoutADeviceContextReadsThePixelAsItIs) {
    ASSERT_EQ(CreateDisplay(), 1);
    SetPixelAt(BackSurface(), 0, 0, 0x1234);
    plat::test::FailCall("IDirectDrawSurface7::GetDC");
    // With no DC nothing is painted, so the result is the pixel already there. A caller cannot
    // tell this from a real match.
    EXPECT_EQ(display->ColorMatch(BackSurface(), RGB(255, 0, 0)), 0x1234u);
}

TEST_F(DisplayTest, ColorMatchOnA32BitSurfaceKeepsAllBits) {
    ASSERT_EQ(CreateDisplay(640, 480, 32, 0), 1); // windowed on the 32-bit desktop
    // The pixel has red on top, the reverse of COLORREF's byte order, and is not cut to 16 bits.
    EXPECT_EQ(display->ColorMatch(BackSurface(), RGB(0x12, 0x34, 0x56)), 0x123456u);
}

TEST_F(DisplayTest, ClearColourBecomesTheFillPixel) {
    ASSERT_EQ(CreateDisplay(), 1);
    display->SetClearColor(RGB(0, 0, 255));
    EXPECT_EQ(display->m_clearColor, RGB(0, 0, 255));
    EXPECT_EQ(display->m_clearPixel, 0x001Fu);
    EXPECT_EQ(display->m_bltFx.dwFillColor, 0x001Fu);
    // A raw pixel goes into the fill value without any colour matching.
    display->SetClearPixel(7);
    EXPECT_EQ(display->m_bltFx.dwFillColor, 7u);
}

TEST_F(DisplayTest, ModeChangeMatchesTheStoredColourAgain) {
    plat::test::Config().desktopBits = 16;
    ASSERT_EQ(CreateDisplay(), 1);
    display->SetClearColor(RGB(255, 0, 0));
    // Spoils the pixel but leaves the stored colour red, so 0xF800 after the toggle can only come
    // from a new match.
    display->SetClearPixel(0);
    ASSERT_EQ(display->ToggleFullscreen(), 1);
    EXPECT_EQ(display->m_clearPixel, 0xF800u);
    EXPECT_EQ(display->m_bltFx.dwFillColor, 0xF800u);
}

TEST_F(DisplayTest, EightBitDisplayAttachesTheSystemPaletteAndKeepsTheClearPixel) {
    plat::test::Config().desktopBits = 8;
    PALETTEENTRY* system = plat::test::Config().systemPalette;
    // Changed before the display is created, so that the palette it builds has an entry to
    // recognise.
    system[7] = {1, 2, 3, 0};
    plat::test::StartTrace();
    ASSERT_EQ(CreateDisplay(640, 480, 8, 0), 1);
    ASSERT_EQ(display->m_coopFlags, 8u);
    display->SetClearPixel(7);

    // Drops the calls made by creation, so the single CreatePalette counted below belongs to the
    // toggle.
    plat::test::TakeTrace();
    ASSERT_EQ(display->ToggleFullscreen(), 1);
    const auto palettes = TracedArgs("IDirectDraw7::CreatePalette");
    ASSERT_EQ(palettes.size(), 1u);
    // The value is DDPCAPS_8BIT alone.
    EXPECT_EQ(TraceArg(palettes[0], "flags"), "0x4");
    EXPECT_NE(display->m_palette, nullptr);
    // No clear colour was set here, so the pixel chosen directly must outlive the toggle.
    EXPECT_EQ(display->m_clearPixel, 7u);
    EXPECT_EQ(display->m_bltFx.dwFillColor, 7u);
    const PALETTEENTRY* shown = plat::test::ScreenPalette();
    ASSERT_NE(shown, nullptr);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(shown[i].peRed, system[i].peRed) << i;
        EXPECT_EQ(shown[i].peGreen, system[i].peGreen) << i;
        EXPECT_EQ(shown[i].peBlue, system[i].peBlue) << i;
    }
}

} // namespace
