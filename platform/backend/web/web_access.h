// The backend of a web page: the emulated screen drawn on the page's canvas (letterboxed to
// the canvas's size), the page's keys and pointer as input, its monotonic clock, and an idle
// message loop that gives the browser its turn.
#pragma once

#include "platform/backend/backend.h"

namespace plat::web {

// Starts listening to the page's input; the table is ready to select afterwards.
const Backend* WebBackend();

// Shows a picture on the canvas as the backend shows the primary surface, whatever backend is
// in use (a page drawing what the headless display made).
void ShowPicture(const PixelBuffer& picture, const PALETTEENTRY* palette);

} // namespace plat::web
