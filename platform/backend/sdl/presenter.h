// How the picture reaches the real window: into the window's own pixels where OpenGL would only
// draw in software (no renderer, no thread pool), else through the accelerated renderer, which
// scales on the graphics processor.
#pragma once

#include "platform/backend/picture/picture.h"

#include <SDL.h>

#include <memory>
#include <vector>

namespace plat::sdl {

class Presenter {
public:
    virtual ~Presenter() = default;
    // Shows the picture's changed rectangles (picture coordinates), or all of it where the
    // window cannot keep what it showed; false when nothing could be shown.
    virtual bool Show(const Picture& picture, const std::vector<RECT>& changed) = 0;
    // Shows the whole picture again, for a window exposed or resized.
    virtual void Redraw(const Picture& picture) = 0;
};

// The presenter for the window: the renderer where the user names one (SDL_RENDER_DRIVER) or
// a graphics processor draws OpenGL and the renderer can be made, else the window's pixels:
// on an X display put there by this program (x11_presenter.h), elsewhere through SDL's copy
// of them. Null where the display's pixels cannot show the picture. own: the window is this
// program's, not the screen-saver daemon's.
std::unique_ptr<Presenter> MakePresenter(SDL_Window* window, bool own);

} // namespace plat::sdl
