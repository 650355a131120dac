// The headless machine set up afresh for each picture, so that every picture of a mode is the
// same whatever was drawn before it.
#include "tools/demo_screen/demo_screen.h"

#include "display/display.h"
#include "platform/testapi/platform_test.h"
#include "sprites/sprite.h"

#include <cstdlib>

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

} // namespace

DemoScreen::DemoScreen() = default;

DemoScreen::~DemoScreen() {
    // The sprite leaves the display's cache before the display goes, and the display before
    // its window.
    m_sprite.reset();
    m_display.reset();
    if (m_window)
        DestroyWindow(m_window);
}

bool DemoScreen::Open(const char* bitmap, bool colorKeyed) {
    m_bitmapFailed = false;
    m_window = OpenWindow();
    if (!m_window)
        return false;
    m_display = std::make_unique<qelDisplay>();
    if (!m_display->Create(m_window, 640, 480, 640, 480, 16, 1, 0) || !m_display->m_backBuffer)
        return false;
    // Made after the display, which the sprite draws onto; its dissolve order is the
    // generator's next values.
    m_sprite = std::make_unique<qelSprite>();
    if (!m_sprite->LoadBitmap(bitmap, colorKeyed ? 1 : 0, 0, 0)) {
        m_sprite.reset();
        m_bitmapFailed = true;
        return false;
    }
    return true;
}

SIZE DemoScreen::BitmapSize() const {
    SIZE size{0, 0};
    if (m_sprite)
        m_sprite->GetSize(&size);
    return size;
}

bool DemoScreen::Draw(int mode, float alpha, int x, int y, plat::PixelBuffer* screen) {
    if (!m_sprite)
        return false;
    // Every picture starts from the black screen, as the first one does: the compositor clears
    // the back buffer and draws the sprite whole, whatever changed since the last.
    m_display->m_redrawAll = 1;
    m_sprite->m_transition = mode;
    m_sprite->SetAlpha(alpha);
    m_sprite->Draw(x, y);
    if (m_display->Present(0, 0) != 1 || !plat::test::Screen())
        return false;
    *screen = *plat::test::Screen();
    return true;
}

bool DrawPicture(const Drawing& drawing, int mode, Picture* picture) {
    DemoScreen screen;
    const bool opened = screen.Open(drawing.bitmap.c_str(), drawing.colorKeyed);
    picture->bitmapFailed = screen.BitmapFailed();
    if (!opened)
        return false;
    const SIZE size = screen.BitmapSize();
    picture->spriteWidth = size.cx;
    picture->spriteHeight = size.cy;
    return screen.Draw(mode, drawing.alpha, drawing.x, drawing.y, &picture->screen);
}

bool RenderMode(const Drawing& drawing, int mode, Picture* picture) {
    // The fresh machine seeds the generator with 1; the picture's own seed comes after it.
    plat::test::Reset();
    srand(drawing.seed);
    const bool drawn = DrawPicture(drawing, mode, picture);
    plat::test::Reset();
    return drawn;
}
