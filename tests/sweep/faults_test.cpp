// Faults that meet a running saver: its surfaces lost, a Present or a Clear that keeps failing,
// a clock that jumps, stands still or wraps, and a scene call that fails after many frames.
// The saver goes on (or ends through its normal teardown) and leaves nothing behind.
#include "tests/framework/d3dapp/d3dapp_fixture.h"
#include "tests/sweep/saver_runs.h"

namespace {

namespace t = plat::test;

constexpr DWORD kFullScreen = DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE;
constexpr double kStepMs = 16.7;

class SaverFaultTest : public PlatformTest {
protected:
    // What every run must leave: exit code 0, nothing alive, the cursor shown again.
    static void ExpectCleanEnd(const SaverReport& report) {
        EXPECT_EQ(report.exitCode, 0);
        EXPECT_EQ(report.stoppedByTest, 0) << "the saver did not end on the key";
        EXPECT_LE(report.maxRockets, 17);
        EXPECT_EQ(t::LiveWindows(), 0);
        EXPECT_EQ(t::LiveComObjects(), 0);
        EXPECT_EQ(t::LiveGdiObjects(), 0);
        EXPECT_EQ(t::CursorDisplayCount(), 0);
    }
};

struct LossCase {
    const char* name;
    void (*lose)(FireworksApp& app);
};

class SurfaceLossTest : public SaverFaultTest, public ::testing::WithParamInterface<LossCase> {};

// The saver never restores its surfaces: from the loss on nothing reaches the screen, the
// simulation goes on and the key still ends it.
TEST_P(SurfaceLossTest, SaverRunsOnWithoutShowingFrames) {
    const uint32_t keyMs = 800;
    SetUpSaverRun(keyMs);
    const int lossStep = 20;
    int presentsAtLoss = -1;
    int stepsAtLoss = 0;
    int framesAtLoss = 0;

    const SaverReport report = RunSaverWith(keyMs, [&](ObservedSaver& app) {
        if (app.Report().steps != lossStep)
            return;
        GetParam().lose(app);
        EXPECT_EQ(app.m_primary->IsLost(), DDERR_SURFACELOST);
        presentsAtLoss = t::PresentCount();
        stepsAtLoss = app.Report().steps;
        framesAtLoss = app.Report().frames;
    });

    ASSERT_GE(presentsAtLoss, 1) << "frames were shown before the loss";
    EXPECT_EQ(t::PresentCount(), presentsAtLoss) << "a frame reached the screen after the loss";
    EXPECT_GT(report.frames, framesAtLoss + 10);
    EXPECT_GT(report.steps, stepsAtLoss + 10);
    EXPECT_GE(report.endedAtMs, keyMs);
    ExpectCleanEnd(report);
}

INSTANTIATE_TEST_SUITE_P(
    Losses, SurfaceLossTest,
    ::testing::Values(
        LossCase{"ModeChange",
                 [](FireworksApp& app) {
                     ASSERT_EQ(app.m_directDraw->SetDisplayMode(800, 600, 16, 0, 0), DD_OK);
                     ASSERT_EQ(app.m_directDraw->SetDisplayMode(640, 480, 16, 0, 0), DD_OK);
                 }},
        // The display taken away and handed back at the desktop's mode.
        LossCase{"CooperativeLevel",
                 [](FireworksApp& app) {
                     ASSERT_EQ(app.m_directDraw->SetCooperativeLevel(app.m_hwnd, DDSCL_NORMAL),
                               DD_OK);
                     ASSERT_EQ(app.m_directDraw->SetCooperativeLevel(app.m_hwnd, kFullScreen),
                               DD_OK);
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// In the framework shell Alt+Enter re-makes the display and restores the cache, so frames
// reach the screen again after a loss.
using ShellSurfaceLossTest = PlatformTest;

TEST_F(ShellSurfaceLossTest, AltEnterBringsTheFramesBack) {
    t::Config().desktopBits = 16;
    t::SetIdleTick(1);
    t::ScheduleInput(200, t::SysKey(VK_RETURN, false));
    t::ScheduleInput(400, t::Key(VK_ESCAPE));
    int presentsAtLoss = -1;
    int presentsBeforeToggle = -1;
    {
        WatchedLoop<qelD3DApp> app(1000);
        app.onIdle = [&] {
            if (app.ElapsedMs() >= 100 && presentsAtLoss < 0) {
                ASSERT_EQ(app.m_directDraw->SetDisplayMode(800, 600, 16, 0, 0), DD_OK);
                presentsAtLoss = t::PresentCount();
            }
            if (app.ElapsedMs() < 200)
                presentsBeforeToggle = t::PresentCount();
        };
        ASSERT_EQ(app.Create(TestInstance(), 101, SW_SHOWNORMAL, 640, 480, 640, 480, 16, 1), 1);
        EXPECT_EQ(app.Run(), 0);
        EXPECT_FALSE(app.stoppedByTest);
        EXPECT_EQ(app.m_coopFlags, static_cast<DWORD>(DDSCL_NORMAL)) << "now in a window";
    }
    ASSERT_GE(presentsAtLoss, 1);
    EXPECT_EQ(presentsBeforeToggle, presentsAtLoss) << "frames shown while the surfaces were lost";
    EXPECT_GT(t::PresentCount(), presentsBeforeToggle + 5) << "frames shown after the toggle";
    EXPECT_EQ(t::LiveWindows(), 0);
    EXPECT_EQ(t::LiveComObjects(), 0);
}

struct FailingCase {
    const char* op;
    bool hidesFrames; // the frame does not reach the screen while the call fails
};

class FailingForAWhileTest : public SaverFaultTest,
                             public ::testing::WithParamInterface<FailingCase> {};

// Clear and Present failures are ignored: the next frame simply tries again.
TEST_P(FailingForAWhileTest, SaverGoesOnAndRecovers) {
    const FailingCase& c = GetParam();
    const uint32_t keyMs = 1500;
    SetUpSaverRun(keyMs);
    const int failFrom = 20, failUntil = 50;
    int presentsAtStart = -1, presentsAtEnd = -1;

    const SaverReport report = RunSaverWith(keyMs, [&](ObservedSaver& app) {
        if (app.Report().steps == failFrom) {
            t::FailCall(c.op, 1, true);
            presentsAtStart = t::PresentCount();
        } else if (app.Report().steps == failUntil) {
            t::ClearFailures();
            presentsAtEnd = t::PresentCount();
        }
    });

    ASSERT_GE(presentsAtStart, 1);
    EXPECT_EQ(presentsAtEnd == presentsAtStart, c.hidesFrames)
        << presentsAtEnd - presentsAtStart << " frames shown while " << c.op << " failed";
    EXPECT_GT(t::PresentCount(), presentsAtEnd + 10) << "frames shown again afterwards";
    EXPECT_GE(report.endedAtMs, keyMs);
    ExpectCleanEnd(report);
}

INSTANTIATE_TEST_SUITE_P(Calls, FailingForAWhileTest,
                         ::testing::Values(FailingCase{"IDirectDrawSurface7::Blt", true},
                                           FailingCase{"IDirect3DDevice7::Clear", false},
                                           FailingCase{"IDirect3DDevice7::DrawIndexedPrimitive",
                                                       false}),
                         [](const auto& info) {
                             std::string name = info.param.op;
                             return name.substr(name.find("::") + 2);
                         });

// Minutes without an idle call (a suspended machine): every step is caught up in one go, the
// rockets keep their rules, and one frame follows.
TEST_F(SaverFaultTest, ClockJumpOfMinutesIsCaughtUpInOneGo) {
    const uint32_t jumpMs = 5 * 60 * 1000;
    const uint32_t keyMs = jumpMs + 1000;
    SetUpSaverRun(keyMs);
    const SaverReport report = RunSaverWith(keyMs, [&](ObservedSaver& app) {
        if (app.Report().steps == 10)
            t::AdvanceClock(jumpMs);
    });

    EXPECT_GE(report.maxStepsAFrame, static_cast<int>(jumpMs / kStepMs) - 1);
    EXPECT_GE(report.steps, static_cast<int>(jumpMs / kStepMs));
    ExpectCleanEnd(report);
}

// A clock that stands still: the loop polls on without a step or a frame, and resumes when
// the clock moves again.
TEST_F(SaverFaultTest, StandingClockPausesTheSaver) {
    const uint32_t keyMs = 600;
    SetUpSaverRun(keyMs);
    int idleWhileFrozen = -1;
    int stepsAtFreeze = 0, framesAtFreeze = 0, stepsAtThaw = 0, framesAtThaw = 0;
    const SaverReport report = RunSaverWith(
        keyMs,
        [&](ObservedSaver& app) {
            if (app.Report().steps == 10 && idleWhileFrozen < 0) {
                t::SetIdleTick(0);
                idleWhileFrozen = 0;
                stepsAtFreeze = app.Report().steps;
                framesAtFreeze = app.Report().frames;
            }
        },
        [&](ObservedSaver& app) {
            if (idleWhileFrozen >= 0 && ++idleWhileFrozen == 5000) {
                stepsAtThaw = app.Report().steps;
                framesAtThaw = app.Report().frames;
                t::SetIdleTick(1);
            }
        });

    ASSERT_GE(idleWhileFrozen, 5000);
    EXPECT_EQ(stepsAtThaw, stepsAtFreeze) << "steps while the clock stood";
    // The step that froze the clock is followed by its own frame.
    EXPECT_LE(framesAtThaw, framesAtFreeze + 1) << "frames while the clock stood";
    EXPECT_GT(report.steps, stepsAtThaw + 10) << "steps after the clock moved again";
    ExpectCleanEnd(report);
}

// The 32-bit clock wraps during the run: no burst of steps, and the run goes on.
TEST_F(SaverFaultTest, ClockWrapDropsAPartStepOnly) {
    const uint32_t keyMs = 1000;
    t::UseVirtualClock(0xFFFFFFFFu - 400);
    SetUpSaverRun(keyMs);
    const SaverReport report = RunSaverWith(keyMs, nullptr);

    EXPECT_LE(report.maxStepsAFrame, 1) << "a burst of steps at the wrap";
    // About 59.88 steps a second, less the part-step dropped at the wrap.
    EXPECT_GE(report.steps, static_cast<int>(keyMs / kStepMs) - 1);
    EXPECT_LE(report.steps, static_cast<int>(keyMs / kStepMs) + 1);
    EXPECT_LT(t::Clock(), keyMs) << "the clock wrapped";
    ExpectCleanEnd(report);
}

struct SceneFailure {
    const char* op;
    int nth; // the call of the frame that fails
};

class LateSceneFailureTest : public SaverFaultTest,
                             public ::testing::WithParamInterface<SceneFailure> {};

// Many rockets alive, a scene call fails: the loop ends after that frame and the teardown
// frees everything, the open scene included.
TEST_P(LateSceneFailureTest, EndsThroughTheNormalTeardown) {
    const SceneFailure& c = GetParam();
    const uint32_t keyMs = 20000;
    SetUpSaverRun(keyMs);
    // About three steps a frame keeps the run short.
    t::SetIdleTick(50);
    int framesAtArm = -1;
    int rocketsAtArm = 0;
    const SaverReport report = RunSaverWith(keyMs, [&](ObservedSaver& app) {
        if (app.Report().steps != 300)
            return;
        t::FailCall(c.op, c.nth);
        framesAtArm = app.Report().frames;
        for (Rocket* rocket = app.m_rockets; rocket; rocket = rocket->next)
            ++rocketsAtArm;
    });

    ASSERT_GE(framesAtArm, 0);
    EXPECT_GE(rocketsAtArm, c.nth) << "a frame with enough rockets";
    EXPECT_EQ(report.frames, framesAtArm + 1) << "the loop ends with the failing frame";
    EXPECT_LT(report.endedAtMs, keyMs);
    ExpectCleanEnd(report);
}

INSTANTIATE_TEST_SUITE_P(SceneCalls, LateSceneFailureTest,
                         ::testing::Values(SceneFailure{"IDirect3DDevice7::BeginScene", 1},
                                           SceneFailure{"IDirect3DDevice7::SetMaterial", 3},
                                           SceneFailure{"IDirect3DDevice7::EndScene", 1}),
                         [](const auto& info) {
                             std::string name = info.param.op;
                             return name.substr(name.find("::") + 2);
                         });

} // namespace
