// The web backend's table, its start, its clocks and the browser's turns.
#include "platform/backend/web/web_state.h"

#include <emscripten.h>

#include <chrono>

namespace plat::web {
namespace {

// Until the browser shows the next frame; the page's own code (input, layout) runs meanwhile.
// A page in the background gets no frames, and the saver waits with it.
// clang-format off
EM_ASYNC_JS(void, web_wait_for_frame, (), {
    await new Promise(resolve => requestAnimationFrame(resolve));
});
// clang-format on

// A moment for the browser without waiting for a frame.
constexpr double kMinTurnMs = 1.0;

uint32_t Clock(void*) {
    return static_cast<uint32_t>(static_cast<uint64_t>(emscripten_get_now()));
}

int64_t CalendarTime(void*) {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// The message loop polls without end; each empty look at the queue hands the browser its
// turn: until the next display frame once a picture was drawn, otherwise briefly, at most once
// a millisecond, so that a loop that draws nothing still lets the page live.
void QueueEmpty(void* state) {
    State& s = *static_cast<State*>(state);
    if (s.presented) {
        s.presented = false;
        web_wait_for_frame();
    } else if (emscripten_get_now() - s.resumed >= kMinTurnMs) {
        emscripten_sleep(0);
    } else {
        return;
    }
    s.resumed = emscripten_get_now();
}

const Backend kWeb{.name = "web",
                   .state = &S(),
                   .present = Present,
                   .pumpInput = PumpInput,
                   .queueEmpty = QueueEmpty,
                   .clock = Clock,
                   .calendarTime = CalendarTime,
                   .showCursor = ShowCursor,
                   .setDisplayMode = SetDisplayMode,
                   .windowChanged = WindowChanged};

} // namespace

State& S() {
    static State state;
    return state;
}

const Backend* WebBackend() {
    [[maybe_unused]] static const bool listening = [] {
        Listen();
        return true;
    }();
    return &kWeb;
}

} // namespace plat::web

namespace plat {

// The page is the only window there is.
void StartBackend(const StartWindow&) {
    SelectBackend(web::WebBackend());
}

} // namespace plat
