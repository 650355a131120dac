// The multimedia clock and the calendar, read from the backend in use.
#include <mmsystem.h>

#include "platform/backend/backend.h"

#include <chrono>

namespace {

// Answers time queries through the current backend's callbacks where it sets them, else from the
// system clocks; the backend is looked up on each call.
int64_t RealCalendar() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

uint32_t RealClock() {
    using namespace std::chrono;
    // Calendar changes don't move the steady clock. The cast keeps the low 32 bits, so the count
    // wraps to 0 about every 49.7 days.
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

extern "C" DWORD WINAPI timeGetTime(void) {
    const plat::Backend& backend = plat::CurrentBackend();
    return backend.clock ? backend.clock(backend.state) : RealClock();
}

extern "C" int64_t qel_platform_calendar_time(void) {
    const plat::Backend& backend = plat::CurrentBackend();
    return backend.calendarTime ? backend.calendarTime(backend.state) : RealCalendar();
}
