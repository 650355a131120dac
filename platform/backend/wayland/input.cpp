// The seat's keyboard and pointer as the input of the real platform: keys, buttons, the wheel
// and pointer moves in the active window's client coordinates, as the SDL driver gives them.
#include "platform/backend/desktop/client_point.h"
#include "platform/backend/wayland/wayland_state.h"

#include <linux/input-event-codes.h>

#include <cmath>

#include <windows.h>

namespace plat::wayland {
namespace {

// The axis units of one notch of a wheel.
constexpr double kNotch = 10.0;

// The file descriptor is handed over with the call: TakeKeymap closes it whether or not the keymap
// can be used.
void KeyboardKeymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
    static_cast<State*>(data)->keys.TakeKeymap(format, fd, size);
}
void KeyboardEnter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
void KeyboardLeave(void*, wl_keyboard*, uint32_t, wl_surface*) {}

void KeyboardKey(void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state) {
    const Keyboard& keys = static_cast<State*>(data)->keys;
    InputEvent event;
    event.virtualKey = keys.VirtualKey(key);
    // Needs virtualKey set first. Alt and Ctrl are as the last modifiers event left them, since
    // the key event itself carries no modifier state.
    event.kind = IsSystemKey(event.virtualKey, keys.AltHeld(), keys.CtrlHeld()) ? InputKind::SysKey
                                                                                : InputKind::Key;
    event.down = state == WL_KEYBOARD_KEY_STATE_PRESSED;
    DeliverInput(event);
}

void KeyboardModifiers(void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched,
                       uint32_t locked, uint32_t group) {
    static_cast<State*>(data)->keys.Modifiers(depressed, latched, locked, group);
}
// The repeat rate is not used; one key event from the compositor makes one InputEvent.
void KeyboardRepeat(void*, wl_keyboard*, int32_t, int32_t) {}

const wl_keyboard_listener kKeyboard{.keymap = KeyboardKeymap,
                                     .enter = KeyboardEnter,
                                     .leave = KeyboardLeave,
                                     .key = KeyboardKey,
                                     .modifiers = KeyboardModifiers,
                                     .repeat_info = KeyboardRepeat};

// A surface position as client coordinates: the picture's surface shows it letterboxed; over a
// black surface the pointer is at the picture's edge, as SDL's windows give it.
bool ClientPoint(const State& s, int x, int y, int* cx, int* cy) {
    // The order matters: the window is checked before its size is read, and a width of 0 means
    // that nothing is shown yet to map the point onto. On false the callers deliver no event.
    return s.window && s.window->shownWidth > 0 &&
           desktop::ClientPoint(s.picture, s.window->shownWidth, s.window->shownHeight, x, y, cx,
                                cy);
}

// A null surface is how Wayland hides the pointer image. The request needs the serial of the
// latest enter, so PointerEnter stores that before it calls this.
void HideCursor(State& s) {
    if (!s.cursorVisible)
        wl_pointer_set_cursor(s.pointer, s.pointerSerial, nullptr, 0, 0);
}

// The surface appearing under the pointer is no move of the mouse.
void PointerEnter(void* data, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t x,
                  wl_fixed_t y) {
    State& s = *static_cast<State*>(data);
    if (!OwnSurface(s, surface))
        return;
    s.pointerSerial = serial;
    s.pointerSurface = surface;
    // The place is noted without sending an event, so a first motion to the same whole pixel is
    // not taken for a move, and a click without any motion has a position.
    s.pointerPlace.MoveTo(wl_fixed_to_int(x), wl_fixed_to_int(y));
    HideCursor(s);
}

// With no pointer surface, motion, buttons and the wheel are dropped until the next enter on a
// surface of this program.
void PointerLeave(void* data, wl_pointer*, uint32_t, wl_surface*) {
    static_cast<State*>(data)->pointerSurface = nullptr;
}

void PointerMotion(void* data, wl_pointer*, uint32_t, wl_fixed_t fx, wl_fixed_t fy) {
    State& s = *static_cast<State*>(data);
    InputEvent event;
    event.kind = InputKind::Move;
    const int x = wl_fixed_to_int(fx), y = wl_fixed_to_int(fy);
    // MoveTo also records the place, which buttons and the wheel use later, so it has to run
    // before ClientPoint can turn the event down. Moves within one pixel come out as the same
    // whole coordinates and are not delivered.
    if (s.pointerSurface && s.pointerPlace.MoveTo(x, y) && ClientPoint(s, x, y, &event.x, &event.y))
        DeliverInput(event);
}

void PointerButton(void* data, wl_pointer*, uint32_t, uint32_t, uint32_t button, uint32_t state) {
    State& s = *static_cast<State*>(data);
    InputEvent event;
    event.kind = InputKind::Button;
    event.down = state == WL_POINTER_BUTTON_STATE_PRESSED;
    switch (button) {
    case BTN_LEFT:
        event.button = MouseButton::Left;
        break;
    case BTN_RIGHT:
        event.button = MouseButton::Right;
        break;
    case BTN_MIDDLE:
        event.button = MouseButton::Middle;
        break;
    default:
        return; // the platform's programs know three buttons
    }
    // A button event brings no coordinates of its own; the place of the last enter or motion
    // stands in for them.
    if (s.pointerSurface && ClientPoint(s, s.pointerPlace.x, s.pointerPlace.y, &event.x, &event.y))
        DeliverInput(event);
}

// A notch away from the user is +WHEEL_DELTA; the compositor counts a notch towards the user
// as positive units.
void PointerAxis(void* data, wl_pointer*, uint32_t, uint32_t axis, wl_fixed_t value) {
    State& s = *static_cast<State*>(data);
    if (axis != WL_POINTER_AXIS_VERTICAL_SCROLL || !s.pointerSurface)
        return;
    // Touchpads and fine wheels send parts of a notch, so the rest is kept between events. From 0,
    // a value of 15 makes the sum -1.5: one notch, a wheelDelta of -WHEEL_DELTA, and -0.5 left.
    // Another 5 makes it -1.0 and gives the next notch.
    s.wheel -= wl_fixed_to_double(value) / kNotch;
    // Truncating towards zero treats both directions alike; rounding down would turn -0.5 into a
    // full notch.
    const int notches = static_cast<int>(std::trunc(s.wheel));
    s.wheel -= notches;
    InputEvent event;
    event.kind = InputKind::Wheel;
    event.wheelDelta = notches * WHEEL_DELTA;
    if (notches != 0 && ClientPoint(s, s.pointerPlace.x, s.pointerPlace.y, &event.x, &event.y))
        DeliverInput(event);
}

void PointerFrame(void*, wl_pointer*) {}
void PointerAxisSource(void*, wl_pointer*, uint32_t) {}
void PointerAxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
void PointerAxisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}

// Filled in up to axis_discrete, the last pointer event of seat version 5, which is the highest
// bound. The empty handlers are needed, as libwayland aborts on an event without one.
const wl_pointer_listener kPointer{.enter = PointerEnter,
                                   .leave = PointerLeave,
                                   .motion = PointerMotion,
                                   .button = PointerButton,
                                   .axis = PointerAxis,
                                   .frame = PointerFrame,
                                   .axis_source = PointerAxisSource,
                                   .axis_stop = PointerAxisStop,
                                   .axis_discrete = PointerAxisDiscrete};

// Comes once after the seat is bound and again whenever a device is added or goes. Each call
// compares the flags with the objects held, so a repeated report of the same devices changes
// nothing.
void SeatCapabilities(void* data, wl_seat* seat, uint32_t capabilities) {
    State& s = *static_cast<State*>(data);
    const bool keyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
    const bool pointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
    if (keyboard && !s.keyboard) {
        s.keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(s.keyboard, &kKeyboard, &s);
    } else if (!keyboard && s.keyboard) {
        // The release request exists only from version 3 of the seat. On an older one the object
        // is destroyed on this side alone, since an unknown request would be a protocol error.
        if (wl_keyboard_get_version(s.keyboard) >= WL_KEYBOARD_RELEASE_SINCE_VERSION)
            wl_keyboard_release(s.keyboard);
        else
            wl_keyboard_destroy(s.keyboard);
        s.keyboard = nullptr;
    }
    if (pointer && !s.pointer) {
        s.pointer = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(s.pointer, &kPointer, &s);
    } else if (!pointer && s.pointer) {
        if (wl_pointer_get_version(s.pointer) >= WL_POINTER_RELEASE_SINCE_VERSION)
            wl_pointer_release(s.pointer);
        else
            wl_pointer_destroy(s.pointer);
        s.pointer = nullptr;
        // No leave event can arrive through a pointer that is gone, so the surface is forgotten
        // here.
        s.pointerSurface = nullptr;
    }
}
void SeatName(void*, wl_seat*, const char*) {}
const wl_seat_listener kSeat{.capabilities = SeatCapabilities, .name = SeatName};

} // namespace

// Called when the seat is bound. The State is kept by address in the seat, keyboard and pointer
// listeners, so it must stay where it is while they exist.
void ListenToSeat(State& s) {
    wl_seat_add_listener(s.seat, &kSeat, &s);
}

} // namespace plat::wayland
