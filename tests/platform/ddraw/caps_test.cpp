// Driver and emulation capabilities.
#include "tests/platform/ddraw/ddraw_fixture.h"

namespace {

using CapsTest = DDrawTest;

// Compares what GetCaps reports with the test configuration and with the surfaces alive at that
// moment. The first argument receives the driver's record and the second the emulation's, which
// has no video memory of its own. Callers fill in dwSize before the call, because a record of the
// wrong size is refused.
TEST_F(CapsTest, DriverCapsComeFromTheDriverConfiguration) {
    plat::DriverConfig& driver = plat::test::Config().drivers[0];
    driver.caps = DDCAPS_BLT | DDCAPS_COLORKEY;
    driver.surfaceCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY;
    plat::test::Config().videoMemory = 1u << 20;
    Ref<IDirectDraw7> dd(NewDirectDraw());
    DDCAPS caps{}, emulation{};
    caps.dwSize = emulation.dwSize = sizeof(DDCAPS);
    ASSERT_HR(DD_OK, dd->GetCaps(&caps, &emulation));
    EXPECT_EQ(caps.dwSize, sizeof(DDCAPS));
    EXPECT_EQ(caps.dwCaps, driver.caps);
    EXPECT_EQ(caps.ddsCaps.dwCaps, driver.surfaceCaps);
    EXPECT_EQ(caps.dwVidMemTotal, 1u << 20);
    EXPECT_EQ(caps.dwVidMemFree, 1u << 20);
    EXPECT_EQ(emulation.dwSize, sizeof(DDCAPS));
    EXPECT_TRUE(emulation.dwCaps & DDCAPS_BLT);
    EXPECT_TRUE(emulation.ddsCaps.dwCaps & DDSCAPS_SYSTEMMEMORY);
    EXPECT_EQ(emulation.dwVidMemTotal, 0u);
}

TEST_F(CapsTest, FreeVideoMemoryFollowsTheSurfaces) {
    Ref<IDirectDraw7> dd(NewDirectDraw());
    DDCAPS caps{};
    caps.dwSize = sizeof caps;
    ASSERT_HR(DD_OK, dd->GetCaps(&caps, nullptr));
    const DWORD before = caps.dwVidMemFree;
    Ref<IDirectDrawSurface7> surface(NewSurface(dd.Get(), 64, 32, DDSCAPS_VIDEOMEMORY));
    ASSERT_HR(DD_OK, dd->GetCaps(&caps, nullptr));
    // 64 pixels of 2 bytes in 32 rows make 4096 bytes; a row of 128 bytes needs no padding.
    EXPECT_EQ(caps.dwVidMemFree, before - 64 * 2 * 32);
    surface.Reset();
    ASSERT_HR(DD_OK, dd->GetCaps(&caps, nullptr));
    // The whole amount has to come back with the surface's last reference, not just part of it.
    EXPECT_EQ(caps.dwVidMemFree, before);
}

TEST_F(CapsTest, RecordSizesAreChecked) {
    Ref<IDirectDraw7> dd(NewDirectDraw());
    DDCAPS good{}, bad{};
    good.dwSize = sizeof good;
    bad.dwSize = sizeof bad - 4;
    // One bad record is enough to refuse the call, whichever of the two places it is in, and
    // asking for neither record is refused as well.
    EXPECT_HR(DDERR_INVALIDPARAMS, dd->GetCaps(&bad, &good));
    EXPECT_HR(DDERR_INVALIDPARAMS, dd->GetCaps(&good, &bad));
    EXPECT_HR(DDERR_INVALIDPARAMS, dd->GetCaps(nullptr, nullptr));
    plat::test::FailCall("IDirectDraw7::GetCaps");
    EXPECT_TRUE(FAILED(dd->GetCaps(&good, nullptr)));
}

} // namespace
