// Whether the X display that DISPLAY names answers at all: a server that takes the connection
// and then says nothing would hold Xlib, and the program with it, for ever.
#pragma once

#include <chrono>

namespace plat::sdl {

enum class XAnswer {
    Answers, // the connection was set up
    Refuses, // there is no such display, or it turned the connection down
    Silent,  // no answer within the time
};

// Asks on a connection of its own, on a thread of its own that is left behind, stuck, when
// the display stays silent. A connection that was answered stays open until this goes: a bare
// server starts afresh when its last client leaves, and would refuse the program's own
// connection while it does.
class XQuestion {
public:
    explicit XQuestion(std::chrono::milliseconds limit);
    ~XQuestion();
    XQuestion(const XQuestion&) = delete;
    XQuestion& operator=(const XQuestion&) = delete;

    XAnswer Answer() const { return m_answer; }

private:
    XAnswer m_answer = XAnswer::Silent;
    void* m_display = nullptr;
};

} // namespace plat::sdl
