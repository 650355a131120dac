// The canvas: the full-screen mode letterboxed in it, else the active window's client area;
// blank while no window is active. The picture keeps its pixels (no smoothing) at any size.
#include "platform/backend/web/web_state.h"

#include <emscripten.h>

namespace plat::web {
namespace {

// clang-format off
EM_JS(int, web_canvas_width, (), { return Module.canvas.width; });
EM_JS(int, web_canvas_height, (), { return Module.canvas.height; });

// Keeps the picture in a canvas of its own size, then scales it into the box on a black
// canvas; at its own size it is put there as it is.
EM_JS(void, web_put_picture, (const uint8_t* pixels, int width, int height), {
    const picture = Module.qelPicture || (Module.qelPicture = document.createElement("canvas"));
    picture.width = width;
    picture.height = height;
    const bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
    picture.getContext("2d").putImageData(new ImageData(bytes, width, height), 0, 0);
});

EM_JS(void, web_draw_picture, (int x, int y, int width, int height), {
    const canvas = Module.canvas;
    const context = canvas.getContext("2d");
    const picture = Module.qelPicture;
    context.fillStyle = "#000";
    context.fillRect(0, 0, canvas.width, canvas.height);
    if (!picture || width <= 0 || height <= 0)
        return;
    if (x == 0 && y == 0 && width == picture.width && height == picture.height) {
        context.putImageData(picture.getContext("2d").getImageData(0, 0, width, height), 0, 0);
        return;
    }
    context.imageSmoothingEnabled = false;
    context.drawImage(picture, x, y, width, height);
});

EM_JS(void, web_set_cursor, (bool visible), {
    Module.canvas.style.cursor = visible ? "" : "none";
});

// Time spent on the frame since the browser's last turn ended, and the part of it spent
// putting the picture on the canvas, for the page's figures.
EM_JS(void, web_frame_drawn, (double workMs, double canvasMs), {
    if (Module.onFrame)
        Module.onFrame(workMs, canvasMs);
});
// clang-format on

// Canvas pixels are R, G, B, A in memory order.
void ToCanvasOrder(uint32_t* pixels, int count) {
    for (int i = 0; i < count; ++i) {
        const uint32_t p = pixels[i];
        const uint32_t r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
        pixels[i] = 0xFF000000u | b << 16 | g << 8 | r;
    }
}

// Takes the region as the picture; what changed of it goes to the canvas.
bool Show(State& s, const PixelBuffer& source, const PALETTEENTRY* palette, const KnownFill* fill,
          const RECT& region) {
    if (!s.picture.Take(source, palette, fill, region, &s.changed))
        return false;
    if (s.changed.empty())
        return true;
    const PixelBuffer& picture = s.picture.Pixels();
    if (!s.rows.Prepare(picture.format, s.picture.Palette(), kXrgb8888))
        return false;
    const int bytes = BytesPerPixel(picture.format);
    s.frame.resize(static_cast<size_t>(picture.width) * picture.height);
    for (const RECT& r : s.changed) {
        for (int y = r.top; y < r.bottom; ++y) {
            uint32_t* to = s.frame.data() + static_cast<size_t>(y) * picture.width + r.left;
            s.rows.Convert(picture.Row(y) + r.left * bytes, reinterpret_cast<uint8_t*>(to),
                           r.right - r.left);
            ToCanvasOrder(to, r.right - r.left);
        }
    }
    s.pictureWidth = picture.width;
    s.pictureHeight = picture.height;
    s.shown = s.picture.Region();
    web_put_picture(reinterpret_cast<const uint8_t*>(s.frame.data()), s.pictureWidth,
                    s.pictureHeight);
    Redraw(s);
    return true;
}

} // namespace

void Redraw(State& s) {
    s.box = Letterbox(s.pictureWidth, s.pictureHeight, web_canvas_width(), web_canvas_height());
    web_draw_picture(s.box.x, s.box.y, s.box.width, s.box.height);
}

void Present(void* state, const PixelBuffer& primary, const PALETTEENTRY* palette,
             const KnownFill* fill) {
    State& s = *static_cast<State*>(state);
    if (!s.windowActive)
        return;
    RECT region;
    if (!ShownRegion(primary.width, primary.height, s.fullScreen, &region))
        return;
    const double start = emscripten_get_now();
    if (!Show(s, primary, palette, fill, region))
        return;
    s.presented = true;
    const double end = emscripten_get_now();
    if (s.resumed > 0) // the first frame includes the start-up
        web_frame_drawn(end - s.resumed, end - start);
}

void ShowPicture(const PixelBuffer& picture, const PALETTEENTRY* palette) {
    Show(S(), picture, palette, nullptr, RECT{0, 0, picture.width, picture.height});
}

void SetDisplayMode(void* state, int, int, int, bool fullScreen) {
    static_cast<State*>(state)->fullScreen = fullScreen;
}

void WindowChanged(void* state, const ShownWindow& window) {
    State& s = *static_cast<State*>(state);
    s.windowActive = window.visible;
    if (!window.visible) {
        s.picture = Picture{}; // the next picture is shown whole
        s.pictureWidth = s.pictureHeight = 0;
        Redraw(s);
    }
}

void ShowCursor(void*, bool visible) {
    web_set_cursor(visible);
}

bool ClientPoint(const State& s, int canvasX, int canvasY, int* x, int* y) {
    RECT client;
    if (!s.windowActive || !ActiveClientRect(&client))
        return false;
    int px = 0, py = 0;
    if (!PictureAt(s.box, s.pictureWidth, s.pictureHeight, canvasX, canvasY, &px, &py))
        return false;
    *x = s.shown.left + px - client.left;
    *y = s.shown.top + py - client.top;
    return true;
}

} // namespace plat::web
