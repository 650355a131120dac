// The empty queue's wait on a real display: the program's loop keeps polling, but between its
// looks the thread sleeps until input may have come or a millisecond (the clock's resolution)
// has passed, so that an idle frame loop costs next to nothing and a frame is never late; and
// the display's events are read when some may have come, not at every look.
#include "platform/backend/sdl/sdl_state.h"

#include <SDL_syswm.h>

namespace plat::sdl {
namespace {

constexpr int kWaitMs = 1;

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

} // namespace

void QueueEmpty(void* state) {
    State& s = *static_cast<State*>(state);
    if (s.window && s.displayConnection < 0)
        FindDisplay(s);
    s.wait.Watch(s.displayConnection, s.windows.Server().PollHandle());
    s.wait.Wait(kWaitMs);
}

// Events that the display's reader took in while the program talked to the display (waiting
// for a reply) wake no wait: they are in its queue already, which costs no call to look at.
bool InputDue(State& s) {
    bool queued = false;
#if defined(SDL_VIDEO_DRIVER_X11)
    queued = s.xDisplay && XEventsQueued(static_cast<Display*>(s.xDisplay), QueuedAlready) > 0;
#endif
    return s.wait.DisplayDue(SDL_GetTicks64(), queued);
}

} // namespace plat::sdl
