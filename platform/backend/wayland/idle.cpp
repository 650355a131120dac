// The empty queue's wait on a Wayland display: the thread sleeps in one poll on the connection
// and the window channel until input, a request or the compositor's frame callback comes; while
// a frame waits for its callback, for as long as that takes (bounded, so that the program's
// loop keeps its pace when the compositor shows nothing of it), else until the display's next
// refresh, the earliest a new frame can be shown. Events are read there and handled when the
// program next pumps its input.
#include "platform/backend/desktop/end_signals.h"
#include "platform/backend/wayland/wayland_state.h"

#include <poll.h>

#include <cerrno>

namespace plat::wayland {
namespace {

constexpr int kFrameWaitMs = 100;
// How often each is read while the program never lets its queue run empty.
constexpr uint64_t kDisplayIntervalMs = 10;
constexpr uint64_t kChannelIntervalMs = 20;

// Reads what the connection holds, waiting at most timeoutMs for it (and for the channel);
// true when the time ran out.
bool Read(State& s, int timeoutMs) {
    while (wl_display_prepare_read(s.display) != 0)
        if (wl_display_dispatch_pending(s.display) < 0)
            ConnectionLost(s);
    if (wl_display_flush(s.display) < 0 && errno != EAGAIN) {
        wl_display_cancel_read(s.display);
        ConnectionLost(s);
    }
    pollfd fds[2] = {{wl_display_get_fd(s.display), POLLIN, 0},
                     {s.windows.Server().PollHandle(), POLLIN, 0}};
    const nfds_t count = fds[1].fd >= 0 ? 2 : 1;
    const int ready = poll(fds, count, timeoutMs);
    if (ready > 0 && count == 2 && fds[1].revents)
        s.channelReadable = true;
    if (ready > 0 && fds[0].revents) {
        if (wl_display_read_events(s.display) < 0)
            ConnectionLost(s);
        s.connectionReadable = true;
    } else {
        wl_display_cancel_read(s.display);
    }
    s.readMs = NowMs();
    return ready == 0;
}

} // namespace

// Other programs are answered here too: the program pumps its input all the time it runs.
void PumpInput(void* state) {
    State& s = *static_cast<State*>(state);
    const uint64_t now = NowMs();
    if (s.channelReadable || now - s.servedMs >= kChannelIntervalMs) {
        s.channelReadable = false;
        s.servedMs = now;
        s.windows.Server().Serve();
    }
    if (desktop::TakeEndRequest()) {
        InputEvent event;
        event.kind = InputKind::Close;
        DeliverInput(event);
    }
    if (!s.connectionReadable && now - s.readMs >= kDisplayIntervalMs)
        Read(s, 0);
    s.connectionReadable = false;
    if (wl_display_dispatch_pending(s.display) < 0)
        ConnectionLost(s);
}

void QueueEmpty(void* state) {
    State& s = *static_cast<State*>(state);
    if (s.frameCallback) {
        Read(s, kFrameWaitMs);
        return;
    }
    const uint64_t now = NowUs();
    const uint64_t wake = s.pacer.WakeAt(now);
    s.pacer.Woke(Read(s, static_cast<int>((wake - now + 999) / 1000)));
}

} // namespace plat::wayland
