// One headless run of the sprite layer: a 640 x 480 x 16 full-screen display, the bitmap drawn
// in one mode, the screen after Present.
#pragma once

#include "platform/core/pixels.h"

#include "options.h"

struct Picture {
    plat::PixelBuffer screen;
    int spriteWidth = 0;
    int spriteHeight = 0;
    bool bitmapFailed = false; // why a render failed: the bitmap, not the display
};

// The screen after drawing the bitmap with the given mode; false when the display cannot be
// created or the bitmap cannot be loaded.
bool RenderMode(const Options& options, int mode, Picture* picture);
// The steps of RenderMode on the machine as it is: window, display, bitmap, draw and Present,
// and everything made destroyed again.
bool DrawPicture(const Options& options, int mode, Picture* picture);
