// Where pixels and input really come from. A backend is a small table of operations chosen
// once at process start; an entry may be null, and callers check before calling. Selection
// lives in this folder: the slot in backend.cpp, a program run's choice in select/.
#pragma once

#include "platform/core/pixels.h"

#include <cstdint>

namespace plat {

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
    // The active top-level window (the one input goes to) changed, or its client size did:
    // the client size of the active window, visible false when none is active.
    void (*windowChanged)(void* state, int width, int height, bool visible) = nullptr;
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
// Selects the backend for a program run: the real display when one opens (defined by the
// backend-selection library, plat_select, that executables link).
void StartBackend();
// The real display's backend, opened (a Wayland display, else X11 through SDL), or null when
// none opens; also plat_select's.
const Backend* OpenRealDisplay();

// The headless backend, always built: no window, virtual or real clock, scripted input.
const Backend* HeadlessBackend();

} // namespace plat
