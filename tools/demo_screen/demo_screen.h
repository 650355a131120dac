// One headless run of the sprite layer: a 640 x 480 x 16 full-screen display, the bitmap drawn
// in one mode, the screen after Present.
#pragma once

#include "platform/core/pixels.h"

#include <windows.h>

#include <memory>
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

class qelDisplay;
class qelSprite;

struct Picture {
    plat::PixelBuffer screen;
    int spriteWidth = 0;
    int spriteHeight = 0;
    bool bitmapFailed = false; // why a render failed: the bitmap, not the display
};

// The window, the display and one bitmap's sprite, made on the machine as it is and destroyed
// with the object. The bitmap is read once; it can be drawn as often as asked.
class DemoScreen {
public:
    DemoScreen();
    ~DemoScreen();
    DemoScreen(const DemoScreen&) = delete;
    DemoScreen& operator=(const DemoScreen&) = delete;

    // Makes the window and the display, then loads the bitmap; false when either fails, and
    // BitmapFailed() says whether the bitmap was the reason.
    bool Open(const char* bitmap, bool colorKeyed);
    bool BitmapFailed() const { return m_bitmapFailed; }
    // The bitmap's size as the platform read it; 0 x 0 until one is loaded.
    SIZE BitmapSize() const;
    // The bitmap alone on the black screen through mode at alpha, its top-left corner at (x, y):
    // the screen after Present, or false.
    bool Draw(int mode, float alpha, int x, int y, plat::PixelBuffer* screen);

private:
    HWND m_window = nullptr;
    std::unique_ptr<qelDisplay> m_display;
    std::unique_ptr<qelSprite> m_sprite;
    bool m_bitmapFailed = false;
};

// The screen after drawing the bitmap with the given mode; false when the display cannot be
// created or the bitmap cannot be loaded.
bool RenderMode(const Drawing& drawing, int mode, Picture* picture);
// The steps of RenderMode on the machine as it is: window, display, bitmap, draw and Present,
// and everything made destroyed again.
bool DrawPicture(const Drawing& drawing, int mode, Picture* picture);
