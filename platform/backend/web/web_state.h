// The web backend's private state and the operations its files share.
#pragma once

#include "platform/backend/picture/letterbox.h"
#include "platform/backend/picture/picture.h"
#include "platform/backend/picture/row_convert.h"
#include "platform/backend/web/web_access.h"

#include <cstdint>
#include <vector>

namespace plat::web {

struct State {
    // What the program asked the display to show.
    bool fullScreen = false;
    bool windowActive = false; // a top-level window is active: the canvas shows it

    // The picture on the canvas and where it went.
    Picture picture;
    std::vector<RECT> changed; // the parts of it the last frame changed
    RowConverter rows;
    std::vector<uint32_t> frame; // RGBA bytes, as the canvas takes them
    int pictureWidth = 0;
    int pictureHeight = 0;
    RECT shown{}; // the part of the emulated screen on show, screen coordinates
    Box box;

    // The pointer in canvas coordinates, to tell a move from an event at the same place.
    PointerPlace pointer;

    // The browser's turns: when the last ended, and whether a frame was drawn since.
    double resumed = 0;
    bool presented = false;
};

State& S();

// Video (web_video.cpp).
void Present(void* state, const PixelBuffer& primary, const PALETTEENTRY* palette,
             const KnownFill* fill);
void SetDisplayMode(void* state, int width, int height, int bits, bool fullScreen);
void WindowChanged(void* state, const ShownWindow& window);
void ShowCursor(void* state, bool visible);
// Draws the last picture again, letterboxed to the canvas's size as it is now.
void Redraw(State& s);
// A canvas position as client coordinates of the active window; false while nothing shows.
bool ClientPoint(const State& s, int canvasX, int canvasY, int* x, int* y);

// Input (web_input.cpp).
void Listen();
void PumpInput(void* state);

} // namespace plat::web
