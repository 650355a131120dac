// The daemon's window: named on the command line or in the environment, checked on the display,
// adopted by SDL; its size, place, stacking and input stay the daemon's.
#include "platform/backend/sdl/daemon_window.h"

#include "platform/backend/sdl/sdl_state.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace plat::sdl {
namespace {

constexpr uint32_t kLargestId = 0x1FFFFFFF;

int IgnoreError(Display*, XErrorEvent*) {
    return 0;
}

// Asked on a connection of its own, so that SDL never adopts a window that is not there or
// cannot be drawn into: what is wrong with it, or null.
const char* WindowProblem(uint32_t id) {
    const char* const missing = "names no window of this display";
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return missing;
    XErrorHandler previous = XSetErrorHandler(IgnoreError);
    XWindowAttributes attributes;
    const char* problem = missing;
    if (XGetWindowAttributes(display, id, &attributes) != 0)
        problem =
            attributes.c_class == InputOnly ? "names a window that cannot be drawn into" : nullptr;
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return problem;
}

// The default screen's root window, for the hacks' -root.
std::optional<uint32_t> RootWindowId() {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return std::nullopt;
    const uint32_t root = static_cast<uint32_t>(DefaultRootWindow(display));
    XCloseDisplay(display);
    return root;
}

} // namespace

std::optional<uint32_t> ParseWindowId(const char* text) {
    if (!text)
        return std::nullopt;
    int base = 10;
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text += 2;
    }
    uint64_t value = 0;
    if (!*text)
        return std::nullopt;
    for (; *text; ++text) {
        const char c = *text;
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            return std::nullopt;
        value = value * base + digit;
        if (value > kLargestId)
            return std::nullopt;
    }
    if (value == 0)
        return std::nullopt;
    return static_cast<uint32_t>(value);
}

uint64_t DaemonWindow(const StartWindow& start) {
    // The command line's id comes first, then the daemon's; -root without either is the root.
    const char* daemons = std::getenv("XSCREENSAVER_WINDOW");
    const char* text = start.id ? start.id : daemons;
    if (!text && !start.root)
        return 0;
    const char* source = start.id ? "-window-id" : daemons ? "XSCREENSAVER_WINDOW" : "-root";
    const char* driver = SDL_GetCurrentVideoDriver();
    std::optional<uint32_t> id = text ? ParseWindowId(text) : RootWindowId();
    const char* problem = nullptr;
    if (!driver || std::strcmp(driver, "x11") != 0)
        problem = "is for X displays only";
    else if (!id)
        problem = "holds no window id (decimal or 0x-hex)";
    else
        problem = WindowProblem(*id);
    if (problem) {
        std::fprintf(stderr, "%s: %s %s; a window of its own shows the saver\n",
                     program_invocation_short_name, source, problem);
        return 0;
    }
    return *id;
}

SDL_Window* AdoptDaemonWindow(uint64_t id) {
    SDL_Window* window = SDL_CreateWindowFrom(reinterpret_cast<void*>(static_cast<uintptr_t>(id)));
    if (!window)
        return nullptr;
    // SDL hears of the window's size, exposures and destruction only once this client asks for
    // them; what it asked for itself is kept. It tells of the destruction as a display event.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    XWindowAttributes attributes;
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 &&
        XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes))
        XSelectInput(info.info.x11.display, info.info.x11.window,
                     attributes.your_event_mask | StructureNotifyMask | ExposureMask);
    return window;
}

} // namespace plat::sdl
