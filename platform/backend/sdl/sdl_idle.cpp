// The empty queue's wait on a real display: the program's loop keeps polling, but between its
// looks the thread sleeps until input or a window request may have come, or until the next
// refresh of the display, the earliest a new frame can be shown; a frame held for that refresh
// is shown then. The display's events are read when some may have come, not at every look.
#include "platform/backend/sdl/sdl_state.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <chrono>

namespace plat::sdl {
namespace {

// How long the wait sleeps at most where the display's connection cannot be watched: input is
// looked for this often instead.
constexpr uint64_t kUnwatchedUs = 1000;

// The X display SDL reads the window's events from, and its connection; nothing where the
// window is not on an X display.
void FindDisplay(State& s) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(s.window, &info))
        return;
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem == SDL_SYSWM_X11 && info.info.x11.display) {
        s.xDisplay = info.info.x11.display;
        s.displayConnection = ConnectionNumber(info.info.x11.display);
    }
#endif
}

// Events the display's reader took in while the program talked to the display (waiting for a
// reply) wake no wait: they are in its queue already, which costs no call to look at.
bool EventsQueued(const State& s) {
#if defined(SDL_VIDEO_DRIVER_X11)
    return s.xDisplay && XEventsQueued(static_cast<Display*>(s.xDisplay), QueuedAlready) > 0;
#else
    return false;
#endif
}

// What this program asked of the display goes out before it sleeps.
void FlushRequests(const State& s) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (s.xDisplay)
        XFlush(static_cast<Display*>(s.xDisplay));
#endif
}

} // namespace

uint64_t NowMicroseconds() {
    using namespace std::chrono;
    static const steady_clock::time_point origin = steady_clock::now();
    return static_cast<uint64_t>(duration_cast<microseconds>(steady_clock::now() - origin).count());
}

void QueueEmpty(void* state) {
    State& s = *static_cast<State*>(state);
    if (s.window && s.displayConnection < 0)
        FindDisplay(s);
    if (s.pacer.TakeHeld(NowMicroseconds()))
        ShowChanges(s);
    if (EventsQueued(s))
        return;
    FlushRequests(s);
    s.wait.Watch(s.displayConnection, s.windows.Server().PollHandle());
    const uint64_t now = NowMicroseconds();
    uint64_t timeout = s.pacer.WakeAt(now) - now;
    if (s.window && s.displayConnection < 0)
        timeout = std::min(timeout, kUnwatchedUs);
    s.pacer.Woke(s.wait.Wait(timeout));
    if (s.pacer.TakeHeld(NowMicroseconds()))
        ShowChanges(s);
}

bool InputDue(State& s) {
    return s.wait.DisplayDue(NowMicroseconds() / 1000, EventsQueued(s));
}

} // namespace plat::sdl
