// The real window: made at the first picture, full screen across the desktop while an
// exclusive mode is set (the mode letterboxed in it), else the size of the active window's
// client area showing that part of the emulated screen; hidden while no window is active.
#include "platform/backend/desktop/client_point.h"
#include "platform/backend/sdl/program_icon.h"
#include "platform/backend/sdl/sdl_state.h"

#include "platform/core/machine.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace plat::sdl {
namespace {

// The size of the real window when it is not full screen.
void WindowedSize(const State& s, int* width, int* height) {
    *width = s.shown.fullScreen ? s.shown.modeWidth : s.shown.clientWidth;
    *height = s.shown.fullScreen ? s.shown.modeHeight : s.shown.clientHeight;
}

void SetIcon(SDL_Window* window) {
    std::span<const uint8_t> file = ProgramIcon(machine().resourceId);
    IconImage icon;
    if (file.empty() || !DecodeIcon(file.data(), file.size(), &icon))
        return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        icon.argb.data(), icon.width, icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
        return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

// Full screen is asked of the desktop's window manager; without one (a bare X server) the
// window covers the display by its own geometry. Where SDL's display spans several monitors,
// the desktop's full screen would too: the window then covers one monitor by its geometry, and
// black windows the others.
void CoverDisplay(State& s, bool cover) {
    SDL_Rect bounds{0, 0, 0, 0};
    int display = SDL_GetWindowDisplayIndex(s.window);
    MonitorCover plan;
    if (cover && SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) == 0) {
        plan = PlanCover(s.window, bounds);
        SDL_SetWindowBordered(s.window, SDL_FALSE);
        SDL_SetWindowPosition(s.window, plan.picture.x, plan.picture.y);
        SDL_SetWindowSize(s.window, plan.picture.w, plan.picture.h);
    }
    SDL_SetWindowFullscreen(s.window,
                            cover && !plan.ownGeometry ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!cover)
        SDL_SetWindowBordered(s.window, SDL_TRUE);
    CoverOthers(s, plan.black);
}

// A screen whose pixels are of a kind the picture cannot be converted to (one bit, three
// bytes) ends the program as a lost display does: nothing would ever show.
[[noreturn]] void EndUnshowable(State& s) {
    std::fprintf(stderr, "%s: the display's pixels cannot show the picture\n",
                 program_invocation_short_name);
    s.windows.Server().Close();
    _exit(1);
}

// Brings the real window in line with what the program shows.
void ApplyLayout(State& s) {
    // The daemon's window is sized, placed and shown by the daemon.
    if (!s.window || s.daemonWindow)
        return;
    SDL_SetWindowTitle(s.window, s.shown.title.c_str());
    const bool full = s.shown.fullScreen;
    if (full != s.windowFullScreen) {
        CoverDisplay(s, full);
        s.windowFullScreen = full;
        s.windowWidth = s.windowHeight = 0;
    }
    int width = 0, height = 0;
    WindowedSize(s, &width, &height);
    if (!full && width > 0 && height > 0 && (width != s.windowWidth || height != s.windowHeight)) {
        SDL_SetWindowSize(s.window, width, height);
        s.windowWidth = width;
        s.windowHeight = height;
    }
    if (s.shown.windowActive)
        SDL_ShowWindow(s.window);
    else
        SDL_HideWindow(s.window);
    ShowCovers(s, s.shown.windowActive);
}

bool MakeWindow(State& s) {
    if (s.window)
        return true;
    int width = 0, height = 0;
    WindowedSize(s, &width, &height);
    s.window = s.daemonWindow ? AdoptDaemonWindow(s.daemonWindow)
                              : SDL_CreateWindow(s.shown.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                                 SDL_WINDOWPOS_CENTERED, width > 0 ? width : 640,
                                                 height > 0 ? height : 480, SDL_WINDOW_HIDDEN);
    if (!s.window)
        return false;
    // Before the layout: an OpenGL renderer makes the window anew.
    s.presenter = MakePresenter(s.window, !s.daemonWindow);
    if (!s.presenter)
        EndUnshowable(s);
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(s.window);
    s.pacer.SetRefresh(
        SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 ? mode.refresh_rate : 0);
    s.windowFullScreen = false;
    s.windowWidth = width;
    s.windowHeight = height;
    if (!s.daemonWindow)
        SetIcon(s.window);
    ApplyLayout(s);
    return true;
}

} // namespace

void Redraw(State& s) {
    if (s.presenter && !s.picture.Empty())
        s.presenter->Redraw(s.picture);
}

// Called at every write of the primary surface; what did not change is not shown again, and
// what changed again before the display's next refresh is shown at that refresh.
void Present(void* state, const PixelBuffer& primary, const PALETTEENTRY* palette,
             const KnownFill* fill) {
    State& s = *static_cast<State*>(state);
    if (!s.shown.windowActive)
        return;
    RECT region;
    if (!ShownRegion(primary.width, primary.height, s.shown.fullScreen, &region))
        return;
    if (!s.picture.Take(primary, palette, fill, region, &s.changed) || s.changed.empty())
        return;
    const PixelBuffer& pixels = s.picture.Pixels();
    s.unshown.Add(s.changed, pixels.width, pixels.height);
    if (MakeWindow(s) && s.pacer.Offer(NowMicroseconds()))
        ShowChanges(s);
}

void ShowChanges(State& s) {
    if (!s.presenter || s.unshown.Empty())
        return;
    s.unshown.Take(&s.changed);
    if (s.presenter->Show(s.picture, s.changed))
        s.frames.Shown(NowMicroseconds() / 1000);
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

void ShowCursor(void*, bool visible) {
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void RaiseRealWindow(State& s, bool topmost) {
    if (!s.window || s.daemonWindow)
        return;
    if (topmost)
        SDL_SetWindowAlwaysOnTop(s.window, SDL_TRUE);
    SDL_RaiseWindow(s.window);
}

bool ClientPoint(const State& s, int windowX, int windowY, int* x, int* y) {
    if (!s.window || !s.presenter)
        return false;
    int width = 0, height = 0;
    SDL_GetWindowSize(s.window, &width, &height);
    return desktop::ClientPoint(s.picture, width, height, windowX, windowY, x, y);
}

void CloseVideo(State& s) {
    RemoveCovers(s);
    s.presenter.reset();
    if (s.window)
        SDL_DestroyWindow(s.window);
    s.window = nullptr;
}

} // namespace plat::sdl
