// Palettes: creation, entries, attachment to 8-bit surfaces and the screen's colours.
#include "tests/platform/ddraw/ddraw_fixture.h"

#include "platform/core/pixels.h"

namespace {

// Creates 256-entry palettes, reads and changes their entries, and attaches them to surfaces. An
// attached palette is shared: the surface holds a reference, and later changes to the palette of
// the primary reach the screen without a pixel being written. The tests build their input with a
// ramp whose entries can be told apart by index.
class PaletteTest : public DDrawTest {
protected:
    // Red rises from offset and wraps at 256, green falls and blue rises at half speed. With
    // offset 3, entry 0 is {3, 255, 0} and entry 253 has red 0.
    static void Ramp(PALETTEENTRY (&entries)[256], int offset) {
        for (int i = 0; i < 256; ++i)
            entries[i] = {static_cast<BYTE>(i + offset), static_cast<BYTE>(255 - i),
                          static_cast<BYTE>(i / 2), 0};
    }
};

TEST_F(PaletteTest, EntriesRoundTrip) {
    Ref<IDirectDraw7> dd(NewDirectDraw());
    PALETTEENTRY entries[256];
    Ramp(entries, 0);
    Ref<IDirectDrawPalette> palette;
    ASSERT_HR(DD_OK,
              dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, palette.Out(), nullptr));
    PALETTEENTRY got[4]{};
    ASSERT_HR(DD_OK, palette->GetEntries(0, 10, 4, got));
    EXPECT_EQ(got[0].peRed, 10);
    // The read starts at entry 10, so got[3] is entry 13.
    EXPECT_EQ(got[3].peGreen, 255 - 13);
    PALETTEENTRY set[2] = {{1, 2, 3, 0}, {4, 5, 6, 0}};
    // Entries 254 and 255 are the last valid pair, as 254 + 2 is exactly 256. Starting at 255
    // would need an entry 256 and is refused.
    ASSERT_HR(DD_OK, palette->SetEntries(0, 254, 2, set));
    ASSERT_HR(DD_OK, palette->GetEntries(0, 254, 2, got));
    EXPECT_EQ(got[1].peBlue, 6);
    EXPECT_HR(DDERR_INVALIDPARAMS, palette->GetEntries(0, 255, 2, got));
    // In 32 bits 0xFFFFFFFF + 2 wraps to 1, so a check on the plain sum would let this range
    // through.
    EXPECT_HR(DDERR_INVALIDPARAMS, palette->SetEntries(0, 0xFFFFFFFF, 2, set));
    EXPECT_HR(DDERR_INVALIDPARAMS, palette->GetEntries(0, 0, 1, nullptr));
}

TEST_F(PaletteTest, CreationNeedsWholeEightBitPalettes) {
    Ref<IDirectDraw7> dd(NewDirectDraw());
    PALETTEENTRY entries[256]{};
    Ref<IDirectDrawPalette> palette;
    EXPECT_HR(DDERR_INVALIDPARAMS, dd->CreatePalette(0, entries, palette.Out(), nullptr));
    EXPECT_HR(DDERR_INVALIDPARAMS,
              dd->CreatePalette(DDPCAPS_8BIT, nullptr, palette.Out(), nullptr));
    // The last argument asks for COM aggregation, which is refused. None of the failed calls may
    // leave a palette behind.
    EXPECT_HR(DDERR_INVALIDPARAMS,
              dd->CreatePalette(DDPCAPS_8BIT, entries, palette.Out(), dd.Get()));
    EXPECT_FALSE(palette);
}

TEST_F(PaletteTest, AttachesToEightBitSurfacesOnly) {
    Ref<IDirectDraw7> dd(NewDirectDraw());
    PALETTEENTRY entries[256]{};
    Ref<IDirectDrawPalette> palette;
    ASSERT_HR(DD_OK, dd->CreatePalette(DDPCAPS_8BIT, entries, palette.Out(), nullptr));
    Ref<IDirectDrawSurface7> rgb(NewSurface(dd.Get(), 4, 4));
    EXPECT_HR(DDERR_NOTPALETTIZED, rgb->SetPalette(palette.Get()));
    Ref<IDirectDrawSurface7> indexed(
        NewSurface(dd.Get(), 4, 4, DDSCAPS_SYSTEMMEMORY, plat::Format8Palettized()));
    Ref<IDirectDrawPalette> got;
    EXPECT_HR(DDERR_NOPALETTEATTACHED, indexed->GetPalette(got.Out()));
    ASSERT_HR(DD_OK, indexed->SetPalette(palette.Get()));
    ASSERT_HR(DD_OK, indexed->GetPalette(got.Out()));
    EXPECT_EQ(got.Get(), palette.Get());
    // Both references of the test are dropped, leaving only the surface's. The four live objects
    // are the DirectDraw object, two surfaces and the palette; releasing indexed removes two of
    // them.
    got.Reset();
    palette.Reset();
    EXPECT_EQ(plat::test::LiveComObjects(), 4) << "the surface keeps its palette alive";
    indexed.Reset();
    EXPECT_EQ(plat::test::LiveComObjects(), 2);
}

TEST_F(PaletteTest, ScreenShowsThePrimarysPalette) {
    // Set before the primary is created, so that it takes the 8-bit desktop format and accepts a
    // palette.
    plat::test::Config().desktopBits = 8;
    Ref<IDirectDraw7> dd(NewDirectDraw());
    Ref<IDirectDrawSurface7> primary(NewPrimary(dd.Get()));
    EXPECT_EQ(plat::test::ScreenPalette(), plat::test::Config().systemPalette)
        << "without a palette the system's colours";
    PALETTEENTRY entries[256];
    Ramp(entries, 3);
    Ref<IDirectDrawPalette> palette;
    ASSERT_HR(DD_OK, dd->CreatePalette(DDPCAPS_8BIT, entries, palette.Out(), nullptr));
    ASSERT_HR(DD_OK, primary->SetPalette(palette.Get()));
    ASSERT_NE(plat::test::ScreenPalette(), nullptr);
    EXPECT_EQ(plat::test::ScreenPalette()[0].peRed, 3);
    // Read after SetPalette, so that only the present caused by SetEntries is counted.
    const int before = plat::test::PresentCount();
    PALETTEENTRY red{255, 0, 0, 0};
    ASSERT_HR(DD_OK, palette->SetEntries(0, 0, 1, &red));
    EXPECT_EQ(plat::test::PresentCount(), before + 1) << "a palette change shows the screen again";
    EXPECT_EQ(plat::test::ScreenPalette()[0].peRed, 255);
}

} // namespace
