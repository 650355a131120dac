// The pointer on a real window as the active window's client coordinates.
#pragma once

#include "platform/backend/picture/picture.h"

namespace plat::desktop {

// A position in a window of this size that shows the picture letterboxed, as client
// coordinates of the active window; false while nothing shows.
bool ClientPoint(const Picture& picture, int windowWidth, int windowHeight, int windowX,
                 int windowY, int* x, int* y);

} // namespace plat::desktop
