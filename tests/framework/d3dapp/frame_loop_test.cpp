// The frame loop on the virtual clock: fixed 16.7 ms steps with catch-up and carry-over, at
// most one frame per idle call, none while minimized, and a restart after a clock wrap.
#include "tests/framework/d3dapp/d3dapp_fixture.h"

namespace {

// Sets a virtual clock by hand, makes idle calls and compares the steps and frames that
// CountingApp has counted. Each step moves m_stepClock on by 16.7 ms, and what is left over waits
// for a later call. A call draws at most one frame, and only if it also made a step.
const uint32_t kStart = 1000;

class FrameLoopTest : public D3DAppTest {
protected:
    void SetUp() override {
        D3DAppTest::SetUp();
        // The clock must be set before Create, which takes m_stepClock from it.
        plat::test::UseVirtualClock(kStart);
        ASSERT_EQ(CreateApp(), 1);
        ASSERT_EQ(app->m_stepClock, static_cast<double>(kStart));
    }

    // Sets the clock to kStart + ms and runs one idle call.
    int IdleAt(uint32_t ms) {
        // The time counts from kStart, not from the last call, so a repeated IdleAt(50) finds no
        // time passed.
        plat::test::SetClock(kStart + ms);
        return app->OnIdle();
    }
};

struct StallCase {
    uint32_t ms;
    int steps;
    int frames;
};

class StallTest : public FrameLoopTest, public ::testing::WithParamInterface<StallCase> {};

TEST_P(StallTest, StepsCatchUpThenOneFrame) {
    const StallCase& c = GetParam();
    EXPECT_EQ(IdleAt(c.ms), 1);
    EXPECT_EQ(app->steps, c.steps) << "after " << c.ms << " ms";
    EXPECT_EQ(app->renders, c.frames) << "after " << c.ms << " ms";
    double expectedClock = kStart;
    // Added step by step because the comparison is exact: a product could round differently from
    // the application's running sum.
    for (int i = 0; i < c.steps; ++i)
        expectedClock += 16.7;
    EXPECT_EQ(app->m_stepClock, expectedClock);
}

INSTANTIATE_TEST_SUITE_P(Stalls, StallTest,
                         ::testing::Values(StallCase{0, 0, 0}, StallCase{16, 0, 0},
                                           StallCase{17, 1, 1}, StallCase{33, 1, 1},
                                           StallCase{34, 2, 1}, StallCase{50, 2, 1},
                                           StallCase{10000, 598, 1}),
                         [](const auto& info) {
                             return "After" + std::to_string(info.param.ms) + "ms";
                         });

TEST_F(FrameLoopTest, RemainderCarriesOverToTheNextCall) {
    IdleAt(50); // 50, 33.3, 16.6: two steps, 16.6 ms left
    ASSERT_EQ(app->steps, 2);

    IdleAt(50);
    EXPECT_EQ(app->steps, 2) << "16.6 ms is less than a step";
    EXPECT_EQ(app->renders, 1);

    IdleAt(51);
    EXPECT_EQ(app->steps, 3) << "17.6 ms is a step";
    EXPECT_EQ(app->renders, 2);
}

TEST_F(FrameLoopTest, MinimizedWindowStepsWithoutFrames) {
    SendMessageA(app->m_window, WM_SIZE, SIZE_MINIMIZED, 0);
    ASSERT_EQ(app->m_minimized, 1);
    EXPECT_EQ(IdleAt(50), 1);
    EXPECT_EQ(app->steps, 2);
    EXPECT_EQ(app->renders, 0);

    SendMessageA(app->m_window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(640, 480));
    ASSERT_EQ(app->m_minimized, 0);
    // The two steps were already made while minimized, so no time is owed and no frame follows.
    IdleAt(50);
    EXPECT_EQ(app->renders, 0) << "no step, so no frame";
    IdleAt(51);
    EXPECT_EQ(app->steps, 3);
    EXPECT_EQ(app->renders, 1);
}

TEST_F(FrameLoopTest, FailedFrameEndsTheLoop) {
    app->renderResult = 0;
    // At 10 ms no step is due, so Render is not called and its failing result is not seen yet.
    EXPECT_EQ(IdleAt(10), 1) << "no frame yet";
    EXPECT_EQ(IdleAt(20), 0);
}

TEST_F(FrameLoopTest, ClockWrapRestartsTheSteps) {
    const uint32_t nearEnd = 0xFFFFFFF0u;
    plat::test::Reset();
    app = std::make_unique<CountingApp>();
    plat::test::UseVirtualClock(nearEnd);
    ASSERT_EQ(CreateApp(), 1);

    // From 16 ms before the wrap to 5 ms after it, 21 ms have passed, enough for a step. None is
    // made; counting starts again at 5, and 22 is then 17 ms later.
    plat::test::SetClock(5); // wrapped
    EXPECT_EQ(app->OnIdle(), 1);
    EXPECT_EQ(app->steps, 0);
    EXPECT_EQ(app->m_stepClock, 5.0);

    plat::test::SetClock(22);
    app->OnIdle();
    EXPECT_EQ(app->steps, 1);
    EXPECT_EQ(app->renders, 1);
}

TEST_F(FrameLoopTest, RunDrivesTheLoopUntilEscape) {
    plat::test::SetIdleTick(1);
    plat::test::ScheduleInput(kStart + 1000, plat::test::Key(VK_ESCAPE));

    EXPECT_EQ(app->Run(), 0);

    EXPECT_FALSE(IsWindow(app->m_window));
    // About 59.88 steps a second; each call with a step draws a frame.
    EXPECT_GE(app->steps, 59);
    EXPECT_LE(app->steps, 60);
    // Equal counts also show that no call had to catch up with two steps.
    EXPECT_EQ(app->renders, app->steps);
}

} // namespace
