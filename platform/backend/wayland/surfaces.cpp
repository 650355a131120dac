// The surfaces: the picture's, made at the first picture (full screen on the first output while
// an exclusive mode is set, the mode letterboxed in it; else a window of the active window's
// client size), and black ones over the other outputs. A frame is committed only once the
// compositor has shown the one before (its frame callback), with the damage of the tiles that
// changed since; frames drawn in between only add to those tiles.
#include "platform/backend/picture/letterbox.h"
#include "platform/backend/wayland/wayland_state.h"

#include <cerrno>
#include <climits>

namespace plat::wayland {
namespace {

void Released(void* data, wl_buffer* buffer);
const wl_buffer_listener kBuffer{.release = Released};

void* MakeBuffer(Surface& surface, const ShmBuffer& b) {
    wl_shm_pool* pool = wl_shm_create_pool(surface.state->shm, b.fd, static_cast<int32_t>(b.bytes));
    wl_buffer* buffer =
        wl_shm_pool_create_buffer(pool, 0, b.width, b.height, b.stride, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    if (buffer)
        wl_buffer_add_listener(buffer, &kBuffer, &surface);
    return buffer;
}

void DestroyBuffer(void* buffer) {
    if (buffer)
        wl_buffer_destroy(static_cast<wl_buffer*>(buffer));
}

bool IsWindow(const Surface& surface) {
    return surface.state->window.get() == &surface;
}

// The size of a surface's buffers: a window's is its client area's (the size it asked for; a
// compositor that offers another leaves the choice to the client); a full-screen surface's is
// what the compositor asked, else its output's.
void BufferSize(const State& s, const Surface& surface, wl_output* output, int* width,
                int* height) {
    const bool full = !IsWindow(surface) || s.windowFullScreen;
    *width = full ? surface.width : s.shown.clientWidth;
    *height = full ? surface.height : s.shown.clientHeight;
    if (*width > 0 && *height > 0)
        return;
    *width = s.shown.modeWidth;
    *height = s.shown.modeHeight;
    for (const auto& o : s.outputs)
        if (o->output == output && o->width > 0 && o->height > 0) {
            *width = o->width;
            *height = o->height;
        }
}

// A black surface's one buffer, whose memory is black as made.
void ShowBlack(Surface& surface) {
    int width = 0, height = 0;
    BufferSize(*surface.state, surface, nullptr, &width, &height);
    ShmBuffer* b = surface.pool.Acquire(width, height, 0, 0);
    if (!b || b->painted)
        return;
    wl_surface_attach(surface.surface, static_cast<wl_buffer*>(b->handle), 0, 0);
    wl_surface_damage_buffer(surface.surface, 0, 0, INT32_MAX, INT32_MAX);
    wl_surface_commit(surface.surface);
    surface.pool.Committed(*b, Damage{});
}

void Released(void* data, wl_buffer* buffer) {
    Surface& surface = *static_cast<Surface*>(data);
    surface.pool.Released(buffer);
    if (IsWindow(surface))
        ShowLatest(*surface.state);
}

void FrameDone(void* data, wl_callback* callback, uint32_t) {
    State& s = *static_cast<State*>(data);
    wl_callback_destroy(callback);
    s.frameCallback = nullptr;
    ShowLatest(s);
}
const wl_callback_listener kFrame{.done = FrameDone};

void XdgConfigure(void* data, xdg_surface* xdg, uint32_t serial) {
    Surface& surface = *static_cast<Surface*>(data);
    xdg_surface_ack_configure(xdg, serial);
    surface.configured = true;
    surface.width = surface.pendingWidth;
    surface.height = surface.pendingHeight;
    if (IsWindow(surface))
        ShowLatest(*surface.state);
    else
        ShowBlack(surface);
}
const xdg_surface_listener kXdgSurface{.configure = XdgConfigure};

void ToplevelConfigure(void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array*) {
    Surface& surface = *static_cast<Surface*>(data);
    surface.pendingWidth = width;
    surface.pendingHeight = height;
}

void ToplevelClose(void* data, xdg_toplevel*) {
    Surface& surface = *static_cast<Surface*>(data);
    if (!IsWindow(surface))
        return;
    InputEvent event;
    event.kind = InputKind::Close;
    DeliverInput(event);
}
const xdg_toplevel_listener kToplevel{.configure = ToplevelConfigure, .close = ToplevelClose};

// A toplevel, full screen on the output (null: the compositor's choice) or windowed at the
// size given; its first commit asks for the configure that lets buffers be attached.
std::unique_ptr<Surface> MakeSurface(State& s, const std::string& title, bool full,
                                     wl_output* output, int width, int height) {
    auto surface = std::make_unique<Surface>(&s);
    surface->surface = wl_compositor_create_surface(s.compositor);
    surface->xdg = xdg_wm_base_get_xdg_surface(s.wmBase, surface->surface);
    xdg_surface_add_listener(surface->xdg, &kXdgSurface, surface.get());
    surface->toplevel = xdg_surface_get_toplevel(surface->xdg);
    xdg_toplevel_add_listener(surface->toplevel, &kToplevel, surface.get());
    xdg_toplevel_set_title(surface->toplevel, title.c_str());
    xdg_toplevel_set_app_id(surface->toplevel, program_invocation_short_name);
    if (full) {
        xdg_toplevel_set_fullscreen(surface->toplevel, output);
    } else {
        // A window of a fixed size: a tiling compositor floats it rather than stretch it.
        xdg_toplevel_set_min_size(surface->toplevel, width, height);
        xdg_toplevel_set_max_size(surface->toplevel, width, height);
    }
    wl_surface_commit(surface->surface);
    return surface;
}

void RemoveSurfaces(State& s) {
    if (s.frameCallback)
        wl_callback_destroy(s.frameCallback);
    s.frameCallback = nullptr;
    s.blackouts.clear();
    s.window.reset();
    s.pointerSurface = nullptr;
}

bool MakeWindow(State& s) {
    if (s.window)
        return true;
    if (!s.compositor || !s.shm || !s.wmBase)
        CannotShow(s, "it offers no xdg-shell surfaces in shared memory");
    wl_output* first = s.outputs.empty() ? nullptr : s.outputs.front()->output;
    s.windowFullScreen = s.shown.fullScreen;
    s.window = MakeSurface(s, s.shown.title, s.shown.fullScreen, first, s.shown.clientWidth,
                           s.shown.clientHeight);
    if (s.shown.fullScreen)
        for (size_t i = 1; i < s.outputs.size(); ++i)
            s.blackouts.push_back(MakeSurface(s, "", true, s.outputs[i]->output, 0, 0));
    s.pending.Reset(s.picture.Pixels().width, s.picture.Pixels().height);
    s.pending.AddAll();
    wl_display_flush(s.display);
    return true;
}

// Brings the surfaces in line with what the program shows: a change between full screen and a
// window, or of the window's size, makes the surface anew at the next picture.
void ApplyLayout(State& s) {
    if (!s.window)
        return;
    if (!s.shown.windowActive || s.shown.fullScreen != s.windowFullScreen) {
        RemoveSurfaces(s);
        if (s.shown.windowActive && !s.picture.Empty())
            MakeWindow(s);
        wl_display_flush(s.display);
        return;
    }
    xdg_toplevel_set_title(s.window->toplevel, s.shown.title.c_str());
    if (!s.shown.fullScreen) {
        xdg_toplevel_set_min_size(s.window->toplevel, s.shown.clientWidth, s.shown.clientHeight);
        xdg_toplevel_set_max_size(s.window->toplevel, s.shown.clientWidth, s.shown.clientHeight);
    }
    ShowLatest(s);
}

} // namespace

Surface::Surface(State* s)
    : state(s), pool([this](const ShmBuffer& b) { return MakeBuffer(*this, b); }, DestroyBuffer) {}

Surface::~Surface() {
    pool.Clear();
    if (toplevel)
        xdg_toplevel_destroy(toplevel);
    if (xdg)
        xdg_surface_destroy(xdg);
    if (surface)
        wl_surface_destroy(surface);
}

void ShowLatest(State& s) {
    Surface* w = s.window.get();
    if (!w || !w->configured || s.frameCallback || s.picture.Empty())
        return;
    const PixelBuffer& picture = s.picture.Pixels();
    int width = 0, height = 0;
    BufferSize(s, *w, s.outputs.empty() ? nullptr : s.outputs.front()->output, &width, &height);
    ShmBuffer* b = w->pool.Acquire(width, height, picture.width, picture.height);
    // All held by the compositor: the first it lets go of brings the wait to an end.
    if (!b || (b->painted && s.pending.Empty()) ||
        !s.converter.Prepare(picture.format, s.picture.Palette(), kXrgb8888))
        return;
    w->shownWidth = width;
    w->shownHeight = height;
    const Box box = Letterbox(picture.width, picture.height, width, height);
    if (!(box == s.paint.Place()) || !b->painted)
        s.paint.Layout(picture.width, picture.height, box);
    const WindowPixels to{b->pixels, b->stride, b->width, b->height, kXrgb8888};
    if (!b->painted) {
        s.paint.Paint(picture, s.converter, s.picture.Whole(), to); // the bars are black already
        wl_surface_damage_buffer(w->surface, 0, 0, INT32_MAX, INT32_MAX);
    } else {
        Damage behind = b->stale;
        behind.Remove(s.pending);
        for (const RECT& r : behind.Runs())
            s.paint.Paint(picture, s.converter, r, to);
        for (const RECT& r : s.pending.Runs()) {
            const Box painted = s.paint.Paint(picture, s.converter, r, to);
            if (painted.width > 0)
                wl_surface_damage_buffer(w->surface, painted.x, painted.y, painted.width,
                                         painted.height);
        }
    }
    wl_surface_attach(w->surface, static_cast<wl_buffer*>(b->handle), 0, 0);
    s.frameCallback = wl_surface_frame(w->surface);
    wl_callback_add_listener(s.frameCallback, &kFrame, &s);
    wl_surface_commit(w->surface);
    w->pool.Committed(*b, s.pending);
    s.pending.Clear();
    // The compositor's callback paces the commits; the pacer only counts the refreshes from
    // them, for the wait of a thread with nothing to show.
    s.pacer.Offer(NowUs());
    s.frames.Shown(NowMs());
    wl_display_flush(s.display);
}

// Called at every write of the primary surface; what did not change is not shown again.
void Present(void* state, const PixelBuffer& primary, const PALETTEENTRY* palette,
             const KnownFill* fill) {
    State& s = *static_cast<State*>(state);
    if (!s.shown.windowActive)
        return;
    RECT region;
    if (!ShownRegion(primary.width, primary.height, s.shown.fullScreen, &region))
        return;
    if (!s.picture.Take(primary, palette, fill, region, &s.changed) || s.changed.empty() ||
        !MakeWindow(s))
        return;
    const PixelBuffer& picture = s.picture.Pixels();
    if (!s.pending.Sized(picture.width, picture.height))
        s.pending.Reset(picture.width, picture.height);
    for (const RECT& r : s.changed)
        s.pending.Add(r);
    ShowLatest(s);
}

void SetDisplayMode(void* state, int width, int height, int, bool fullScreen) {
    State& s = *static_cast<State*>(state);
    s.shown.SetMode(width, height, fullScreen);
    ApplyLayout(s);
}

void WindowChanged(void* state, const ShownWindow& window) {
    State& s = *static_cast<State*>(state);
    s.shown.SetWindow(window);
    ApplyLayout(s);
}

// Only hiding is done here: a cursor image of our own would need a cursor theme, and the
// compositor's stays where the program never hid it.
void ShowCursor(void* state, bool visible) {
    State& s = *static_cast<State*>(state);
    s.cursorVisible = visible;
    if (!visible && s.pointer && s.pointerSurface)
        wl_pointer_set_cursor(s.pointer, s.pointerSerial, nullptr, 0, 0);
}

bool OwnSurface(const State& s, wl_surface* surface) {
    if (!surface)
        return false;
    if (s.window && s.window->surface == surface)
        return true;
    for (const auto& b : s.blackouts)
        if (b->surface == surface)
            return true;
    return false;
}

void CloseVideo(State& s) {
    RemoveSurfaces(s);
}

} // namespace plat::wayland
