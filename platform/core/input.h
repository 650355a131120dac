// User input as the backends report it; the window manager turns each event into the window
// messages of the real platform.
#pragma once

#include <cstdint>

namespace plat {

enum class InputKind {
    Key,    // WM_KEYDOWN / WM_KEYUP
    SysKey, // WM_SYSKEYDOWN / WM_SYSKEYUP (Alt combinations, F10)
    Button, // WM_xBUTTONDOWN / WM_xBUTTONUP
    Wheel,  // WM_MOUSEWHEEL
    Move,   // WM_MOUSEMOVE
    Close,  // the desktop asks to close the window: destroyed as by DestroyWindow
};

enum class MouseButton { Left, Right, Middle };

struct InputEvent {
    InputKind kind = InputKind::Key;
    uint32_t virtualKey = 0; // Key, SysKey: Windows virtual-key code
    bool down = true;        // Key, SysKey, Button: press or release
    MouseButton button = MouseButton::Left;
    int wheelDelta = 0; // Wheel: multiples of WHEEL_DELTA
    int x = 0, y = 0;   // Move, Button, Wheel: client coordinates of the active window
};

// Whether a key arrives as a system key (WM_SYSKEYDOWN / WM_SYSKEYUP): F10, the Alt key itself
// and anything pressed or released with Alt held, unless Ctrl is held too (Ctrl+Alt types
// characters on many layouts). Implemented by the window manager.
bool IsSystemKey(uint32_t virtualKey, bool altHeld, bool ctrlHeld);
// The code of a key that has none of its own, so that it still makes key messages.
constexpr uint32_t kUnknownKey = 0xFF;

// Where the pointer was last seen, to tell a move from an event at the same place.
struct PointerPlace {
    bool known = false;
    int x = 0, y = 0;

    // Remembers the place; true when it is somewhere else than before.
    bool MoveTo(int newX, int newY) {
        const bool moved = !known || newX != x || newY != y;
        known = true;
        x = newX;
        y = newY;
        return moved;
    }
};

// Delivers one event to the active top-level window's queue (implemented by the window
// manager, called by the backends).
void DeliverInput(const InputEvent& event);

} // namespace plat
