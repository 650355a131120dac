// display-probe: exits 0 when the sdl backend can open the display that DISPLAY or
// WAYLAND_DISPLAY names, as the programs would; 1 when it cannot.
#include "platform/backend/sdl/sdl_access.h"

int main() {
    return plat::sdl::Open() ? 0 : 1;
}
