// The soak: a million simulation steps of the saver (about four and a half hours of its time)
// on the virtual clock. Every step keeps the rocket rules, never more than 17 rockets are
// alive, and the heap does not grow. The clock moves ten seconds whenever the message queue
// is empty, so about 600 steps run for every frame drawn: the steps are all there, the frames
// are few.
#include "tests/framework/d3dapp/d3dapp_fixture.h"
#include "tests/soak/rocket_rules.h"
#include "tests/sweep/watched_loop.h"

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>

#if defined(__SANITIZE_ADDRESS__)
#define QEL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QEL_ASAN 1
#endif
#endif
#ifdef QEL_ASAN
// The sanitizer's count of the heap in use (not every compiler ships its header).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

const int kSteps = 1000000;
const uint32_t kTickMs = 10000;
const int kSampleEvery = 1000;
// Memory is compared between these spans of steps, at equal numbers of rockets alive.
const int kEarlyFrom = 100000, kEarlyTo = 200000;
const int kLateFrom = kSteps - 100000;
// What may differ between two samples with the same rockets alive: allocator rounding and
// the bookkeeping of the platform, far below one rocket (100 frames and meshes).
const size_t kSlackBytes = 64 * 1024;
const size_t kMaxProblems = 20;

size_t HeapInUse() {
#ifdef QEL_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

class SoakApp : public WatchedLoop<FireworksApp> {
public:
    // The watchdog gives the run a day of clock time; it ends long before.
    SoakApp() : WatchedLoop(24u * 3600 * 1000) {}

    void FrameMove() override {
        FireworksApp::FrameMove();
        const std::vector<RocketState> rockets = StatesOf(m_rockets);
        const std::string problem = rules.Step(rockets);
        if (!problem.empty() && problems.size() < kMaxProblems)
            problems.push_back(problem);
        const int step = rules.Steps();
        if (step % kSampleEvery == 0)
            Sample(step, static_cast<int>(rockets.size()));
        // The saver ends as a user would end it.
        if (step == kSteps)
            plat::test::ScheduleInput(plat::test::Clock(), plat::test::Key(VK_SPACE));
    }

    int Render() override {
        ++frames;
        return FireworksApp::Render();
    }

    RocketRules rules;
    std::vector<std::string> problems;
    int frames = 0;
    std::map<int, size_t> earlyMax; // by rockets alive
    std::vector<std::string> growth;
    size_t firstSample = 0, lastSample = 0;

private:
    void Sample(int step, int alive) {
        const size_t bytes = HeapInUse();
        if (!firstSample)
            firstSample = bytes;
        lastSample = bytes;
        if (step >= kEarlyFrom && step < kEarlyTo) {
            earlyMax[alive] = std::max(earlyMax[alive], bytes);
        } else if (step >= kLateFrom && earlyMax.count(alive) &&
                   bytes > earlyMax[alive] + kSlackBytes && growth.size() < kMaxProblems) {
            growth.push_back("step " + std::to_string(step) + ", " + std::to_string(alive) +
                             " rockets: " + std::to_string(bytes) + " bytes in use, at most " +
                             std::to_string(earlyMax[alive]) + " early on");
        }
    }
};

bool SanitizerBuild() {
#ifdef QEL_ASAN
    return true;
#else
    return false;
#endif
}

using SoakTest = PlatformTest;

TEST_F(SoakTest, MillionStepsKeepTheRulesAndTheMemory) {
    if (!SanitizerBuild() && !std::getenv("QEL_SOAK"))
        GTEST_SKIP() << "the soak runs in the sanitizer build (or with QEL_SOAK=1)";
    const auto started = std::chrono::steady_clock::now();
    plat::test::SetCalendarTime(20240601);
    plat::test::SetIdleTick(kTickMs);
    g_mouseMoveCount = 0;

    int exitCode = -1;
    {
        SoakApp app;
        exitCode = RunSaver(app, TestInstance(), SW_SHOWNORMAL);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::printf("soak: %d steps (%.2f hours of the saver's time), %d frames, %d launches, "
                    "at most %d rockets alive; heap %zu bytes at step %d, %zu at the end; "
                    "%.1f s\n",
                    app.rules.Steps(), app.rules.Steps() * 16.7 / 3.6e6, app.frames,
                    app.rules.Launches(), app.rules.MaxAlive(), app.firstSample, kSampleEvery,
                    app.lastSample, seconds);

        EXPECT_FALSE(app.stoppedByTest);
        EXPECT_GE(app.rules.Steps(), kSteps);
        EXPECT_GT(app.frames, kSteps / 1000) << "frames were drawn all along";
        EXPECT_LE(app.rules.MaxAlive(), 17);
        EXPECT_GT(app.rules.Launches(), kSteps / 90);
        for (const std::string& problem : app.problems)
            ADD_FAILURE() << problem;
        EXPECT_GE(app.earlyMax.size(), 3u) << "samples of several rocket counts";
        for (const std::string& grown : app.growth)
            ADD_FAILURE() << "the heap grew: " << grown;
    }
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(plat::test::LiveWindows(), 0);
    EXPECT_EQ(plat::test::LiveComObjects(), 0);
    EXPECT_EQ(plat::test::LiveGdiObjects(), 0);
    EXPECT_EQ(plat::test::CursorDisplayCount(), 0);
}

} // namespace
