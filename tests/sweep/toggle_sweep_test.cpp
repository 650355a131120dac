// The framework shell's Alt+Enter, to a window and back to full screen, with each platform call
// failing in turn.
#include "tests/framework/d3dapp/d3dapp_fixture.h"
#include "tests/sweep/failure_sweep.h"
#include "tests/sweep/watched_loop.h"

#include <cstdio>

namespace {

using sweep::Call;
using sweep::Leftovers;

constexpr uint32_t kToggleMs[] = {20, 40};
constexpr uint32_t kEscapeMs[] = {60, 150, 250}; // the last two in case one was swallowed
constexpr uint32_t kWatchdogMs = 400;
constexpr DWORD kFullScreen = DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE;

struct ToggleReport {
    int exitCode = -1;
    int created = 0;
    int toggles = 0;             // Alt+Enter releases the window procedure received
    int restores = 0;            // RestoreObjects calls
    DWORD coopFlags[2] = {0, 0}; // after each toggle
    int stoppedByTest = 0;
};

class ToggleApp : public WatchedLoop<qelD3DApp> {
public:
    ToggleApp(sweep::Probe& probe, ToggleReport& report)
        : WatchedLoop(kWatchdogMs), m_probe(probe), m_report(report) {
        onLoopStart = [this] { m_probe.Mark("frames"); };
    }

    LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
        const bool toggle = message == WM_SYSKEYUP && wParam == VK_RETURN;
        if (toggle && m_report.toggles < 2)
            m_probe.Mark(m_report.toggles == 0 ? "to window" : "to full screen");
        if (message == WM_KEYDOWN && wParam == VK_ESCAPE)
            m_probe.Mark("close");
        const LRESULT result = WatchedLoop::WndProc(hwnd, message, wParam, lParam);
        if (toggle && m_report.toggles < 2)
            m_report.coopFlags[m_report.toggles] = m_coopFlags;
        m_report.toggles += toggle;
        return result;
    }
    void RestoreObjects() override { ++m_report.restores; }

private:
    sweep::Probe& m_probe;
    ToggleReport& m_report;
};

void SetUpToggleRun() {
    // Windowed operation needs a 16-bit desktop; full screen is what the shell starts in.
    plat::test::Config().desktopBits = 16;
    // A small desktop keeps the windowed primary surface small.
    plat::test::Config().desktopWidth = 800;
    plat::test::Config().desktopHeight = 600;
    plat::test::SetIdleTick(1);
    for (uint32_t at : kToggleMs) {
        plat::test::ScheduleInput(at, plat::test::SysKey(VK_MENU));
        plat::test::ScheduleInput(at + 1, plat::test::SysKey(VK_RETURN));
        plat::test::ScheduleInput(at + 2, plat::test::SysKey(VK_RETURN, false));
    }
    for (uint32_t at : kEscapeMs)
        plat::test::ScheduleInput(at, plat::test::Key(VK_ESCAPE));
}

ToggleReport RunToggles(sweep::Probe& probe) {
    ToggleReport report;
    {
        ToggleApp app(probe, report);
        report.created = app.Create(TestInstance(), 101, SW_SHOWNORMAL, 640, 480, 640, 480, 16, 1);
        if (report.created)
            report.exitCode = app.Run();
        report.stoppedByTest = app.stoppedByTest;
        probe.Mark("teardown");
    }
    return report;
}

std::string CheckToggles(const Call& call, const ToggleReport& r, const Leftovers& left) {
    std::string problems;
    auto add = [&](const std::string& what) { problems += (problems.empty() ? "" : ", ") + what; };
    if (left.cursorCount != 0)
        add("cursor count " + std::to_string(left.cursorCount));
    if (!r.created) {
        if (call.phase != "start-up")
            add("creation failed");
        return problems;
    }
    if (r.exitCode != 0)
        add("exit code " + std::to_string(r.exitCode));
    if (r.stoppedByTest)
        add("still running at " + std::to_string(kWatchdogMs) + " ms, after every Escape");
    // RestoreObjects follows every toggle, whatever the toggle returned.
    if (r.restores != r.toggles)
        add(std::to_string(r.toggles) + " toggles but " + std::to_string(r.restores) +
            " RestoreObjects");
    // Only a message that is never dispatched is a toggle less.
    if (r.toggles != 2 && call.op != "DispatchMessageA")
        add(std::to_string(r.toggles) + " toggles reached the window, expected 2");
    return problems;
}

TEST(FailureSweep, ShellTogglesToAWindowAndBack) {
    {
        // The run the sweep starts from really switches both ways.
        plat::test::Reset();
        SetUpToggleRun();
        sweep::Probe quiet(false);
        const ToggleReport normal = RunToggles(quiet);
        ASSERT_EQ(normal.created, 1);
        EXPECT_EQ(normal.toggles, 2);
        EXPECT_EQ(normal.coopFlags[0], static_cast<DWORD>(DDSCL_NORMAL));
        EXPECT_EQ(normal.coopFlags[1], kFullScreen);
        EXPECT_EQ(normal.stoppedByTest, 0);
    }
    sweep::Scenario<ToggleReport> scenario{SetUpToggleRun, RunToggles, CheckToggles};
    scenario.perPhase = 110;
    const sweep::Result result = sweep::Sweep(scenario);
    std::printf("%s\n", result.Summary("toggle").c_str());
    EXPECT_GT(result.swept, 0);
    EXPECT_TRUE(result.problems.empty()) << result.Summary("toggle");
}

} // namespace
