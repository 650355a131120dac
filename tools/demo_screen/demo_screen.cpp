// The headless machine set up afresh for each picture, so that every picture of a mode is the
// same whatever was drawn before it.
#include "tools/demo_screen/demo_screen.h"

#include "display/display.h"
#include "platform/testapi/platform_test.h"
#include "sprites/sprite.h"

#include <cstdlib>
#include <memory>

namespace {

HWND OpenWindow() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = "sprite-demo";
    if (!RegisterClassA(&windowClass))
        return nullptr;
    return CreateWindowExA(0, "sprite-demo", "sprite-demo", WS_POPUP, 0, 0, 640, 480, nullptr,
                           nullptr, nullptr, nullptr);
}

bool Draw(const Drawing& drawing, int mode, qelDisplay& display, Picture* picture) {
    display.m_backBuffer->Fill(nullptr, RGB(0, 0, 0));
    qelSprite sprite;
    if (!sprite.LoadBitmap(drawing.bitmap.c_str(), drawing.colorKeyed ? 1 : 0, 0, 0)) {
        picture->bitmapFailed = true;
        return false;
    }
    SIZE size;
    sprite.GetSize(&size);
    picture->spriteWidth = size.cx;
    picture->spriteHeight = size.cy;
    sprite.m_transition = mode;
    sprite.SetAlpha(drawing.alpha);
    sprite.Draw(drawing.x, drawing.y);
    // The sprite outlives the compositor pass that draws it.
    return display.Present(0, 0) == 1;
}

} // namespace

bool DrawPicture(const Drawing& drawing, int mode, Picture* picture) {
    picture->bitmapFailed = false;
    HWND window = OpenWindow();
    if (!window)
        return false;
    bool drawn = false;
    {
        auto display = std::make_unique<qelDisplay>();
        if (display->Create(window, 640, 480, 640, 480, 16, 1, 0) && display->m_backBuffer)
            drawn = Draw(drawing, mode, *display, picture);
        if (drawn && plat::test::Screen())
            picture->screen = *plat::test::Screen();
        else
            drawn = false;
    }
    DestroyWindow(window);
    return drawn;
}

bool RenderMode(const Drawing& drawing, int mode, Picture* picture) {
    // The fresh machine seeds the generator with 1; the picture's own seed comes after it.
    plat::test::Reset();
    srand(drawing.seed);
    const bool drawn = DrawPicture(drawing, mode, picture);
    plat::test::Reset();
    return drawn;
}
