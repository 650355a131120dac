// The sdl backend's table, its start and its clocks.
#include "platform/backend/sdl/sdl_state.h"

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace plat::sdl {
namespace {

// A desktop session names its display; without one SDL's probing of other ways only talks.
bool DisplayNamed() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// SDL's stand-ins for a display show nothing to anyone.
bool RealDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
}

uint32_t Clock(void*) {
    return static_cast<uint32_t>(SDL_GetTicks64());
}

int64_t CalendarTime(void*) {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// Left at exit: the socket goes, and the display is given back.
struct Session {
    State state;
    bool open = false;
    ~Session() {
        state.server.Close();
        if (open) {
            CloseVideo(state);
            SDL_Quit();
        }
    }
};

Session g_session;

const Backend kSdl{"sdl",      &g_session.state, Present,    PumpInput,      nullptr,
                   Clock,      CalendarTime,     ShowCursor, SetDisplayMode, WindowChanged,
                   FindWindow, RaiseWindow};

} // namespace

bool Open(const Options& options) {
    static const bool opened = [&] {
        // The desktop's own idle handling (the daemon that starts a saver) is left alone.
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        if (!DisplayNamed() || SDL_Init(SDL_INIT_VIDEO) != 0)
            return false;
        if (!RealDisplay()) {
            SDL_Quit();
            return false;
        }
        g_session.open = true;
        g_session.state.options = options;
        OpenWindowChannel(g_session.state);
        return true;
    }();
    return opened;
}

const Backend* SdlBackend() {
    return &kSdl;
}

} // namespace plat::sdl
