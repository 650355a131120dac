// SDL's events as the input of the real platform: keys, buttons, the wheel and pointer moves
// in the active window's client coordinates, and the desktop's request to close.
#include "platform/backend/desktop/end_signals.h"
#include "platform/backend/sdl/key_map.h"
#include "platform/backend/sdl/sdl_state.h"

#include <SDL_syswm.h>
#include <windows.h>

namespace plat::sdl {
namespace {

void Deliver(InputKind kind) {
    InputEvent event;
    event.kind = kind;
    DeliverInput(event);
}

void Key(const SDL_KeyboardEvent& key) {
    InputEvent event;
    event.virtualKey = VirtualKey(key.keysym.sym, key.keysym.scancode);
    const bool alt = key.keysym.mod & KMOD_ALT;
    const bool ctrl = key.keysym.mod & KMOD_CTRL;
    event.kind = IsSystemKey(event.virtualKey, alt, ctrl) ? InputKind::SysKey : InputKind::Key;
    event.down = key.type == SDL_KEYDOWN;
    DeliverInput(event);
}

// The window appearing under the pointer is no move of the mouse: SDL reports one as it
// enters, after the window event, at the position it already holds.
void Entered(State& s) {
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    s.pointer.MoveTo(x, y);
}

void Motion(State& s, const SDL_MouseMotionEvent& motion) {
    InputEvent event;
    event.kind = InputKind::Move;
    if (s.pointer.MoveTo(motion.x, motion.y) &&
        ClientPoint(s, motion.x, motion.y, &event.x, &event.y))
        DeliverInput(event);
}

void Button(State& s, const SDL_MouseButtonEvent& button) {
    InputEvent event;
    event.kind = InputKind::Button;
    event.down = button.type == SDL_MOUSEBUTTONDOWN;
    switch (button.button) {
    case SDL_BUTTON_LEFT:
        event.button = MouseButton::Left;
        break;
    case SDL_BUTTON_RIGHT:
        event.button = MouseButton::Right;
        break;
    case SDL_BUTTON_MIDDLE:
        event.button = MouseButton::Middle;
        break;
    default:
        return; // the platform's programs know three buttons
    }
    s.pointer.MoveTo(button.x, button.y);
    if (ClientPoint(s, button.x, button.y, &event.x, &event.y))
        DeliverInput(event);
}

// A notch away from the user is +WHEEL_DELTA on both sides, unless the desktop flips it.
void Wheel(State& s, const SDL_MouseWheelEvent& wheel) {
    InputEvent event;
    event.kind = InputKind::Wheel;
    const int notches = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
    event.wheelDelta = notches * WHEEL_DELTA;
    if (notches != 0 && ClientPoint(s, s.pointer.x, s.pointer.y, &event.x, &event.y))
        DeliverInput(event);
}

void WindowEvent(State& s, const SDL_WindowEvent& window) {
    switch (window.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        Redraw(s);
        break;
    case SDL_WINDOWEVENT_ENTER:
        Entered(s);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        Deliver(InputKind::Close);
        break;
    default:
        break;
    }
}

// SDL passes the display's own events on only where the daemon's window is adopted: its
// destruction is the one looked for.
void DisplayEvent(const State& s, const SDL_SysWMmsg& message) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (message.subsystem == SDL_SYSWM_X11 && message.msg.x11.event.type == DestroyNotify &&
        message.msg.x11.event.xdestroywindow.window == s.daemonWindow)
        DaemonWindowGone();
#endif
}

} // namespace

// Other programs are answered here too: the program pumps its input all the time it runs. The
// channel and the display are read when the empty queue's wait found them readable.
void PumpInput(void* state) {
    State& s = *static_cast<State*>(state);
    if (s.wait.ChannelDue(NowMicroseconds() / 1000))
        s.windows.Server().Serve();
    if (desktop::TakeEndRequest())
        Deliver(InputKind::Close);
    if (!InputDue(s))
        return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT: // a signal to end, or the last window closed: as the close box
            Deliver(InputKind::Close);
            break;
        case SDL_WINDOWEVENT:
            WindowEvent(s, event.window);
            break;
        case SDL_SYSWMEVENT:
            DisplayEvent(s, *event.syswm.msg);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            Key(event.key);
            break;
        case SDL_MOUSEMOTION:
            Motion(s, event.motion);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            Button(s, event.button);
            break;
        case SDL_MOUSEWHEEL:
            Wheel(s, event.wheel);
            break;
        default:
            break;
        }
    }
}

} // namespace plat::sdl
