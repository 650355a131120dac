// The backend of a Wayland display: the emulated screen in a surface of the compositor's.
#pragma once

#include "platform/backend/backend.h"

namespace plat::wayland {

// Connects to the display that WAYLAND_DISPLAY names (once; later calls answer as the first
// did) and starts answering other programs about this one's windows. False when the variable
// names none or it does not open.
bool Open();

// The backend's table; select it only after Open succeeded.
const Backend* WaylandBackend();

} // namespace plat::wayland
