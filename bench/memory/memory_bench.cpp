// The saver's resident memory over an hour of simulated time on the headless backend with a
// virtual clock: the first minute shown, then every minute two seconds shown and the rest
// minimized, with the message loop and the idle handler driven as Run drives them. Reports
// the resident set after the first minute, at the end, its peak and the growth.
#include "app/fireworks_app.h"
#include "platform/testapi/platform_test.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace {

constexpr uint32_t kMinuteMs = 60 * 1000;
constexpr uint32_t kShownPerMinuteMs = 2 * 1000;
constexpr uint32_t kTickMs = 17; // the clock moves this much between two idle calls
constexpr int kMinutes = 60;

// Resident memory in bytes, from /proc/self/statm.
int64_t ResidentBytes() {
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (!file)
        return 0;
    long long size = 0, resident = 0;
    const int read = std::fscanf(file, "%lld %lld", &size, &resident);
    std::fclose(file);
    return read == 2 ? resident * sysconf(_SC_PAGESIZE) : 0;
}

// Dispatches what the queue holds, then calls the idle handler once; false when the saver
// ended.
bool Idle(FireworksApp& app) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT)
            return false;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    plat::test::AdvanceClock(kTickMs);
    return app.OnIdle() != 0;
}

// Runs the saver for ms of clock time, shown or minimized.
bool RunFor(FireworksApp& app, uint32_t ms, bool shown) {
    ShowWindow(app.m_window, shown ? SW_RESTORE : SW_MINIMIZE);
    for (uint32_t t = 0; t < ms; t += kTickMs)
        if (!Idle(app))
            return false;
    return true;
}

void BM_HourOfSaver(benchmark::State& state) {
    for (auto _ : state) {
        plat::test::Reset();
        plat::test::SetCalendarTime(1000);
        int64_t afterMinute = 0, peak = 0, end = 0;
        {
            FireworksApp app;
            if (!app.Init(reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x400000)), 101,
                          SW_SHOWNORMAL)) {
                state.SkipWithError("the saver did not start");
                return;
            }
            bool running = RunFor(app, kMinuteMs, true);
            afterMinute = peak = ResidentBytes();
            for (int minute = 1; running && minute < kMinutes; ++minute) {
                running = RunFor(app, kShownPerMinuteMs, true) &&
                          RunFor(app, kMinuteMs - kShownPerMinuteMs, false);
                peak = std::max(peak, ResidentBytes());
            }
            if (!running) {
                state.SkipWithError("the saver ended early");
                return;
            }
            end = ResidentBytes();
        }
        plat::test::Reset();
        constexpr double kKiB = 1024.0;
        state.counters["rss_after_minute_KiB"] = static_cast<double>(afterMinute) / kKiB;
        state.counters["rss_after_hour_KiB"] = static_cast<double>(end) / kKiB;
        state.counters["rss_peak_KiB"] = static_cast<double>(peak) / kKiB;
        state.counters["growth_KiB"] = static_cast<double>(end - afterMinute) / kKiB;
    }
}
BENCHMARK(BM_HourOfSaver)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
