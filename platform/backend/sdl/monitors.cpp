// The monitors of the display (on X, as Xinerama lists them: it also speaks for RandR's
// monitors; elsewhere SDL's displays) and the black windows over those the saver leaves out.
#include "platform/backend/sdl/monitors.h"

#include "platform/backend/sdl/sdl_state.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xinerama.h>

#include <algorithm>

namespace plat::sdl {
namespace {

// Chooses the monitor that shows the full-screen picture and keeps black windows over the others.
// PlanCover gathers the monitors and hands them to CoverMonitors, which works on rectangles alone
// and touches no window. CoverOthers turns the black rectangles into hidden windows kept in the
// state's blackouts, so ShowCovers has to follow before they are seen. RemoveCovers destroys them.
bool Same(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// SDL reads the version to know the layout of the structure and fails without it, so it is set
// first. The X11 fields may be used only after true.
bool X11Window(SDL_Window* window, SDL_SysWMinfo* info) {
    SDL_VERSION(&info->version);
    return SDL_GetWindowWMInfo(window, info) && info->subsystem == SDL_SYSWM_X11;
}

// Once Xinerama is active its answer is final, even an empty one; SDL's displays are asked only
// otherwise.
std::vector<SDL_Rect> Monitors(SDL_Window* window) {
    std::vector<SDL_Rect> monitors;
    SDL_SysWMinfo info;
    int count = 0;
    if (X11Window(window, &info) && XineramaIsActive(info.info.x11.display)) {
        if (XineramaScreenInfo* screens = XineramaQueryScreens(info.info.x11.display, &count)) {
            for (int i = 0; i < count; ++i)
                monitors.push_back(
                    {screens[i].x_org, screens[i].y_org, screens[i].width, screens[i].height});
            XFree(screens);
        }
        return monitors;
    }
    count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) == 0)
            monitors.push_back(bounds);
    }
    return monitors;
}

// The server paints an X window's background itself on every exposure; elsewhere the
// compositor keeps the one frame.
SDL_Window* BlackWindow(const SDL_Rect& area) {
    SDL_Window* window = SDL_CreateWindow("", area.x, area.y, area.w, area.h,
                                          SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP |
                                              SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_HIDDEN);
    if (!window)
        return nullptr;
    SDL_SysWMinfo info;
    if (X11Window(window, &info)) {
        Display* display = info.info.x11.display;
        // This sets only what later clears and exposures paint, not what the window holds now.
        XSetWindowBackground(display, info.info.x11.window,
                             BlackPixel(display, DefaultScreen(display)));
    } else if (SDL_Surface* surface = SDL_GetWindowSurface(window)) {
        SDL_FillRect(surface, nullptr, 0);
        SDL_UpdateWindowSurface(window);
    }
    return window;
}

} // namespace

// With a display of 3840x1080 at 0,0 and two monitors of 1920x1080 side by side, the left one
// becomes the picture, ownGeometry is true and the right one goes black. Rectangles that merely
// touch do not intersect.
MonitorCover CoverMonitors(const std::vector<SDL_Rect>& monitors, const SDL_Rect& display) {
    MonitorCover cover;
    cover.picture = display;
    for (const SDL_Rect& m : monitors)
        if (SDL_HasIntersection(&m, &display)) {
            cover.picture = m;
            break;
        }
    cover.ownGeometry = !Same(cover.picture, display);
    for (const SDL_Rect& m : monitors) {
        const bool listed = std::any_of(cover.black.begin(), cover.black.end(),
                                        [&](const SDL_Rect& b) { return Same(b, m); });
        // A monitor overlapping the picture is left out, since a black window there would hide
        // part of it.
        if (!listed && !SDL_HasIntersection(&m, &cover.picture))
            cover.black.push_back(m);
    }
    return cover;
}

MonitorCover PlanCover(SDL_Window* window, const SDL_Rect& display) {
    return CoverMonitors(Monitors(window), display);
}

void CoverOthers(State& s, const std::vector<SDL_Rect>& black) {
    // The old windows go first, so that a repeated call does not pile up covers.
    RemoveCovers(s);
    for (const SDL_Rect& area : black)
        if (SDL_Window* window = BlackWindow(area))
            s.blackouts.push_back(window);
}

void ShowCovers(State& s, bool visible) {
    for (SDL_Window* window : s.blackouts) {
        if (visible) {
            SDL_ShowWindow(window);
            SDL_SysWMinfo info;
            // Paints the background given at creation at once, without waiting for an exposure.
            if (X11Window(window, &info))
                XClearWindow(info.info.x11.display, info.info.x11.window);
        } else {
            SDL_HideWindow(window);
        }
    }
}

void RemoveCovers(State& s) {
    for (SDL_Window* window : s.blackouts)
        SDL_DestroyWindow(window);
    s.blackouts.clear();
}

} // namespace plat::sdl
