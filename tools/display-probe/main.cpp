// display-probe: exits 0 when a real display backend can open the display that DISPLAY or
// WAYLAND_DISPLAY names, as the programs would; 1 when it cannot.
#include "platform/backend/backend.h"

int main() {
    return plat::OpenRealDisplay() ? 0 : 1;
}
