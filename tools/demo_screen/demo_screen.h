// One headless run of the sprite layer: a 640 x 480 x 16 full-screen display, the bitmap drawn
// in one mode, the screen after Present.
#pragma once

#include "platform/core/pixels.h"

#include <string>

// What to draw: the bitmap, where and at what alpha, and the dissolves' seed.
struct Drawing {
    std::string bitmap;
    float alpha = 1.0f;
    int x = 0;
    int y = 0;
    unsigned seed = 1;
    bool colorKeyed = true;
};

struct Picture {
    plat::PixelBuffer screen;
    int spriteWidth = 0;
    int spriteHeight = 0;
    bool bitmapFailed = false; // why a render failed: the bitmap, not the display
};

// The screen after drawing the bitmap with the given mode; false when the display cannot be
// created or the bitmap cannot be loaded.
bool RenderMode(const Drawing& drawing, int mode, Picture* picture);
// The steps of RenderMode on the machine as it is: window, display, bitmap, draw and Present,
// and everything made destroyed again.
bool DrawPicture(const Drawing& drawing, int mode, Picture* picture);
