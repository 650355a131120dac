// Creation of the display: the cooperative-level rules, the full-screen toggle, a second
// Create, calls before Create, and the failures of every step.
#include "tests/display/display_fixture.h"

#include <gtest/gtest.h>

using namespace display_test;

namespace {

// Each row describes a desktop and a request, with the cooperative flags and the windowed
// permission that must follow. The tests after it create a display, toggle it, create it again and
// make single steps fail, checking flags, window style, traced calls and live-object counts. State
// builds up in order: the configuration is set first, then Create runs, and only then do toggles
// have something to act on.
struct CoopCase {
    const char* name;
    int desktopBits;
    bool desktopPalettized;
    int bits;
    int forceFullScreen;
    // Only the mode's width varies; the other sizes passed to CreateDisplay are fixed at 320 and
    // 240.
    int modeWidth;
    DWORD flags;         // expected m_coopFlags
    int windowedAllowed; // expected m_windowedAllowed
};

// Shows the case's name in failure messages in place of its raw bytes.
void PrintTo(const CoopCase& c, std::ostream* out) {
    *out << c.name;
}

// The flags are 8 for DDSCL_NORMAL, 17 for full screen plus exclusive, and 81 for those with
// DDSCL_ALLOWMODEX added. A window is allowed when the desktop's depth equals the requested one
// and, at 8 bits, the desktop is palettized; forcing full screen does not withdraw that
// permission. Mode X is added for exclusive modes up to 320 wide: 320 gives 81 and 321 gives 17.
// The width of -1 also gives 81, so the comparison is signed.
const CoopCase kCoopCases[] = {
    {"Desktop32Request16", 32, true, 16, 0, 640, 17, 0},
    {"Desktop16Forced", 16, true, 16, 1, 640, 17, 1},
    {"Desktop16Windowed", 16, true, 16, 0, 640, 8, 1},
    {"Palettized8Windowed", 8, true, 8, 0, 640, 8, 1},
    {"NonPalettized8", 8, false, 8, 0, 640, 17, 0},
    {"Width320Exclusive", 16, true, 16, 1, 320, 81, 1},
    {"Width321Exclusive", 16, true, 16, 1, 321, 17, 1},
    {"Width320Windowed", 16, true, 16, 0, 320, 8, 1},
    {"Width320Desktop32", 32, true, 16, 0, 320, 81, 0},
    {"NegativeWidthExclusive", 32, true, 16, 0, -1, 81, 0},
};

class CoopLevelTest : public DisplayTest, public ::testing::WithParamInterface<CoopCase> {};

TEST_P(CoopLevelTest, FlagsFollowTheDesktopAndTheRequest) {
    const CoopCase& c = GetParam();
    // The desktop must be configured first, because creation compares the request with it.
    plat::test::Config().desktopBits = c.desktopBits;
    plat::test::Config().desktopPalettized = c.desktopPalettized;
    plat::test::StartTrace();

    const int created = CreateDisplay(c.modeWidth, 240, c.bits, c.forceFullScreen, 320, 240);

    // Checked whether or not creation succeeded: the flags are settled before the mode is set, so
    // the row with the negative width has them too.
    EXPECT_EQ(display->m_coopFlags, c.flags);
    EXPECT_EQ(display->m_windowedAllowed, c.windowedAllowed);
    char expected[32];
    // The trace writes flags in upper-case hexadecimal, so 81 is expected as 0x51.
    std::snprintf(expected, sizeof expected, "0x%X", static_cast<unsigned>(c.flags));
    const auto coop = TracedArgs("IDirectDraw7::SetCooperativeLevel");
    ASSERT_EQ(coop.size(), 1u);
    EXPECT_EQ(TraceArg(coop[0], "flags"), expected);
    // A negative mode cannot be set; every other request succeeds on this machine.
    EXPECT_EQ(created, c.modeWidth > 0 ? 1 : 0);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rules, CoopLevelTest, ::testing::ValuesIn(kCoopCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DisplayTest, FullScreenSetsThePopupStyleAndTheMode) {
    plat::test::StartTrace();
    ASSERT_EQ(CreateDisplay(), 1);
    // The whole style is compared, so one extra bit such as a caption would fail.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), WS_POPUP);
    EXPECT_EQ(TracedArgs("IDirectDraw7::SetDisplayMode"),
              std::vector<std::string>{"640x480x16 refresh=0 flags=0x0"});
    EXPECT_EQ(display->m_sourceRect.right, 640);
    EXPECT_EQ(display->m_sourceRect.bottom, 480);
    EXPECT_EQ(g_currentDisplay, display.get());
}

TEST_F(DisplayTest, ToggleGoesWindowedAndBackWhenTheDesktopMatches) {
    // Matches the 16-bit request; on a desktop of another depth the toggle could not go windowed.
    plat::test::Config().desktopBits = 16;
    ASSERT_EQ(CreateDisplay(), 1);
    ASSERT_EQ(display->m_coopFlags, 17u);

    plat::test::StartTrace();
    ASSERT_EQ(display->ToggleFullscreen(), 1);
    EXPECT_EQ(plat::test::TraceOf("IDirectDraw7::RestoreDisplayMode").size(), 1u);
    EXPECT_EQ(display->m_coopFlags, 8u);
    // The style is made of WS_POPUP, WS_VISIBLE, WS_CAPTION, WS_SYSMENU and WS_MINIMIZEBOX.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), 0x90CA0000u);
    RECT client;
    ASSERT_TRUE(GetClientRect(window, &client));
    // The client area is measured, so the window itself must be larger by its caption and borders.
    EXPECT_EQ(client.right - client.left, 640);
    EXPECT_EQ(client.bottom - client.top, 480);
    EXPECT_EQ(display->m_windowRect.right - display->m_windowRect.left, 640);
    EXPECT_EQ(display->m_redrawAll, 1);

    // Drops the trace of the first toggle, so the one SetDisplayMode below belongs to the way
    // back.
    plat::test::TakeTrace();
    // Cleared by hand, so the second toggle has to ask for the redraw itself.
    display->m_redrawAll = 0;
    ASSERT_EQ(display->ToggleFullscreen(), 1);
    EXPECT_EQ(display->m_coopFlags, 17u);
    EXPECT_EQ(TracedArgs("IDirectDraw7::SetDisplayMode").size(), 1u);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), WS_POPUP);
    EXPECT_EQ(display->m_redrawAll, 1);
}

TEST_F(DisplayTest, WindowedClientAreaTakesTheModeSize) {
    plat::test::Config().desktopBits = 16;
    ASSERT_EQ(CreateDisplay(800, 600, 16, 0), 1);
    RECT client;
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client.right, 800);
    EXPECT_EQ(client.bottom, 600);
    // The client rectangle starts at (0, 0), while m_windowRect is in screen coordinates; the
    // origin converts one into the other.
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    EXPECT_EQ(display->m_windowRect.left, origin.x);
    EXPECT_EQ(display->m_windowRect.top, origin.y);
    EXPECT_EQ(display->m_windowRect.right, origin.x + 800);
    EXPECT_EQ(display->m_windowRect.bottom, origin.y + 600);
}

TEST_F(DisplayTest, ToggleBackToFullScreenNeverUsesModeX) {
    plat::test::Config().desktopBits = 16;
    ASSERT_EQ(CreateDisplay(320, 240, 16, 1, 320, 240), 1);
    // Creation at width 320 allows mode X, giving 81. The toggles then go to 8 and to 17, so the
    // width rule is not applied a second time.
    ASSERT_EQ(display->m_coopFlags, 81u);
    ASSERT_EQ(display->ToggleFullscreen(), 1);
    EXPECT_EQ(display->m_coopFlags, 8u);
    ASSERT_EQ(display->ToggleFullscreen(), 1);
    EXPECT_EQ(display->m_coopFlags, 17u);
}

TEST_F(DisplayTest, ToggleWithoutWindowedOperationOnlyAsksForARedraw) {
    ASSERT_EQ(CreateDisplay(), 1); // the desktop runs at 32 bits
    ASSERT_EQ(display->m_windowedAllowed, 0);
    plat::test::StartTrace();
    // Two rounds show that the flags do not flip back and forth: each toggle succeeds, sets the
    // redraw flag and makes no traced call.
    for (int i = 0; i < 2; ++i) {
        display->m_redrawAll = 0;
        EXPECT_EQ(display->ToggleFullscreen(), 1);
        EXPECT_EQ(display->m_redrawAll, 1);
        EXPECT_EQ(display->m_coopFlags, 17u);
    }
    EXPECT_TRUE(plat::test::TakeTrace().empty());
}

TEST_F(DisplayTest, FailedRestoreDisplayModeKeepsFullScreen) {
    plat::test::Config().desktopBits = 16;
    ASSERT_EQ(CreateDisplay(), 1);
    // The mode is restored before the flags change, so a failure here leaves both the flags and
    // the redraw request as they were.
    plat::test::FailCall("IDirectDraw7::RestoreDisplayMode");
    EXPECT_EQ(display->ToggleFullscreen(), 0);
    EXPECT_EQ(display->m_coopFlags, 17u);
    EXPECT_EQ(display->m_redrawAll, 0);
}

TEST_F(DisplayTest, FailedSetModeInTheToggleLeavesTheNewFlags) {
    plat::test::Config().desktopBits = 16;
    ASSERT_EQ(CreateDisplay(), 1);
    // This step runs after the flags have changed. They already say windowed when the toggle
    // returns 0, so after a failure they do not prove which mode is active.
    plat::test::FailCall("IDirectDraw7::SetCooperativeLevel");
    EXPECT_EQ(display->ToggleFullscreen(), 0);
    EXPECT_EQ(display->m_coopFlags, 8u);
    EXPECT_EQ(display->m_redrawAll, 0);
}

TEST_F(DisplayTest, SecondCreateRebuildsEverything) {
    ASSERT_EQ(CreateDisplay(), 1);
    const int liveAfterFirst = plat::test::LiveComObjects();
    // The order is that of creation: the two work surfaces, then the back buffer and the flip
    // buffer. The primary is created first but is not in this cache.
    const std::vector<std::string> names = {"QELSPRITEALPHADEST", "QELSPRITEALPHASRC", "BACKBUFFER",
                                            "FLIPBUFFER"};
    ASSERT_EQ(CacheNames(*display), names);

    plat::test::StartTrace();
    ASSERT_EQ(CreateDisplay(), 1);
    // The second Create makes a new DirectDraw object instead of keeping the first.
    EXPECT_EQ(plat::test::TraceOf("DirectDrawCreateEx").size(), 1u);
    EXPECT_EQ(CacheNames(*display), names);
    for (SurfaceEntry* entry : CacheEntries(*display)) {
        // A count of 1 shows that the rebuilt entry was not added on top of a reference from the
        // first Create.
        EXPECT_EQ(entry->refCount, 1) << entry->name;
        EXPECT_NE(entry->surface, nullptr) << entry->name;
    }
    // An equal count means the whole first set was freed; anything kept would raise it.
    EXPECT_EQ(plat::test::LiveComObjects(), liveAfterFirst);
    EXPECT_EQ(g_currentDisplay, display.get());
    // The sprites must point at the new entries, and the first one in the list belongs to the
    // alpha destination sprite.
    EXPECT_EQ(g_alphaDestSprite->m_surface, display->m_surfaceList);
    EXPECT_EQ(display->m_flipBuffer->m_target, display->m_backBuffer);
    EXPECT_EQ(g_updateList.head, nullptr);
}

TEST_F(DisplayTest, DestructionReleasesEveryObject) {
    const int gdiBefore = plat::test::LiveGdiObjects();
    ASSERT_EQ(CreateDisplay(), 1);
    // Makes sure there was something to release, or the zero below would prove nothing.
    ASSERT_GT(plat::test::LiveComObjects(), 0);
    display.reset();
    EXPECT_EQ(plat::test::LiveComObjects(), 0);
    EXPECT_EQ(plat::test::LiveGdiObjects(), gdiBefore);
    // The globals must be cleared as well, since they would otherwise point into a destroyed
    // display.
    EXPECT_EQ(g_currentDisplay, nullptr);
    EXPECT_EQ(g_alphaDestSprite, nullptr);
    EXPECT_EQ(g_alphaSrcSprite, nullptr);
    EXPECT_EQ(g_updateList.head, nullptr);
}

TEST_F(DisplayTest, OperationsBeforeCreateFailHarmlessly) {
    // The fixture's display has not been created at this point, so each call below must notice the
    // missing objects itself.
    qelSprite sprite; // unbound: no display has created its surfaces
    EXPECT_EQ(sprite.Create("S", 0, 8, 8, 0, 0, 1), 0);
    EXPECT_EQ(display->SetMode(), 0);
    EXPECT_EQ(display->CreateSurfaces(), 0);
    EXPECT_EQ(display->ToggleFullscreen(), 0);
    EXPECT_EQ(display->m_coopFlags, 8u);
    EXPECT_EQ(display->AttachClipper(), 0);
    EXPECT_EQ(display->AttachSystemPalette(), 0);
    EXPECT_EQ(display->Present(0, 0), 0);
    EXPECT_EQ(display->FindOrCreateSurface("S", 0, 0, 8, 8, 1), nullptr);
    EXPECT_EQ(display->CreateSurfaceWithCaps(0, 8, 8), nullptr);
    // Releasing nothing counts as success, unlike the other calls that return a status here.
    EXPECT_EQ(display->ReleaseSurface(nullptr), 1);
    EXPECT_EQ(display->ColorMatch(nullptr, RGB(1, 2, 3)), CLR_INVALID);
    display->SetClearColor(RGB(1, 2, 3));
    // The failed match is stored as the pixel, so CLR_INVALID stays there until a later match or a
    // direct set.
    EXPECT_EQ(display->m_clearPixel, CLR_INVALID);
    display->UpdateWindowRect();
    EXPECT_EQ(display->m_windowRect.right, 0);
    // With nothing to release this must do no harm, and the list stays empty.
    display->ReleaseAll();
    EXPECT_EQ(display->m_surfaceList, nullptr);
    EXPECT_EQ(plat::test::LiveComObjects(), 0);
}

// ------------------------------------------------------------------ failures

struct FailCase {
    const char* name;
    // The traced name of the call that is made to fail.
    const char* op;
    // Counted from 1, which picks one of several calls with the same name.
    int nth;
    int desktopBits;
    int bits;
    int forceFullScreen;
};

void PrintTo(const FailCase& c, std::ostream* out) {
    *out << c.name;
}

// CreateSurface runs five times: the primary, two work surfaces, the back buffer and the flip
// buffer, hence the numbers 1, 4 and 5. Calls 2 and 3 have no row because a missing work surface
// does not fail Create. The last three rows use a desktop of the requested depth without forcing
// full screen, which leads through the windowed style and, at 8 bits, the palette steps.
const FailCase kFailCases[] = {
    {"DirectDrawCreateEx", "DirectDrawCreateEx", 1, 32, 16, 1},
    {"CooperativeLevel", "IDirectDraw7::SetCooperativeLevel", 1, 32, 16, 1},
    {"PopupStyle", "SetWindowLongA", 1, 32, 16, 1},
    {"DisplayMode", "IDirectDraw7::SetDisplayMode", 1, 32, 16, 1},
    {"PrimarySurface", "IDirectDraw7::CreateSurface", 1, 32, 16, 1},
    {"BackBufferSurface", "IDirectDraw7::CreateSurface", 4, 32, 16, 1},
    {"FlipBufferSurface", "IDirectDraw7::CreateSurface", 5, 32, 16, 1},
    {"Clipper", "IDirectDraw7::CreateClipper", 1, 32, 16, 1},
    {"ClipperWindow", "IDirectDrawClipper::SetHWnd", 1, 32, 16, 1},
    {"AttachClipper", "IDirectDrawSurface7::SetClipper", 1, 32, 16, 1},
    {"WindowedStyle", "SetWindowLongA", 1, 16, 16, 0},
    {"Palette", "IDirectDraw7::CreatePalette", 1, 8, 8, 0},
    {"AttachPalette", "IDirectDrawSurface7::SetPalette", 1, 8, 8, 0},
};

class CreateFailureTest : public DisplayTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(CreateFailureTest, FailsWithNothingHalfMadeAndReleasesLater) {
    const FailCase& c = GetParam();
    plat::test::Config().desktopBits = c.desktopBits;
    const int gdiBefore = plat::test::LiveGdiObjects();
    plat::test::FailCall(c.op, c.nth);

    // An EXPECT, so the cleanup checks below still run if creation wrongly succeeds.
    EXPECT_EQ(CreateDisplay(640, 480, c.bits, c.forceFullScreen), 0);
    // An early failure may leave the cache empty. Whatever is in it must be complete: an entry
    // whose surface could not be made has to be taken out again.
    for (SurfaceEntry* entry : CacheEntries(*display)) {
        EXPECT_NE(entry->surface, nullptr) << entry->name;
        EXPECT_EQ(entry->refCount, 1) << entry->name;
    }

    // Objects made before the failing step may live on until here; the destructor must then
    // release them all.
    display.reset();
    EXPECT_EQ(plat::test::LiveComObjects(), 0);
    EXPECT_EQ(plat::test::LiveGdiObjects(), gdiBefore);
    EXPECT_EQ(g_updateList.head, nullptr);
}

INSTANTIATE_TEST_SUITE_P(EachStep, CreateFailureTest, ::testing::ValuesIn(kFailCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DisplayTest, ACreateAfterAFailedOneSucceeds) {
    // Without a number the first call fails, and only that one, so the second Create meets no
    // obstacle.
    plat::test::FailCall("IDirectDraw7::CreateClipper");
    ASSERT_EQ(CreateDisplay(), 0);
    ASSERT_EQ(CreateDisplay(), 1);
    // Four entries, not eight: what the failed attempt left in the cache is cleared before the new
    // set is built.
    EXPECT_EQ(CacheEntries(*display).size(), 4u);
    EXPECT_NE(display->m_clipper, nullptr);
}

TEST_F(DisplayTest, AFailedWorkSurfaceIsNotReported) {
    // The second CreateSurface call makes the alpha destination sprite's surface. Create still
    // returns 1, so code that uses the sprite must be ready for a null surface.
    plat::test::FailCall("IDirectDraw7::CreateSurface", 2);
    ASSERT_EQ(CreateDisplay(), 1);
    EXPECT_EQ(g_alphaDestSprite->m_surface, nullptr);
    EXPECT_NE(g_alphaSrcSprite->m_surface, nullptr);
}

} // namespace
