// The empty queue's wait on a real display: the program's loop keeps polling, but between its
// looks the thread sleeps until input may have come or a millisecond (the clock's resolution)
// has passed, so that an idle frame loop costs next to nothing and a frame is never late.
#include "platform/backend/sdl/sdl_state.h"

#include <SDL_syswm.h>

namespace plat::sdl {
namespace {

constexpr int kWaitMs = 1;

// The connection SDL reads the window's events from; -1 where it is not an X display.
int DisplayConnection(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info))
        return -1;
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem == SDL_SYSWM_X11 && info.info.x11.display)
        return ConnectionNumber(info.info.x11.display);
#endif
    return -1;
}

} // namespace

void QueueEmpty(void* state) {
    State& s = *static_cast<State*>(state);
    if (s.window && s.displayConnection < 0)
        s.displayConnection = DisplayConnection(s.window);
    s.wait.Watch(s.displayConnection, s.server.PollHandle());
    s.wait.Wait(kWaitMs);
}

} // namespace plat::sdl
