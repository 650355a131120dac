// The sdl backend's table, its start and its clocks.
#include "platform/backend/desktop/end_signals.h"
#include "platform/backend/sdl/opengl_probe.h"
#include "platform/backend/sdl/sdl_state.h"
#include "platform/backend/sdl/x_answer.h"
#include "platform/files/printable.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace plat::sdl {
namespace {

// Long enough for a server on a machine at full load to set a connection up.
constexpr std::chrono::seconds kAnswerLimit{5};

// A desktop session names its display; without one SDL's probing of other ways only talks.
bool DisplayNamed() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// SDL's X driver comes first where DISPLAY names a display. One that never answers is a
// display lost before the start: the program ends with 1, as it would on its loss later.
void EndIfSilent(const XQuestion& question) {
    if (question.Answer() != XAnswer::Silent)
        return;
    std::fprintf(stderr, "%s: the display %s does not answer\n", program_invocation_short_name,
                 files::Printable(std::getenv("DISPLAY")).c_str());
    std::exit(1);
}

// SDL's stand-ins for a display show nothing to anyone.
bool RealDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
}

// The wait rounds its wakes to this clock's milliseconds.
uint32_t Clock(void*) {
    return static_cast<uint32_t>(NowMicroseconds() / 1000);
}

int64_t CalendarTime(void*) {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// Left at exit: the socket goes, and so does the window; then a program that a signal asked to
// end dies by it. SDL itself stays up until the process ends and the display server lets go of
// everything: shutting it down frees less than it leaves behind in the libraries it loaded (the
// sanitizers would report that as leaks).
struct Session {
    State state;
    ~Session() {
        state.windows.Server().Close();
        CloseVideo(state);
        // The other desktop backend, never opened, leaves the program's end to this one.
        if (state.opened)
            desktop::EndAsAsked();
    }
};

Session g_session;

const Backend kSdl{.name = "sdl",
                   .state = &g_session.state,
                   .present = Present,
                   .pumpInput = PumpInput,
                   .queueEmpty = QueueEmpty,
                   .clock = Clock,
                   .calendarTime = CalendarTime,
                   .showCursor = ShowCursor,
                   .setDisplayMode = SetDisplayMode,
                   .windowChanged = WindowChanged,
                   .findWindow = FindWindow,
                   .raiseWindow = RaiseWindow};

} // namespace

bool Open(const StartWindow& window) {
    static const bool opened = [&window] {
        // A request to end that comes while the start makes its files waits until it can
        // remove them.
        desktop::EndSignalsHeld held;
        // The desktop's own idle handling (the daemon that starts a saver) is left alone.
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        // The requests to end are caught here, so that they work even where SDL is stuck.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (!DisplayNamed())
            return false;
        std::optional<XQuestion> question;
        if (const char* x11 = std::getenv("DISPLAY"); x11 && *x11)
            EndIfSilent(question.emplace(kAnswerLimit));
        // Only the renderer's choice needs the answer, and a renderer the user names is used.
        if (!SDL_GetHint(SDL_HINT_RENDER_DRIVER))
            ProbeOpenGl();
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
            return false;
        if (!RealDisplay()) {
            SDL_Quit();
            return false;
        }
        State& s = g_session.state;
        WatchXConnection(s);
        s.daemonWindow = DaemonWindow(window);
        if (!s.daemonWindow)
            OpenWindowChannel(s);
        desktop::CatchEndSignals(&s.windows.Server());
        s.opened = true;
        return true;
    }();
    return opened;
}

const Backend* SdlBackend() {
    // The daemon runs a saver in a window of its own on every monitor: those answer nobody
    // about their windows and look for no other saver.
    static const Backend underDaemon = [] {
        Backend b = kSdl;
        b.findWindow = nullptr;
        b.raiseWindow = nullptr;
        return b;
    }();
    return g_session.state.daemonWindow ? &underDaemon : &kSdl;
}

} // namespace plat::sdl

// What the leak checker of a sanitizer build is not to report: memory that the desktop's
// message bus library, which SDL loads, never frees. Only the sanitizer's runtime asks for it.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
