// The seam between the platform's services and a backend, the whole of it in both directions:
// the table of calls down (what a real display does for the program) and the calls up beside
// it (what a backend may tell or ask the services). A backend sees this header, platform/core
// and the picture code, never a service's own headers; the services reach a backend only
// through the table. The table is chosen once at process start; selection lives in this
// folder: the slot in backend.cpp, a program run's choice in select/.
#pragma once

#include "platform/core/pixels.h"

#include <cstdint>

namespace plat {

// ------------------------------------------------------------------ input

enum class InputKind {
    Key,    // WM_KEYDOWN / WM_KEYUP
    SysKey, // WM_SYSKEYDOWN / WM_SYSKEYUP (Alt combinations, F10)
    Button, // WM_xBUTTONDOWN / WM_xBUTTONUP
    Wheel,  // WM_MOUSEWHEEL
    Move,   // WM_MOUSEMOVE
    Close,  // the desktop asks to close the window: destroyed as by DestroyWindow
};

enum class MouseButton { Left, Right, Middle };

// User input as a backend reports it; the window manager turns each event into the window
// messages of the real platform.
struct InputEvent {
    InputKind kind = InputKind::Key;
    uint32_t virtualKey = 0; // Key, SysKey: Windows virtual-key code
    bool down = true;        // Key, SysKey, Button: press or release
    MouseButton button = MouseButton::Left;
    int wheelDelta = 0; // Wheel: multiples of WHEEL_DELTA
    int x = 0, y = 0;   // Move, Button, Wheel: client coordinates of the active window
};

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

// ------------------------------------------------------------------ calls down

// The active top-level window (the one input goes to) as a real display shows it.
struct ShownWindow {
    bool visible = false; // false: none is active
    int width = 0;        // its client size
    int height = 0;
    const char* title = ""; // its title, valid during the call
};

struct Backend {
    const char* name = nullptr;
    void* state = nullptr; // private to the backend

    // The primary surface changed: show it. palette is non-null at 8 bits per pixel; fill is
    // what is known of the pixels (one value but in its drawn tiles), null when nothing is.
    void (*present)(void* state, const PixelBuffer& primary, const PALETTEENTRY* palette,
                    const KnownFill* fill) = nullptr;
    // Move input that is due into the message queues (through DeliverInput).
    void (*pumpInput)(void* state) = nullptr;
    // The thread's message queue was found empty by PeekMessageA.
    void (*queueEmpty)(void* state) = nullptr;
    // Milliseconds of the multimedia clock, wrapping at 2^32.
    uint32_t (*clock)(void* state) = nullptr;
    // Seconds of the calendar clock.
    int64_t (*calendarTime)(void* state) = nullptr;
    // The cursor's display count crossed zero.
    void (*showCursor)(void* state, bool visible) = nullptr;
    // An exclusive display mode was set (fullScreen) or the desktop mode is back.
    void (*setDisplayMode)(void* state, int width, int height, int bits, bool fullScreen) = nullptr;
    // The active top-level window changed, or its client size did.
    void (*windowChanged)(void* state, const ShownWindow& window) = nullptr;
    // Top-level windows of the user's other programs on the same display, for FindWindowA and
    // SetWindowPos when no window of this program matches. findWindow returns a token below
    // 2^32 for the first window with the class (any case) and title, either null for any, or
    // 0 for none; raiseWindow puts that window at the top (of the topmost band when asked).
    uint32_t (*findWindow)(void* state, const char* className, const char* windowName) = nullptr;
    bool (*raiseWindow)(void* state, uint32_t token, bool topmost) = nullptr;
};

// The backend in use, which the platform's services read on every call that needs it; one
// that does nothing until a program, tool or test selects another (null: that one again).
const Backend& CurrentBackend();
void SelectBackend(const Backend* backend);
// The window a program run draws into where its command line names one, by the X screen-saver
// hacks' conventions. Named by neither: a window of its own, or the daemon's where
// XSCREENSAVER_WINDOW names one.
struct StartWindow {
    bool root = false;        // the root window, or the daemon's where the variable names one
    const char* id = nullptr; // a window id as given, checked by the backend
};
// The hacks' starts, each the whole command line: -root and -window-id ID, also with two
// hyphens. False (the window left as it was) for any other command line.
bool ParseHackStart(int argc, char** argv, StartWindow* window);

// Selects the backend for a program run: the real display when one opens, showing the picture
// in the window asked for (defined by the backend-selection library, plat_select, that
// executables link).
void StartBackend(const StartWindow& window = {});
// The real display's backend, opened (a Wayland display, else X11 through SDL; X11 only where
// an X window is asked for), or null when none opens; also plat_select's.
const Backend* OpenRealDisplay(const StartWindow& window = {});

// The headless backend, always built: no window, virtual or real clock, scripted input.
const Backend* HeadlessBackend();

// ------------------------------------------------------------------ the screen

// What the display shows: the primary surface of the DirectDraw object in use. DirectDraw
// publishes it whenever it changes (created, written, released: primary null), which presents
// it through the backend; palette is non-null at 8 bits per pixel; fill is what is known of the
// pixels, null when nothing is.
void PublishScreen(const PixelBuffer* primary, const PALETTEENTRY* palette,
                   const KnownFill* fill = nullptr);
const PixelBuffer* CurrentScreen();
const PALETTEENTRY* CurrentScreenPalette();
int ScreenPresentCount();
// No screen and no presents counted, as in a new process (for the test API's Reset).
void ResetScreen();

// ------------------------------------------------------------------ calls up
// Answered by the window manager; a backend calls them while the program's thread is in one
// of the table's calls.

// Delivers one event to the active top-level window's queue; dropped without one.
void DeliverInput(const InputEvent& event);
// Whether a key arrives as a system key (WM_SYSKEYDOWN / WM_SYSKEYUP): F10, the Alt key itself
// and anything pressed or released with Alt held, unless Ctrl is held too (Ctrl+Alt types
// characters on many layouts).
bool IsSystemKey(uint32_t virtualKey, bool altHeld, bool ctrlHeld);
// The active window's client area in screen coordinates; false while none is active.
bool ActiveClientRect(RECT* client);
// The part of a screen of width x height that a real display shows of the program: all of it
// while an exclusive mode is set, else the active window's client area; false without one.
bool ShownRegion(int width, int height, bool fullScreen, RECT* region);
// For other programs on the display (the window channel): the first of this program's
// top-level windows with the class (any case) and title, either null for any, as a number that
// names it (0: none); and putting such a window at the top (of the topmost band when asked),
// false when it names none.
uint64_t FindOwnWindow(const char* className, const char* windowName);
bool RaiseOwnWindow(uint64_t window, bool topmost);

} // namespace plat
