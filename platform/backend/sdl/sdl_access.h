// The backend of a real display, through SDL2: the emulated screen in a window of the desktop.
#pragma once

#include "platform/backend/backend.h"

namespace plat::sdl {

// Connects to the display that DISPLAY or WAYLAND_DISPLAY names (once; later calls answer as
// the first did), showing the picture in the window asked for, and starts answering other
// programs about this one's windows. False when no real display can be opened.
bool Open(const StartWindow& window = {});

// The backend's table; select it only after Open succeeded.
const Backend* SdlBackend();

} // namespace plat::sdl
