// The observed saver and its runs.
#include "tests/sweep/saver_runs.h"

#include "tests/framework/d3dapp/d3dapp_fixture.h"

#include <algorithm>

namespace {

// Fixed, so that a repeated run starts from the same calendar time as the recorded one.
const int64_t kSeed = 1000;

SaverReport Run(sweep::Probe& probe, uint32_t keyMs,
                const std::function<void(ObservedSaver&)>& afterStep,
                const std::function<void(ObservedSaver&)>& onIdle) {
    SaverReport report;
    {
        // The app writes into report by reference, so report is declared outside the block and
        // outlives it.
        ObservedSaver app(report, keyMs + kSaverWatchdogAfterKeyMs);
        app.afterStep = afterStep;
        app.onLoopStart = [&] {
            report.hidCursor = plat::test::CursorDisplayCount() < 0;
            probe.Mark("frames");
        };
        if (onIdle)
            app.onIdle = [&] { onIdle(app); };
        report.exitCode = RunSaver(app, TestInstance(), SW_SHOWNORMAL);
        report.endedAtMs = app.ElapsedMs();
        report.started = app.looped;
        report.stoppedByTest = app.stoppedByTest;
        // Marked before the block closes, so calls made while the app is destroyed count as
        // teardown.
        probe.Mark("teardown");
    }
    return report;
}

} // namespace

void ObservedSaver::FrameMove() {
    // The base step goes first: the counts and the hook see the rockets as the step left them.
    FireworksApp::FrameMove();
    ++m_report.steps;
    // Three steps before a Render raise this to 3; Render then restarts the count.
    m_report.maxStepsAFrame = std::max(m_report.maxStepsAFrame, ++m_stepsSinceFrame);
    int alive = 0;
    for (Rocket* rocket = m_rockets; rocket; rocket = rocket->next)
        ++alive;
    m_report.maxRockets = std::max(m_report.maxRockets, alive);
    if (afterStep)
        afterStep(*this);
}

int ObservedSaver::Render() {
    // Counted before drawing, so a frame whose Render fails is included.
    ++m_report.frames;
    m_stepsSinceFrame = 0;
    return FireworksApp::Render();
}

void SetUpSaverRun(uint32_t keyMs) {
    g_mouseMoveCount = 0;
    plat::test::SetCalendarTime(kSeed);
    plat::test::SetIdleTick(1);
    // Input times are absolute and wrap with the clock: from 0xFFFFFFFF - 400, a key 1000 ms on is
    // due at 599.
    const uint32_t now = plat::test::Clock();
    plat::test::ScheduleInput(now + keyMs, plat::test::Key(VK_SPACE));
    for (uint32_t after : kSaverFallbackKeysAfterMs)
        plat::test::ScheduleInput(now + keyMs + after, plat::test::Key(VK_SPACE));
}

SaverReport RunSaverOnce(sweep::Probe& probe) {
    return Run(probe, kSaverKeyMs, nullptr, nullptr);
}

SaverReport RunSaverWith(uint32_t keyMs, const std::function<void(ObservedSaver&)>& afterStep,
                         const std::function<void(ObservedSaver&)>& onIdle) {
    // Not recording, so the marks made in Run are dropped.
    sweep::Probe quiet(false);
    return Run(quiet, keyMs, afterStep, onIdle);
}
