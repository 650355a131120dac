// Where pixels and input really come from. A backend is a small table of operations chosen
// once at process start; an entry may be null, and callers check before calling.
#pragma once

#include "platform/core/pixels.h"

#include <cstdint>

namespace plat {

struct Backend {
    const char* name;
    void* state; // private to the backend

    // The primary surface changed: show it. palette is non-null at 8 bits per pixel.
    void (*present)(void* state, const PixelBuffer& primary, const PALETTEENTRY* palette);
    // Move input that is due into the message queues (through DeliverInput).
    void (*pumpInput)(void* state);
    // The thread's message queue was found empty by PeekMessageA.
    void (*queueEmpty)(void* state);
    // Milliseconds of the multimedia clock, wrapping at 2^32.
    uint32_t (*clock)(void* state);
    // Seconds of the calendar clock.
    int64_t (*calendarTime)(void* state);
    // The cursor's display count crossed zero.
    void (*showCursor)(void* state, bool visible);
    // An exclusive display mode was set (fullScreen) or the desktop mode is back.
    void (*setDisplayMode)(void* state, int width, int height, int bits, bool fullScreen);
    // The active top-level window (the one input goes to) changed, or its client size did:
    // the client size of the active window, visible false when none is active.
    void (*windowChanged)(void* state, int width, int height, bool visible);
    // Top-level windows of the user's other programs on the same display, for FindWindowA and
    // SetWindowPos when no window of this program matches. findWindow returns a token below
    // 2^32 for the first window with the class (any case) and title, either null for any, or
    // 0 for none; raiseWindow puts that window at the top (of the topmost band when asked).
    uint32_t (*findWindow)(void* state, const char* className, const char* windowName);
    bool (*raiseWindow)(void* state, uint32_t token, bool topmost);
};

// The backend in use; the headless one until an executable selects another.
const Backend& CurrentBackend();
void SelectBackend(const Backend* backend);

// The headless backend, always built: no window, virtual or real clock, scripted input.
const Backend* HeadlessBackend();

} // namespace plat
