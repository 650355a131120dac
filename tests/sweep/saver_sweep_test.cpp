// The saver's start, first frames and close with each platform call failing in turn.
#include "tests/sweep/saver_runs.h"

namespace {

using sweep::Call;
using sweep::Leftovers;

bool EndsTheFrameLoop(const std::string& op) {
    return op == "IDirect3DDevice7::BeginScene" || op == "IDirect3DDevice7::SetMaterial" ||
           op == "IDirect3DDevice7::EndScene";
}

std::string CheckSaver(const Call& call, const SaverReport& r, const Leftovers& left) {
    std::string problems;
    auto add = [&](const std::string& what) { problems += (problems.empty() ? "" : ", ") + what; };
    if (r.exitCode != 0)
        add("exit code " + std::to_string(r.exitCode) + ", expected 0");
    if (r.stoppedByTest)
        add("still running after every key");
    // Hidden once by a successful start and shown once by the teardown, or only shown.
    const int cursor = r.hidCursor ? 0 : 1;
    if (left.cursorCount != cursor)
        add("cursor count " + std::to_string(left.cursorCount) + ", expected " +
            std::to_string(cursor));

    if (call.phase == "frames" && EndsTheFrameLoop(call.op)) {
        // One rocket in the first frames: one scene and one material a frame.
        if (r.frames != call.indexInPhase || r.endedAtMs >= kSaverKeyMs)
            add("expected the loop to end at frame " + std::to_string(call.indexInPhase) +
                ", it ran " + std::to_string(r.frames) + " frames and ended at " +
                std::to_string(r.endedAtMs) + " ms");
    } else if (call.phase == "frames" || (call.phase == "start-up" && r.started)) {
        if (r.endedAtMs < kSaverKeyMs)
            add("ended at " + std::to_string(r.endedAtMs) + " ms, before the key at " +
                std::to_string(kSaverKeyMs) + " ms");
        if (r.frames == 0)
            add("no frame drawn");
    } else if (call.phase == "start-up" && r.frames != 0) {
        add("frames drawn after a failed start");
    }
    return problems;
}

TEST(FailureSweep, SaverStartFramesAndClose) {
    sweep::Scenario<SaverReport> scenario{[] { SetUpSaverRun(); }, RunSaverOnce, CheckSaver};
    // Every call of start-up and of the first frame, whose 100 particles make the most calls.
    scenario.perPhase = 110;
    const sweep::Result result = sweep::Sweep(scenario);
    std::printf("%s\n", result.Summary("saver").c_str());
    EXPECT_GT(result.swept, 0);
    EXPECT_TRUE(result.problems.empty()) << result.Summary("saver");
}

} // namespace
