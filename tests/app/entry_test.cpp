// The program entry: which command lines start the saver, a second start raising the running
// one, and start-up failures that leave nothing behind.
#include "tests/app/saver_fixture.h"

#include <cstdio>

namespace {

// Runs the whole program through RunWinMain and judges it by its exit value, the platform calls
// counted or traced, and what is still alive afterwards. The search for a running saver comes
// first, whatever the command line says; only then does the command line decide about starting.
// Injected failures cover two stages: one during start-up has to end before the message loop, one
// during a frame has to end the loop and pass through the normal teardown. ScheduleFallbackEnd
// bounds runs that might otherwise go on, and EndedEarly tells whether the saver stopped before
// that end.
class NoStartTest : public SaverTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(NoStartTest, EndsAtOnceWithoutAWindow) {
    EXPECT_EQ(RunWinMain(GetParam()), 0);
    EXPECT_EQ(CallCount("FindWindowA"), 1) << "the probe comes first";
    EXPECT_EQ(CallCount("RegisterClassA"), 0);
    EXPECT_EQ(CallCount("CreateWindowExA"), 0);
    EXPECT_EQ(CallCount("DirectDrawCreateEx"), 0);
}

INSTANTIATE_TEST_SUITE_P(CommandLines, NoStartTest,
                         ::testing::Values("/c", "/p 1234", "/a", "", "s", "/", "/c:1234", "S"));

class StartTest : public SaverTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(StartTest, RunsUntilAKeyIsPressed) {
    plat::test::ScheduleInput(200, plat::test::Key(VK_SPACE));

    EXPECT_EQ(RunWinMain(GetParam()), 0);

    EXPECT_EQ(CallCount("CreateWindowExA"), 1);
    EXPECT_GT(CallCount("IDirect3DDevice7::BeginScene"), 0) << "frames were drawn";
    EXPECT_GE(plat::test::Clock(), 200u);
    EXPECT_EQ(plat::test::LiveWindows(), 0);
    EXPECT_EQ(plat::test::LiveComObjects(), 0);
    EXPECT_EQ(plat::test::CursorDisplayCount(), 0) << "hidden once, shown once";
}

// The s may have either case but needs a slash or a dash before it: a bare s is among the refused
// lines above.
INSTANTIATE_TEST_SUITE_P(CommandLines, StartTest, ::testing::Values("/S", "/s", "-s", "/s 0"));

// A saver window is already open when the program starts.
class SecondStartTest : public SaverTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        SaverTest::SetUp();
        WNDCLASSA windowClass;
        std::memset(&windowClass, 0, sizeof windowClass);
        windowClass.lpfnWndProc = DefWindowProcA;
        // Class and title repeat those of the saver's own window, so that the probe finds this
        // one.
        windowClass.lpszClassName = "D3DIM";
        ASSERT_NE(RegisterClassA(&windowClass), 0);
        running = CreateWindowExA(0, "D3DIM", "D3DIM", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480,
                                  nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(running, nullptr);
    }

    HWND running = nullptr;
};

TEST_P(SecondStartTest, RaisesTheRunningSaver) {
    // Started after SetUp, so the window opened there is not in the trace and the CreateWindowExA
    // check below sees the program's calls alone.
    plat::test::StartTrace();

    EXPECT_EQ(RunWinMain(GetParam()), 1);

    const std::vector<plat::test::TraceEntry> raised = plat::test::TraceOf("SetWindowPos");
    ASSERT_EQ(raised.size(), 1u);
    char expected[128];
    // 0x3 is SWP_NOSIZE | SWP_NOMOVE: the zeros for position and size are ignored and only the
    // stacking order changes.
    std::snprintf(expected, sizeof expected, "%#llx, %#llx, 0, 0, 0, 0, 0x3",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(running)),
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(HWND_TOPMOST)));
    EXPECT_EQ(raised[0].args, expected);
    EXPECT_TRUE(plat::test::TraceOf("CreateWindowExA").empty());
    EXPECT_TRUE(plat::test::TraceOf("DirectDrawCreateEx").empty());
    EXPECT_EQ(plat::test::LiveWindows(), 1);
}

INSTANTIATE_TEST_SUITE_P(CommandLines, SecondStartTest, ::testing::Values("/s", "/c", ""));

struct StartFailure {
    const char* op;
    bool persistent;
};

class StartFailureTest : public SaverTest, public ::testing::WithParamInterface<StartFailure> {};

TEST_P(StartFailureTest, EndsWithZeroAndLeavesNothing) {
    const StartFailure& c = GetParam();
    plat::test::FailCall(c.op, 1, c.persistent);
    ScheduleFallbackEnd();

    EXPECT_EQ(RunWinMain("/s"), 0);

    EXPECT_EQ(CallCount("PeekMessageA"), 0) << "the message loop never ran";
    EXPECT_EQ(plat::test::LiveComObjects(), 0);
    EXPECT_EQ(plat::test::LiveWindows(), 0);
    // The count starts at 0. Here a single showing call has run, whereas a full run hides and then
    // shows the cursor and ends at 0.
    EXPECT_EQ(plat::test::CursorDisplayCount(), 1) << "shown once, never hidden";
    EXPECT_EQ(CallCount("ShowCursor"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, StartFailureTest,
    ::testing::Values(StartFailure{"RegisterClassA", false}, StartFailure{"CreateWindowExA", false},
                      StartFailure{"DirectDrawCreateEx", true},
                      StartFailure{"IDirectDraw7::QueryInterface", false},
                      StartFailure{"IDirectDraw7::SetCooperativeLevel", false},
                      StartFailure{"IDirectDraw7::SetDisplayMode", false},
                      StartFailure{"IDirectDraw7::CreateSurface", false},
                      StartFailure{"IDirectDrawSurface7::AddAttachedSurface", false},
                      StartFailure{"IDirect3D7::CreateDevice", true},
                      StartFailure{"IDirect3DDevice7::SetViewport", false},
                      StartFailure{"IDirect3DDevice7::SetTransform", false},
                      StartFailure{"IDirectDraw7::CreateClipper", false}),
    [](const auto& info) {
        // Test names may not hold colons, so IDirectDraw7::CreateSurface becomes CreateSurface. A
        // plain name such as RegisterClassA has no colon: npos + 1 wraps to 0 and the whole name
        // is kept.
        std::string name = info.param.op;
        return name.substr(name.find_last_of(':') + 1);
    });

// nth counts from 1 over the whole run, so a SetMaterial value of 3 means the second one issued by
// the frames.
struct FrameFailure {
    const char* op;
    int nth;
};

class FrameFailureTest : public SaverTest, public ::testing::WithParamInterface<FrameFailure> {};

TEST_P(FrameFailureTest, EndsTheSaverThroughTheNormalTeardown) {
    const FrameFailure& c = GetParam();
    plat::test::FailCall(c.op, c.nth);
    ScheduleFallbackEnd();

    EXPECT_EQ(RunWinMain("/s"), 0);

    // Without this check a run stopped by the fallback would pass the teardown checks too.
    EXPECT_TRUE(EndedEarly());
    EXPECT_EQ(plat::test::LiveComObjects(), 0);
    EXPECT_EQ(plat::test::LiveWindows(), 0);
    EXPECT_EQ(plat::test::CursorDisplayCount(), 0);
}

// The first SetMaterial is the device's initial state; the frames' come after it.
INSTANTIATE_TEST_SUITE_P(SceneCalls, FrameFailureTest,
                         ::testing::Values(FrameFailure{"IDirect3DDevice7::BeginScene", 3},
                                           FrameFailure{"IDirect3DDevice7::SetMaterial", 3},
                                           FrameFailure{"IDirect3DDevice7::EndScene", 2}),
                         [](const auto& info) {
                             std::string name = info.param.op;
                             return name.substr(name.find_last_of(':') + 1);
                         });

TEST_F(SaverTest, FailedClearDoesNotEndTheSaver) {
    plat::test::FailCall("IDirect3DDevice7::Clear", 1, true);
    ScheduleFallbackEnd();
    EXPECT_EQ(RunWinMain("/s"), 0);
    // The run has to last until the fallback end, so a failing Clear is tolerated, unlike the
    // scene calls in the table above.
    EXPECT_FALSE(EndedEarly());
}

} // namespace
