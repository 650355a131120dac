// The transitions page's module: sprite-demo's screen holds the page's bitmap, read once, and
// draws it through a mode at an alpha on the headless display; the page's canvas shows the
// screen it made.
#include "platform/backend/web/web_access.h"
#include "platform/testapi/platform_test.h"
#include "tools/demo_screen/demo_screen.h"
#include "tools/demo_screen/modes.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<DemoScreen> g_screen; // the bitmap last opened; null when that failed

} // namespace

extern "C" {

// Reads the bitmap onto a fresh machine seeded as sprite-demo seeds it by default, so that its
// pictures are sprite-demo's. "" when it is ready to draw; otherwise why it cannot be drawn.
EMSCRIPTEN_KEEPALIVE const char* qel_open_bitmap(const char* path) {
    g_screen.reset();
    plat::test::Reset();
    srand(Drawing{}.seed);
    auto screen = std::make_unique<DemoScreen>();
    if (!screen->Open(path, true))
        return screen->BitmapFailed() ? "it is not a bitmap the platform's reader takes"
                                      : "the display cannot be created";
    g_screen = std::move(screen);
    return "";
}

// The size of the bitmap opened, as the platform's reader found it; 0 without one.
EMSCRIPTEN_KEEPALIVE int qel_bitmap_width() {
    return g_screen ? g_screen->BitmapSize().cx : 0;
}

EMSCRIPTEN_KEEPALIVE int qel_bitmap_height() {
    return g_screen ? g_screen->BitmapSize().cy : 0;
}

// Draws the bitmap opened, its top-left corner at (x, y), and shows the screen: 1 when drawn,
// 0 without a bitmap or when the display fails.
EMSCRIPTEN_KEEPALIVE int qel_draw_bitmap(int mode, float alpha, int x, int y) {
    plat::PixelBuffer screen;
    if (!g_screen || !g_screen->Draw(mode, alpha, x, y, &screen))
        return 0;
    plat::web::ShowPicture(screen, nullptr);
    return 1;
}

EMSCRIPTEN_KEEPALIVE int qel_last_mode() {
    return kLastMode;
}

// The name of a mode, for the picker; null outside 0 to the last mode.
EMSCRIPTEN_KEEPALIVE const char* qel_mode_name(int mode) {
    return ModeName(mode);
}

} // extern "C"
