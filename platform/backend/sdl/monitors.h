// Where the full-screen picture goes on a display of several monitors: one monitor shows it,
// the others are covered in black while it runs.
#pragma once

#include <SDL_rect.h>

#include <vector>

namespace plat::sdl {

struct MonitorCover {
    SDL_Rect picture{};          // what the saver's window covers
    bool ownGeometry = false;    // it is not SDL's display, whose full screen would be larger
    std::vector<SDL_Rect> black; // the other monitors, each once
};

// The first monitor within SDL's display of the window shows the picture; a monitor that
// overlaps it (a mirror) shows it too. With no monitor known, the display is the one.
MonitorCover CoverMonitors(const std::vector<SDL_Rect>& monitors, const SDL_Rect& display);

} // namespace plat::sdl
