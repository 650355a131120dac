// The wayland backend's table, its start and its clocks.
#include "platform/backend/desktop/end_signals.h"
#include "platform/backend/wayland/wayland_state.h"

#include <chrono>
#include <cstdlib>

namespace plat::wayland {
namespace {

const std::chrono::steady_clock::time_point g_start = std::chrono::steady_clock::now();

uint32_t Clock(void*) {
    return static_cast<uint32_t>(NowMs());
}

int64_t CalendarTime(void*) {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// Left at exit: the socket goes, and so do the surfaces. The connection itself ends with the
// process.
struct Session {
    State state;
    ~Session() {
        state.windows.Server().Close();
        if (state.display) {
            CloseVideo(state);
            wl_display_flush(state.display);
            // The other desktop backend, never opened, leaves the program's end to this one.
            desktop::EndAsAsked();
        }
    }
};

Session g_session;

const Backend kWayland{.name = "wayland",
                       .state = &g_session.state,
                       .present = Present,
                       .pumpInput = PumpInput,
                       .queueEmpty = QueueEmpty,
                       .clock = Clock,
                       .calendarTime = CalendarTime,
                       .showCursor = ShowCursor,
                       .setDisplayMode = SetDisplayMode,
                       .windowChanged = WindowChanged,
                       .findWindow =
                           [](void* state, const char* className, const char* windowName) {
                               return static_cast<State*>(state)->windows.Find(className,
                                                                               windowName);
                           },
                       .raiseWindow =
                           [](void* state, uint32_t token, bool topmost) {
                               return static_cast<State*>(state)->windows.Raise(token, topmost);
                           }};

} // namespace

uint64_t NowUs() {
    using namespace std::chrono;
    return static_cast<uint64_t>(
        duration_cast<microseconds>(steady_clock::now() - g_start).count());
}

uint64_t NowMs() {
    return NowUs() / 1000;
}

bool Open() {
    static const bool opened = [] {
        // A request to end that comes while the start makes its files waits until it can
        // remove them.
        desktop::EndSignalsHeld held;
        State& s = g_session.state;
        if (!Connect(s))
            return false;
        // The same key as the SDL driver's on this display, so that the two find each other.
        // Raising our surface is the compositor's to decide: it offers clients no way.
        s.windows.Open(std::string("wayland-") + std::getenv("WAYLAND_DISPLAY"), [](bool) {});
        desktop::CatchEndSignals(&s.windows.Server());
        return true;
    }();
    return opened;
}

const Backend* WaylandBackend() {
    return &kWayland;
}

} // namespace plat::wayland
