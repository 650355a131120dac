// The window channel on a real display: this program answers for its top-level windows, and
// FindWindowA and SetWindowPos reach those of the user's other programs on the same display.
#include "platform/backend/sdl/sdl_state.h"

#include "platform/backend/window_channel/channel_directory.h"

#include <cstdlib>
#include <cstring>

namespace plat::sdl {
namespace {

// Found windows kept for raising; older ones are forgotten beyond this many.
constexpr size_t kMaxRemembered = 64;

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
    s.channelDirectory = channel::DisplayDirectory(DisplayName());
    channel::WindowDirectory windows;
    windows.find = FindOwnWindow;
    // The real window comes up with the one the program raised.
    windows.raise = [&s](uint64_t id, bool topmost) {
        if (!RaiseOwnWindow(id, topmost))
            return false;
        RaiseRealWindow(s, topmost);
        return true;
    };
    s.server.Open(s.channelDirectory, std::move(windows));
}

uint32_t FindWindow(void* state, const char* className, const char* windowName) {
    State& s = *static_cast<State*>(state);
    std::optional<channel::RemoteWindow> found =
        channel::FindRemoteWindow(s.channelDirectory, className, windowName);
    if (!found)
        return 0;
    // Tokens count up from 1, skipping 0 when they wrap.
    s.lastToken = s.lastToken == UINT32_MAX ? 1 : s.lastToken + 1;
    if (s.remote.size() >= kMaxRemembered)
        s.remote.erase(s.remote.begin());
    s.remote[s.lastToken] = *found;
    return s.lastToken;
}

bool RaiseWindow(void* state, uint32_t token, bool topmost) {
    State& s = *static_cast<State*>(state);
    auto it = s.remote.find(token);
    return it != s.remote.end() && channel::RaiseRemoteWindow(it->second, topmost);
}

} // namespace plat::sdl
