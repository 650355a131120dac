// The window channel of a display reached through SDL: keyed on the display SDL's driver opened.
#include "platform/backend/sdl/sdl_state.h"

#include <cstdlib>
#include <cstring>

namespace plat::sdl {
namespace {

// What names the display among the user's sessions.
std::string DisplayName() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* name = nullptr;
    if (driver && std::strcmp(driver, "x11") == 0)
        name = std::getenv("DISPLAY");
    else if (driver && std::strcmp(driver, "wayland") == 0)
        name = std::getenv("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : "wayland-0";
    return std::string(driver ? driver : "display") + "-" + (name ? name : "");
}

} // namespace

void OpenWindowChannel(State& s) {
    s.windows.Open(DisplayName(), [&s](bool topmost) { RaiseRealWindow(s, topmost); });
}

uint32_t FindWindow(void* state, const char* className, const char* windowName) {
    return static_cast<State*>(state)->windows.Find(className, windowName);
}

bool RaiseWindow(void* state, uint32_t token, bool topmost) {
    return static_cast<State*>(state)->windows.Raise(token, topmost);
}

} // namespace plat::sdl
