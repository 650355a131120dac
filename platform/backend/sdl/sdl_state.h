// The sdl backend's private state and the operations its files share.
#pragma once

#include "platform/backend/picture/changed_tiles.h"
#include "platform/backend/picture/frame_pacer.h"
#include "platform/backend/picture/picture.h"
#include "platform/backend/desktop/frame_count.h"
#include "platform/backend/desktop/program_windows.h"
#include "platform/backend/desktop/shown_layout.h"
#include "platform/backend/sdl/idle_wait.h"
#include "platform/backend/sdl/monitors.h"
#include "platform/backend/sdl/presenter.h"
#include "platform/backend/sdl/sdl_access.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat::sdl {

struct State {
    bool opened = false; // this backend is the program's display

    // What the program asked the display to show.
    desktop::ShownLayout shown;

    // The real window, made at the first picture: the screen-saver daemon's when it handed
    // one over (its X id, else 0), else one of our own.
    uint64_t daemonWindow = 0;
    SDL_Window* window = nullptr;
    bool windowFullScreen = false; // as last applied to the real window
    int windowWidth = 0;           // as last applied, when not full screen
    int windowHeight = 0;
    std::vector<SDL_Window*> blackouts;   // over the monitors a full-screen picture leaves out
    Picture picture;                      // what the window shows, once something is
    std::vector<RECT> changed;            // the parts of it the last frame changed
    ChangedTiles unshown;                 // the parts of it changed since it was last shown
    FramePacer pacer;                     // a frame a refresh of the display
    std::unique_ptr<Presenter> presenter; // made with the first picture shown
    desktop::FrameCount frames;

    // The empty queue's wait, on the display's connection once the window is there.
    IdleWait wait;
    int displayConnection = -1;
    void* xDisplay = nullptr; // the X display's Xlib handle, where the window is on one

    // The pointer in window coordinates, to tell a move from the window appearing under it.
    PointerPlace pointer;

    // Other programs' windows: this one's answers, and what it found of theirs.
    desktop::ProgramWindows windows;
};

// Video (sdl_video.cpp).
void Present(void* state, const PixelBuffer& primary, const PALETTEENTRY* palette,
             const KnownFill* fill);
void SetDisplayMode(void* state, int width, int height, int bits, bool fullScreen);
void WindowChanged(void* state, const ShownWindow& window);
void ShowCursor(void* state, bool visible);
void Redraw(State& s);
void RaiseRealWindow(State& s, bool topmost);
// A window position as client coordinates of the active window; false while nothing shows.
bool ClientPoint(const State& s, int windowX, int windowY, int* x, int* y);
void CloseVideo(State& s);
// Shows what changed in the picture since it was last shown.
void ShowChanges(State& s);

// Input (sdl_events.cpp) and the wait for it (sdl_idle.cpp), on the clock of both: the
// microseconds since the backend first read it.
uint64_t NowMicroseconds();
void PumpInput(void* state);
void QueueEmpty(void* state);
// Whether events may have come from the display since it was last read.
bool InputDue(State& s);

// The daemon's window (daemon_window.cpp): the checked id of the window asked for at the start,
// or 0 (said on standard error when one is named but unusable); SDL's window over it.
uint64_t DaemonWindow(const StartWindow& start);
SDL_Window* AdoptDaemonWindow(uint64_t id);

// The other monitors (monitors.cpp): the plan for the window on SDL's display, and the black
// windows over the monitors it leaves out.
MonitorCover PlanCover(SDL_Window* window, const SDL_Rect& display);
void CoverOthers(State& s, const std::vector<SDL_Rect>& black);
void ShowCovers(State& s, bool visible);
void RemoveCovers(State& s);

// The end of the display (x_errors.cpp): once installed, a lost X connection or daemon's window
// ends the program at once.
void WatchXConnection(State& s);
[[noreturn]] void DaemonWindowGone();

// Other programs' windows (sdl_windows.cpp).
void OpenWindowChannel(State& s);
uint32_t FindWindow(void* state, const char* className, const char* windowName);
bool RaiseWindow(void* state, uint32_t token, bool topmost);

} // namespace plat::sdl
