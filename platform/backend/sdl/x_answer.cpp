// The question is Xlib's own opening of the display, which includes the connection's set-up and
// a first round trip, so that every form of DISPLAY is asked as the program would use it.
#include "platform/backend/sdl/x_answer.h"

#include <X11/Xlib.h>

#include <future>
#include <memory>
#include <thread>

namespace plat::sdl {

XAnswer AskXDisplay(std::chrono::milliseconds limit) {
    auto answer = std::make_shared<std::promise<bool>>();
    std::future<bool> opened = answer->get_future();
    std::thread([answer] {
        Display* display = XOpenDisplay(nullptr);
        if (display)
            XCloseDisplay(display);
        answer->set_value(display != nullptr);
    }).detach();
    if (opened.wait_for(limit) != std::future_status::ready)
        return XAnswer::Silent;
    return opened.get() ? XAnswer::Answers : XAnswer::Refuses;
}

} // namespace plat::sdl
