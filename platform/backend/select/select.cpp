// The backend of a program run: the real display when one can be opened, a Wayland display
// through the wayland backend unless a screen-saver daemon handed over an X window to draw in,
// else an X display through SDL. Without one, the machine has no display driver, so the program's
// start-up fails as it would on such a machine; the first window it shows is the moment to say why,
// once.
#include "platform/backend/backend.h"
#include "platform/backend/headless/headless_access.h"
#include "platform/backend/sdl/sdl_access.h"
#include "platform/backend/wayland/wayland_access.h"
#include "platform/core/machine.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace plat {
namespace {

void SayNoDisplay(void*, const ShownWindow& window) {
    static bool said = false;
    if (!window.visible || said)
        return;
    said = true;
    std::fprintf(stderr,
                 "%s: no display is available (DISPLAY or WAYLAND_DISPLAY names none that "
                 "opens); to record the saver instead: "
                 "fireworks-capture --seconds 10 --gif out.gif\n",
                 program_invocation_short_name);
}

Backend NoDisplay() {
    Backend backend = *HeadlessBackend();
    backend.name = "no display";
    backend.windowChanged = SayNoDisplay;
    return backend;
}

// A daemon's window, the root window and a window named by id are X windows, which only the X
// display shows.
bool XWindowHandedOver(const StartWindow& window) {
    const char* daemon = std::getenv("XSCREENSAVER_WINDOW");
    return window.root || window.id || (daemon && *daemon);
}

} // namespace

const Backend* OpenRealDisplay(const StartWindow& window) {
    if (!XWindowHandedOver(window) && wayland::Open())
        return wayland::WaylandBackend();
    if (sdl::Open(window))
        return sdl::SdlBackend();
    return nullptr;
}

void StartBackend(const StartWindow& window) {
    if (const Backend* display = OpenRealDisplay(window)) {
        SelectBackend(display);
        return;
    }
    static const Backend noDisplay = NoDisplay();
    headless::UseRealClock();
    machine().drivers.clear();
    SelectBackend(&noDisplay);
}

} // namespace plat
