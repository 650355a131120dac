// The saver as the sweep and the fault tests run it: a fresh machine, a key that ends the run,
// and an application object that reports how far it got.
#pragma once

#include "app/fireworks_app.h"
#include "tests/sweep/failure_sweep.h"
#include "tests/sweep/watched_loop.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

// When the key that ends a run comes, counted from the start of the run; two more follow, in
// case a failure swallowed it, and a run still going after that is stopped by the test.
constexpr uint32_t kSaverKeyMs = 40;
constexpr uint32_t kSaverFallbackKeysAfterMs[] = {440, 940};
constexpr uint32_t kSaverWatchdogAfterKeyMs = 1940;

// What a saver run did.
struct SaverReport {
    int exitCode = -1;
    int started = 0;        // the message loop ran: Init succeeded
    int hidCursor = 0;      // the cursor was hidden when the loop began
    int frames = 0;         // Render calls
    int steps = 0;          // FrameMove calls
    int maxRockets = 0;     // rockets alive at once, at most
    int maxStepsAFrame = 0; // steps between two frames, at most
    uint32_t endedAtMs = 0; // clock time from the start of the run to the end of the loop
    int stoppedByTest = 0;  // the watchdog ended the loop
};

// FireworksApp that counts its steps, frames and rockets, with a hook after every step.
class ObservedSaver : public WatchedLoop<FireworksApp> {
public:
    ObservedSaver(SaverReport& report, uint32_t watchdogMs)
        : WatchedLoop(watchdogMs), m_report(report) {}

    std::function<void(ObservedSaver&)> afterStep;
    const SaverReport& Report() const { return m_report; }

    void FrameMove() override;
    int Render() override;

private:
    SaverReport& m_report;
    int m_stepsSinceFrame = 0;
};

// The machine of a saver run: a fixed seed, a 1 ms idle tick, and the keys that end the run,
// keyMs and later from the clock's reading now.
void SetUpSaverRun(uint32_t keyMs = kSaverKeyMs);

// One run of the saver from Init to the destroyed object, through RunSaver as the program
// entry calls it; marks the phases "frames" (the loop) and "teardown".
SaverReport RunSaverOnce(sweep::Probe& probe);
// A run set up with SetUpSaverRun(keyMs), with a hook after every step and on every idle call.
SaverReport RunSaverWith(uint32_t keyMs, const std::function<void(ObservedSaver&)>& afterStep,
                         const std::function<void(ObservedSaver&)>& onIdle = nullptr);
