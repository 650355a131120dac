// Whether the X display that DISPLAY names answers at all: a server that takes the connection
// and then says nothing would hold Xlib, and the program with it, for ever.
#pragma once

#include <chrono>

namespace plat::sdl {

enum class XAnswer {
    Answers, // the connection was set up and closed again
    Refuses, // there is no such display, or it turned the connection down
    Silent,  // no answer within the time
};

// Opens and closes a connection of its own, on a thread of its own that is left behind,
// stuck, when the display stays silent.
XAnswer AskXDisplay(std::chrono::milliseconds limit);

} // namespace plat::sdl
