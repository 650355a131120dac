// An application whose message loop the test watches: it notes when the loop begins, offers a
// hook on every idle call, and stops the loop after a span of clock time, so that a run that
// would never end ends all the same and says so.
#pragma once

#include "platform/testapi/platform_test.h"

#include <cstdint>
#include <functional>

template <class App> class WatchedLoop : public App {
public:
    // watchdogMs counts from construction, across a wrap of the clock.
    explicit WatchedLoop(uint32_t watchdogMs)
        : m_watchdogMs(watchdogMs), m_startMs(plat::test::Clock()) {}

    std::function<void()> onLoopStart; // at the first idle call
    std::function<void()> onIdle;      // at every idle call
    bool looped = false;
    bool stoppedByTest = false;

    // Clock time since construction.
    uint32_t ElapsedMs() const { return plat::test::Clock() - m_startMs; }

    int OnIdle() override {
        if (!looped) {
            looped = true;
            if (onLoopStart)
                onLoopStart();
        }
        if (onIdle)
            onIdle();
        if (ElapsedMs() >= m_watchdogMs) {
            stoppedByTest = true;
            return 0;
        }
        return App::OnIdle();
    }

private:
    uint32_t m_watchdogMs;
    uint32_t m_startMs;
};
