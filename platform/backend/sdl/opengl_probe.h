// Whether the display's OpenGL draws on a graphics processor or only in software (a thread
// pool of the processor's own), which decides how the window is drawn.
#pragma once

namespace plat::sdl {

// What a GL_RENDERER string says: true for the software rasterisers (and for none at all).
bool SoftwareRenderer(const char* renderer);

// Asks the display once, through a hidden window of its own, so that the program's window
// keeps its visual; later calls answer as the first did. True where there is no OpenGL.
bool OnlySoftwareOpenGl();

} // namespace plat::sdl
