// The question is Xlib's own opening of the display, which includes the connection's set-up and
// a first round trip, so that every form of DISPLAY is asked as the program would use it.
#include "platform/backend/sdl/x_answer.h"

#include <X11/Xlib.h>

#include <future>
#include <memory>
#include <thread>

namespace plat::sdl {

XQuestion::XQuestion(std::chrono::milliseconds limit) {
    auto answer = std::make_shared<std::promise<Display*>>();
    std::future<Display*> opened = answer->get_future();
    std::thread([answer] { answer->set_value(XOpenDisplay(nullptr)); }).detach();
    if (opened.wait_for(limit) != std::future_status::ready)
        return;
    m_display = opened.get();
    m_answer = m_display ? XAnswer::Answers : XAnswer::Refuses;
}

XQuestion::~XQuestion() {
    if (m_display)
        XCloseDisplay(static_cast<Display*>(m_display));
}

} // namespace plat::sdl
