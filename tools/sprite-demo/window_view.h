// Showing sprite-demo's picture in a window of the real display.
#pragma once

#include "platform/core/pixels.h"

// Shows the screen in a window of its size until a key, a mouse button or the window's close
// box; false when no display is available.
bool ShowInWindow(const plat::PixelBuffer& screen);
