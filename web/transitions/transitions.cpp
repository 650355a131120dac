// The transitions page's module: the demo screen's steps draw a bitmap through a mode at an alpha
// on the headless display, and the page's canvas shows the screen they made.
#include "platform/backend/web/web_access.h"
#include "tools/demo_screen/demo_screen.h"
#include "tools/demo_screen/modes.h"

#include <emscripten.h>

extern "C" {

// 1 when drawn, 0 when the bitmap cannot be loaded or the display not created.
EMSCRIPTEN_KEEPALIVE int qel_draw_transition(const char* bitmap, int mode, float alpha, int x,
                                             int y) {
    Drawing drawing;
    drawing.bitmap = bitmap;
    drawing.alpha = alpha;
    drawing.x = x;
    drawing.y = y;
    Picture picture;
    if (!RenderMode(drawing, mode, &picture))
        return 0;
    plat::web::ShowPicture(picture.screen, nullptr);
    return 1;
}

EMSCRIPTEN_KEEPALIVE int qel_last_mode() {
    return kLastMode;
}

// The family of a mode, for the picker's labels; null outside 0 to the last mode.
EMSCRIPTEN_KEEPALIVE const char* qel_mode_family(int mode) {
    return ModeFamily(mode);
}

} // extern "C"
