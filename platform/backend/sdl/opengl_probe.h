// Whether the display's OpenGL draws on a graphics processor or only in software (a thread
// pool of the processor's own), which decides how the window is drawn.
#pragma once

namespace plat::sdl {

// What a GL_RENDERER string says: true for the software rasterisers (and for none at all).
bool SoftwareRenderer(const char* renderer);

// Asks the display, once, in a child process of its own that ends with the answer, so that
// the driver (and the compiler a software one brings) is never loaded into this one. Called
// before this process opens the display; true where there is no OpenGL, or no answer within
// a few seconds.
void ProbeOpenGl();
// The answer of the probe; true when it was not made.
bool OnlySoftwareOpenGl();

} // namespace plat::sdl
