// The presenters that SDL serves: the window surface, painted where the picture changed and sent to
// the display in those rectangles only, and the renderer's texture, updated alike.
#include "platform/backend/sdl/presenter.h"

#include "platform/backend/picture/letterbox.h"
#include "platform/backend/sdl/opengl_probe.h"
#include "platform/backend/picture/scaled_paint.h"
#include "platform/backend/sdl/x11_presenter.h"

#include <algorithm>

namespace plat::sdl {
namespace {

// Takes the layout from the masks, so no channel order is assumed. A null format or pixels of 1 or
// 3 bytes are refused, and *format is then left as it was.
bool WindowFormatOf(const SDL_PixelFormat* f, WindowFormat* format) {
    if (!f || (f->BytesPerPixel != 2 && f->BytesPerPixel != 4))
        return false;
    *format = WindowFormat{f->BytesPerPixel, f->Rmask, f->Gmask, f->Bmask};
    return true;
}

// The window's own pixels, sent to the display by SDL (shared memory on X11).
class SurfacePresenter final : public Presenter {
public:
    explicit SurfacePresenter(SDL_Window* window) : m_window(window) {}

    bool Show(const Picture& picture, const std::vector<RECT>& changed) override {
        // Asked for at every call, since SDL drops a window's surface when the window is resized.
        SDL_Surface* surface = SDL_GetWindowSurface(m_window);
        WindowFormat format;
        if (!surface || !WindowFormatOf(surface->format, &format) ||
            !m_converter.Prepare(picture.Pixels().format, picture.Palette(), format)) {
            // The changes passed to this call are not painted, so the surface is forgotten and the
            // next Show that succeeds paints everything.
            m_surface = nullptr;
            return false;
        }
        const PixelBuffer& pixels = picture.Pixels();
        const Box box = Letterbox(pixels.width, pixels.height, surface->w, surface->h);
        // The pointer alone would not do: a new surface can get the old one's address. The box is
        // compared before Layout is given the new one.
        const bool whole = surface != m_surface || surface->w != m_width ||
                           surface->h != m_height || !(box == m_paint.Place());
        m_paint.Layout(pixels.width, pixels.height, box);
        m_surface = surface;
        m_width = surface->w;
        m_height = surface->h;
        const WindowPixels to{surface->pixels, surface->pitch, surface->w, surface->h, format};
        if (whole) {
            SDL_FillRect(surface, nullptr, 0); // the bars
            m_paint.Paint(pixels, m_converter, picture.Whole(), to);
            return SDL_UpdateWindowSurface(m_window) == 0;
        }
        // From here the surface still holds the last picture, so only the changed parts are
        // painted and sent, in window coordinates.
        m_rects.clear();
        for (const RECT& r : changed) {
            const Box painted = m_paint.Paint(pixels, m_converter, r, to);
            if (painted.width > 0)
                m_rects.push_back(SDL_Rect{painted.x, painted.y, painted.width, painted.height});
        }
        // With nothing painted the call succeeds without sending anything.
        return m_rects.empty() ||
               SDL_UpdateWindowSurfaceRects(m_window, m_rects.data(),
                                            static_cast<int>(m_rects.size())) == 0;
    }

    // A null m_surface never equals the window's surface, so Show takes its whole path and the
    // empty list loses nothing.
    void Redraw(const Picture& picture) override {
        m_surface = nullptr;
        Show(picture, {});
    }

private:
    SDL_Window* m_window;
    SDL_Surface* m_surface = nullptr; // what was painted last, whole
    int m_width = 0;
    int m_height = 0;
    RowConverter m_converter;
    ScaledPaint m_paint;
    std::vector<SDL_Rect> m_rects;
};

// A streaming texture of the picture's size, scaled into the window by the renderer.
class RendererPresenter final : public Presenter {
public:
    // Takes the renderer over: the destructor destroys it.
    explicit RendererPresenter(SDL_Renderer* renderer) : m_renderer(renderer) {}
    ~RendererPresenter() override {
        // The texture goes first, because destroying a renderer frees its textures too.
        if (m_texture)
            SDL_DestroyTexture(m_texture);
        SDL_DestroyRenderer(m_renderer);
    }
    // A copy would destroy the same renderer and texture a second time.
    RendererPresenter(const RendererPresenter&) = delete;
    RendererPresenter& operator=(const RendererPresenter&) = delete;

    bool Show(const Picture& picture, const std::vector<RECT>& changed) override {
        const PixelBuffer& pixels = picture.Pixels();
        const bool whole = pixels.width != m_width || pixels.height != m_height;
        // MakeTexture comes before m_frame.data() is taken below, as it reallocates the frame.
        if ((whole && !MakeTexture(pixels.width, pixels.height)) ||
            !m_converter.Prepare(pixels.format, picture.Palette(), kXrgb8888))
            return false;
        const WindowPixels to{m_frame.data(), m_width * 4, m_width, m_height, kXrgb8888};
        const std::vector<RECT> all{picture.Whole()};
        // The bounds start inside out, so left < right stays false until something is painted. In
        // a 640x480 picture, boxes 30x40 at (10,20) and 20x10 at (100,50) give left 10, top 20,
        // right 120, bottom 60: one upload of 110x40. Unchanged pixels between them are right too,
        // since m_frame keeps the whole picture.
        int left = m_width, top = m_height, right = 0, bottom = 0;
        for (const RECT& r : whole ? all : changed) {
            const Box b = m_paint.Paint(pixels, m_converter, r, to);
            if (b.width <= 0)
                continue;
            left = std::min(left, b.x);
            top = std::min(top, b.y);
            right = std::max(right, b.x + b.width);
            bottom = std::max(bottom, b.y + b.height);
        }
        if (left < right) {
            const SDL_Rect area{left, top, right - left, bottom - top};
            // The offset counts pixels, the pitch bytes: for that example 20 * 640 + 10 = 12810
            // and 2560.
            SDL_UpdateTexture(m_texture, &area,
                              m_frame.data() + static_cast<size_t>(top) * m_width + left,
                              m_width * 4);
        }
        Redraw(picture);
        return true;
    }

    // Draws from the texture, not from the argument; before the first texture there is nothing to
    // show.
    void Redraw(const Picture&) override {
        if (!m_texture)
            return;
        int width = 0, height = 0;
        // The size is asked for each time, so a resized window needs no other handling.
        SDL_GetRendererOutputSize(m_renderer, &width, &height);
        const Box box = Letterbox(m_width, m_height, width, height);
        const SDL_Rect to{box.x, box.y, box.width, box.height};
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        // The back buffer's content is undefined after a present, so bars and picture are drawn
        // anew each time.
        SDL_RenderClear(m_renderer);
        SDL_RenderCopy(m_renderer, m_texture, nullptr, &to);
        SDL_RenderPresent(m_renderer);
    }

private:
    bool MakeTexture(int width, int height) {
        if (m_texture)
            SDL_DestroyTexture(m_texture);
        m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_XRGB8888,
                                      SDL_TEXTUREACCESS_STREAMING, width, height);
        // On failure the size becomes 0x0 and the frame empty, so the next Show finds a different
        // size and tries again.
        m_width = m_texture ? width : 0;
        m_height = m_texture ? height : 0;
        m_frame.assign(static_cast<size_t>(m_width) * m_height, 0);
        // The box has the picture's own size: painting here only converts pixels, and
        // SDL_RenderCopy does the scaling.
        m_paint.Layout(m_width, m_height, Box{0, 0, m_width, m_height});
        return m_texture != nullptr;
    }

    SDL_Renderer* m_renderer;
    SDL_Texture* m_texture = nullptr;
    int m_width = 0;
    int m_height = 0;
    std::vector<uint32_t> m_frame; // what the texture holds
    RowConverter m_converter;
    ScaledPaint m_paint;
};

} // namespace

std::unique_ptr<Presenter> MakePresenter(SDL_Window* window, bool own) {
    // A renderer that cannot be made is no failure: control falls through to the window's pixels.
    if (SDL_GetHint(SDL_HINT_RENDER_DRIVER) || !OnlySoftwareOpenGl()) {
        if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0))
            return std::make_unique<RendererPresenter>(renderer);
    }
    std::unique_ptr<Presenter> presenter;
    switch (MakeX11Presenter(window, own, &presenter)) {
    case X11Result::Made:
        return presenter;
    case X11Result::Unshowable:
        return nullptr;
    case X11Result::NotX11:
        break;
    }
    // SDL would otherwise back the window's pixels with a renderer of its own.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The hint is set before this presenter's first Show asks for the window's surface, which is
    // when SDL chooses how to back it.
    return std::make_unique<SurfacePresenter>(window);
}

} // namespace plat::sdl
