// The window channel on a real display: this program answers for its top-level windows, and
// FindWindowA and SetWindowPos reach those of the user's other programs on the same display.
#include "platform/backend/sdl/sdl_state.h"

#include "platform/backend/window_channel/channel_directory.h"
#include "platform/win32/window_access.h"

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

uint64_t Id(HWND hwnd) {
    return reinterpret_cast<uintptr_t>(hwnd);
}

HWND Handle(uint64_t id) {
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(id));
}

// Another program raising a window of this one does what SetWindowPos from another thread
// does on the real platform: the window hears of it while its thread takes in messages.
bool RaiseOwnWindow(State& s, uint64_t id, bool topmost) {
    HWND hwnd = Handle(id);
    if (!win32::IsTopLevelWindow(hwnd))
        return false;
    if (!SetWindowPos(hwnd, topmost ? HWND_TOPMOST : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE))
        return false;
    RaiseRealWindow(s, topmost);
    return true;
}

} // namespace

void OpenWindowChannel(State& s) {
    s.channelDirectory = channel::DisplayDirectory(DisplayName());
    channel::WindowDirectory windows;
    windows.find = [](const char* className, const char* windowName) {
        return Id(win32::FindLocalWindow(className, windowName));
    };
    windows.raise = [&s](uint64_t id, bool topmost) { return RaiseOwnWindow(s, id, topmost); };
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
