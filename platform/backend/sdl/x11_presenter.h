// The picture straight into a window on an X display: each changed area converted into shared
// memory (a ring of it, a fraction of the window's size) and put on the window from there,
// with no copy of the whole window kept in this process. 8-bit screens show it through colour
// cells of a 3-3-2 layout.
#pragma once

#include "platform/backend/sdl/presenter.h"

namespace plat::sdl {

enum class X11Result { Made, NotX11, Unshowable };

// The presenter of the window, where it is on an X display whose pixels it can make (Made);
// own: the window is this program's (not the daemon's), whose colour map it may choose.
X11Result MakeX11Presenter(SDL_Window* window, bool own, std::unique_ptr<Presenter>* presenter);

} // namespace plat::sdl
