// The headless backend: no window; the primary surface stays in memory for tests and tools.
// The clock is virtual (set and advanced by the test API, optionally ticking whenever the
// message loop finds its queue empty) or real; input is only what was scripted.
#include "platform/backend/headless/headless_access.h"

#include "platform/backend/backend.h"

#include <chrono>
#include <map>

namespace plat {
namespace headless {
namespace {

struct State {
    bool virtualClock = true;
    uint64_t now = 0; // virtual milliseconds, never wrapping; the clock reads its low 32 bits
    uint32_t idleTick = 0;
    bool calendarSet = false;
    int64_t calendar = 0;
    uint64_t sequence = 0; // keeps events of one instant in scheduling order
    std::map<std::pair<uint64_t, uint64_t>, InputEvent> schedule;
};

State g_state;

uint32_t RealClock() {
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<uint32_t>(ms);
}

void PumpInput(void*) {
    uint64_t now = g_state.now;
    while (!g_state.schedule.empty() && g_state.schedule.begin()->first.first <= now) {
        InputEvent event = g_state.schedule.begin()->second;
        g_state.schedule.erase(g_state.schedule.begin());
        DeliverInput(event);
    }
}

void QueueEmpty(void*) {
    if (g_state.virtualClock)
        g_state.now += g_state.idleTick;
}

uint32_t ReadClock(void*) {
    return g_state.virtualClock ? static_cast<uint32_t>(g_state.now) : RealClock();
}

int64_t CalendarTime(void*) {
    if (g_state.calendarSet)
        return g_state.calendar;
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

const Backend kHeadless{.name = "headless",
                        .pumpInput = PumpInput,
                        .queueEmpty = QueueEmpty,
                        .clock = ReadClock,
                        .calendarTime = CalendarTime};

} // namespace

void Reset() {
    g_state = State{};
}
void UseVirtualClock(uint32_t startMs) {
    g_state.virtualClock = true;
    g_state.now = startMs;
}
void UseRealClock() {
    g_state.virtualClock = false;
}
void SetClock(uint32_t ms) {
    // Moving forward keeps the 64-bit count monotonic across a wrap of the 32-bit reading.
    uint32_t low = static_cast<uint32_t>(g_state.now);
    g_state.now += static_cast<uint32_t>(ms - low);
}
void AdvanceClock(uint32_t ms) {
    g_state.now += ms;
}
uint32_t Clock() {
    return ReadClock(nullptr);
}
void SetIdleTick(uint32_t ms) {
    g_state.idleTick = ms;
}
void SetCalendarTime(int64_t seconds) {
    g_state.calendarSet = true;
    g_state.calendar = seconds;
}

void ScheduleInput(uint32_t atMs, const InputEvent& event) {
    uint32_t low = static_cast<uint32_t>(g_state.now);
    // A reading ahead of the clock (within half the range) is due later; any other is due now.
    uint32_t ahead = atMs - low;
    uint64_t due = ahead < 0x80000000u ? g_state.now + ahead : g_state.now;
    g_state.schedule.emplace(std::make_pair(due, g_state.sequence++), event);
}

size_t PendingInput() {
    return g_state.schedule.size();
}

} // namespace headless

const Backend* HeadlessBackend() {
    return &headless::kHeadless;
}

} // namespace plat
