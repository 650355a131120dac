// The backend of a program run: the real display through SDL when one can be opened. Without
// one, the machine has no display driver, so the program's start-up fails as it would on
// such a machine; the first window it shows is the moment to say why, once.
#include "platform/backend/backend.h"
#include "platform/backend/headless/headless_access.h"
#include "platform/backend/sdl/sdl_access.h"
#include "platform/core/machine.h"

#include <cerrno>
#include <cstdio>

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

} // namespace

void StartBackend(const StartWindow& window) {
    if (sdl::Open(window)) {
        SelectBackend(sdl::SdlBackend());
        return;
    }
    static const Backend noDisplay = NoDisplay();
    headless::UseRealClock();
    machine().drivers.clear();
    SelectBackend(&noDisplay);
}

} // namespace plat
