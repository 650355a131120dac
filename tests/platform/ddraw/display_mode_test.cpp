// Display modes and cooperative levels.
#include "tests/platform/ddraw/ddraw_fixture.h"

#include "platform/core/pixels.h"

namespace {

// These tests check which display mode a DirectDraw object reports and who may change it. Mode()
// reads the current mode back through GetDisplayMode, and the tests compare it before and after
// cooperative level changes, mode changes and injected failures. The simulated desktop is 1024 x
// 768 and comes from the shared test configuration, so a case that needs another depth sets it
// before creating its object. Exclusive access belongs to one object at a time and ends with its
// release, which is why the Ref scopes matter here.
class DisplayModeTest : public DDrawTest {
protected:
    DDSURFACEDESC2 Mode(IDirectDraw7* dd) {
        DDSURFACEDESC2 desc{};
        // GetDisplayMode rejects a record without the right dwSize; the other fields stay zero if
        // the call fails.
        desc.dwSize = sizeof desc;
        EXPECT_HR(DD_OK, dd->GetDisplayMode(&desc));
        return desc;
    }
};

struct DesktopCase {
    int bits;
    // Matters at 8 bits only: the 32-bit case sets it and still expects plain DDPF_RGB.
    bool palettized;
    // Chooses between the two 16-bit layouts: red is 0x7C00 when set and 0xF800 when not.
    bool rgb555;
    DWORD flags;
    DWORD red, green, blue;
    LONG pitch; // for a 1024 pixel wide desktop
};

TEST_F(DisplayModeTest, DesktopModeAndFormat) {
    const DesktopCase cases[] = {
        {8, true, false, DDPF_RGB | DDPF_PALETTEINDEXED8, 0, 0, 0, 1024},
        {8, false, false, DDPF_RGB, 0xE0, 0x1C, 0x03, 1024},
        {16, false, false, DDPF_RGB, 0xF800, 0x07E0, 0x001F, 2048},
        {16, false, true, DDPF_RGB, 0x7C00, 0x03E0, 0x001F, 2048},
        {32, true, false, DDPF_RGB, 0xFF0000, 0xFF00, 0xFF, 4096},
    };
    for (const DesktopCase& c : cases) {
        plat::test::Config().desktopBits = c.bits;
        plat::test::Config().desktopPalettized = c.palettized;
        plat::test::Config().rgb555 = c.rgb555;
        // Each case gets a new object, created after the configuration is changed and released at
        // the end of the iteration.
        Ref<IDirectDraw7> dd(NewDirectDraw());
        DDSURFACEDESC2 mode = Mode(dd.Get());
        SCOPED_TRACE(testing::Message()
                     << c.bits << " bits, palettized " << c.palettized << ", 5-5-5 " << c.rgb555);
        EXPECT_EQ(mode.dwWidth, 1024u);
        EXPECT_EQ(mode.dwHeight, 768u);
        // The pitch is in bytes, so 1024 pixels at 16 bits give 1024 * 2 = 2048.
        EXPECT_EQ(mode.lPitch, c.pitch);
        EXPECT_TRUE(mode.dwFlags & DDSD_PIXELFORMAT);
        EXPECT_EQ(mode.ddpfPixelFormat.dwRGBBitCount, static_cast<DWORD>(c.bits));
        EXPECT_EQ(mode.ddpfPixelFormat.dwFlags, c.flags);
        EXPECT_EQ(mode.ddpfPixelFormat.dwRBitMask, c.red);
        EXPECT_EQ(mode.ddpfPixelFormat.dwGBitMask, c.green);
        EXPECT_EQ(mode.ddpfPixelFormat.dwBBitMask, c.blue);
    }
}

TEST_F(DisplayModeTest, GetDisplayModeChecksTheRecordSize) {
    Ref<IDirectDraw7> dd(NewDirectDraw());
    DDSURFACEDESC2 desc{};
    // Any size other than that of DDSURFACEDESC2 has to be refused, even though the record itself
    // is large enough.
    desc.dwSize = 108;
    EXPECT_HR(DDERR_INVALIDPARAMS, dd->GetDisplayMode(&desc));
    EXPECT_HR(DDERR_INVALIDPARAMS, dd->GetDisplayMode(nullptr));
}

TEST_F(DisplayModeTest, CooperativeLevels) {
    HWND hwnd = NewWindow();
    HWND stale = NewWindow();
    // Leaves a handle that is not null but no longer names a window, which must be refused even
    // for DDSCL_NORMAL.
    DestroyWindow(stale);
    // Full-screen and exclusive are valid only as a pair and need a live window. DDSCL_NORMAL
    // works without a window but cannot be combined with the pair or with DDSCL_ALLOWMODEX.
    struct Case {
        DWORD flags;
        HWND window;
        HRESULT expected;
    } cases[] = {
        {DDSCL_NORMAL, nullptr, DD_OK},
        {DDSCL_NORMAL, hwnd, DD_OK},
        {DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE, hwnd, DD_OK},
        {DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE | DDSCL_ALLOWMODEX, hwnd, DD_OK},
        {DDSCL_FULLSCREEN, hwnd, DDERR_INVALIDPARAMS},
        {DDSCL_EXCLUSIVE, hwnd, DDERR_INVALIDPARAMS},
        {DDSCL_NORMAL | DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN, hwnd, DDERR_INVALIDPARAMS},
        {DDSCL_NORMAL | DDSCL_ALLOWMODEX, hwnd, DDERR_INVALIDPARAMS},
        {0, hwnd, DDERR_INVALIDPARAMS},
        {DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE, nullptr, DDERR_INVALIDPARAMS},
        {DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE, stale, DDERR_INVALIDPARAMS},
        {DDSCL_NORMAL, stale, DDERR_INVALIDPARAMS},
    };
    for (const Case& c : cases) {
        // A new object per case starts without a level. Its release at the end of the iteration
        // also gives up exclusive access, which would otherwise make the next exclusive case fail
        // with DDERR_EXCLUSIVEMODEALREADYSET.
        Ref<IDirectDraw7> dd(NewDirectDraw());
        EXPECT_HR(c.expected, dd->SetCooperativeLevel(c.window, c.flags))
            << "flags 0x" << std::hex << c.flags;
    }
}

TEST_F(DisplayModeTest, OnlyOneObjectHoldsExclusiveAccess) {
    HWND hwnd = NewWindow();
    Ref<IDirectDraw7> first(NewDirectDraw());
    Ref<IDirectDraw7> second(NewDirectDraw());
    ASSERT_HR(DD_OK, first->SetCooperativeLevel(hwnd, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE));
    EXPECT_HR(DDERR_EXCLUSIVEMODEALREADYSET,
              second->SetCooperativeLevel(hwnd, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE));
    // The refused request left the second object without exclusive access, so it cannot change the
    // mode either.
    EXPECT_HR(DDERR_NOEXCLUSIVEMODE, second->SetDisplayMode(640, 480, 16, 0, 0));
    first.Reset(); // releasing the holder gives access up
    EXPECT_HR(DD_OK, second->SetCooperativeLevel(hwnd, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE));
}

TEST_F(DisplayModeTest, FullScreenModePlacesTheWindowOverTheScreen) {
    HWND hwnd = NewWindow(40, 30, 320, 200);
    Ref<IDirectDraw7> dd(NewDirectDraw());
    ASSERT_HR(DD_OK, dd->SetCooperativeLevel(hwnd, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE));
    // Drops the messages from creating the window and entering full-screen mode, so that the
    // search below sees only those caused by SetDisplayMode.
    Messages().clear();
    ASSERT_HR(DD_OK, dd->SetDisplayMode(640, 480, 16, 0, 0));

    DDSURFACEDESC2 mode = Mode(dd.Get());
    EXPECT_EQ(mode.dwWidth, 640u);
    EXPECT_EQ(mode.dwHeight, 480u);
    // 640 pixels of 2 bytes each.
    EXPECT_EQ(mode.lPitch, 1280);
    EXPECT_EQ(mode.ddpfPixelFormat.dwRBitMask, 0xF800u);
    // The system metrics have to follow the mode, as code that sizes itself by them would
    // otherwise still see the desktop.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 480);

    RECT window{}, client{};
    ASSERT_TRUE(GetWindowRect(hwnd, &window));
    ASSERT_TRUE(GetClientRect(hwnd, &client));
    EXPECT_EQ(window.left, 0);
    EXPECT_EQ(window.top, 0);
    EXPECT_EQ(client.right, 640);
    EXPECT_EQ(client.bottom, 480);
    bool moved = false, sized = false;
    // Other messages may arrive in between, so the loop looks for a match anywhere in the list and
    // does not depend on order. WM_MOVE packs x and y into lParam, WM_SIZE the client width and
    // height, low word first.
    for (const WindowMessage& m : Messages()) {
        moved |= m.message == WM_MOVE && m.lParam == MAKELPARAM(0, 0);
        sized |= m.message == WM_SIZE && m.lParam == MAKELPARAM(640, 480);
    }
    EXPECT_TRUE(moved) << "WM_MOVE to (0, 0)";
    EXPECT_TRUE(sized) << "WM_SIZE of 640 x 480";

    // One injected failure covers one call: the first restore fails and the second, with no
    // further setup, must succeed.
    plat::test::FailCall("IDirectDraw7::RestoreDisplayMode");
    EXPECT_TRUE(FAILED(dd->RestoreDisplayMode()));
    EXPECT_EQ(Mode(dd.Get()).dwWidth, 640u) << "a failed restore keeps the mode";
    ASSERT_HR(DD_OK, dd->RestoreDisplayMode());
    mode = Mode(dd.Get());
    EXPECT_EQ(mode.dwWidth, 1024u);
    // The depth must come back along with the size: 16 bits in the mode set above, 32 on the
    // desktop.
    EXPECT_EQ(mode.ddpfPixelFormat.dwRGBBitCount, 32u);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
}

TEST_F(DisplayModeTest, LeavingExclusiveModeRestoresTheDesktop) {
    HWND hwnd = NewWindow();
    Ref<IDirectDraw7> dd(NewDirectDraw());
    ASSERT_HR(DD_OK, dd->SetCooperativeLevel(hwnd, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE));
    ASSERT_HR(DD_OK, dd->SetDisplayMode(320, 240, 8, 0, 0));
    EXPECT_TRUE(Mode(dd.Get()).ddpfPixelFormat.dwFlags & DDPF_PALETTEINDEXED8);
    // Going back to the normal level must undo the mode change by itself; RestoreDisplayMode is
    // not called here.
    ASSERT_HR(DD_OK, dd->SetCooperativeLevel(hwnd, DDSCL_NORMAL));
    EXPECT_EQ(Mode(dd.Get()).dwWidth, 1024u);
}

TEST_F(DisplayModeTest, SetDisplayModeNeedsExclusiveAccessAndASensibleMode) {
    HWND hwnd = NewWindow();
    Ref<IDirectDraw7> dd(NewDirectDraw());
    ASSERT_HR(DD_OK, dd->SetCooperativeLevel(hwnd, DDSCL_NORMAL));
    EXPECT_HR(DDERR_NOEXCLUSIVEMODE, dd->SetDisplayMode(640, 480, 16, 0, 0));
    // Exclusive access is needed from here on, or the calls below would be refused for lack of it
    // and the mode values would go untested.
    ASSERT_HR(DD_OK, dd->SetCooperativeLevel(hwnd, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE));
    struct Case {
        // Each row spoils one value of a mode that is otherwise accepted: a zero or too large
        // size, an unsupported depth, or a flag. 0xFFFFFFFF would pass an upper limit check made
        // on a signed value, where it is -1.
        DWORD width, height, bits, flags;
    } bad[] = {{0, 480, 16, 0},   {640, 0, 16, 0},   {4097, 480, 16, 0},      {640, 480, 24, 0},
               {640, 480, 15, 0}, {640, 480, 16, 2}, {0xFFFFFFFF, 480, 16, 0}};
    for (const Case& c : bad)
        EXPECT_HR(DDERR_INVALIDMODE, dd->SetDisplayMode(c.width, c.height, c.bits, 0, c.flags))
            << c.width << " x " << c.height << " x " << c.bits << " flags " << c.flags;
    EXPECT_EQ(Mode(dd.Get()).dwWidth, 1024u) << "no bad mode took effect";
    plat::test::FailCall("IDirectDraw7::SetDisplayMode");
    // The mode is a valid one, so the error can only come from the injected failure.
    EXPECT_TRUE(FAILED(dd->SetDisplayMode(640, 480, 16, 0, 0)));
    EXPECT_EQ(Mode(dd.Get()).dwWidth, 1024u);
}

} // namespace
