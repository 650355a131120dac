// The published primary surface, presented through the backend in use.
#include "platform/backend/backend.h"

namespace plat {

namespace {
// Both pointers are borrowed: they are handed out again by the getters until the next publish or
// reset, so what they point to must live that long.
const PixelBuffer* g_screen = nullptr;
const PALETTEENTRY* g_palette = nullptr;
int g_presents = 0;
} // namespace

void PublishScreen(const PixelBuffer* primary, const PALETTEENTRY* palette, const KnownFill* fill) {
    g_screen = primary;
    g_palette = palette;
    // A null primary withdraws the screen without counting or presenting anything.
    if (!primary)
        return;
    // Counted even when the backend has no present function.
    ++g_presents;
    const Backend& backend = CurrentBackend();
    if (backend.present)
        backend.present(backend.state, *primary, palette, fill);
}

const PixelBuffer* CurrentScreen() {
    return g_screen;
}
const PALETTEENTRY* CurrentScreenPalette() {
    return g_palette;
}
int ScreenPresentCount() {
    return g_presents;
}

void ResetScreen() {
    g_screen = nullptr;
    g_palette = nullptr;
    g_presents = 0;
}

} // namespace plat
