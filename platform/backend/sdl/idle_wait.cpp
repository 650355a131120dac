// The wait is ppoll(2), for its finer timeout: a signal or an error only ends it early, which
// the caller's loop cannot tell from a short wait.
#include "platform/backend/sdl/idle_wait.h"

#include <poll.h>

#include <initializer_list>

namespace plat::sdl {

void IdleWait::Watch(int display, int channel) {
    m_display.fd = display;
    m_channel.fd = channel;
}

bool IdleWait::Wait(uint64_t timeoutUs) {
    pollfd fds[2];
    Source* sources[2];
    nfds_t count = 0;
    for (Source* source : {&m_display, &m_channel})
        if (source->fd >= 0) {
            sources[count] = source;
            fds[count++] = pollfd{source->fd, POLLIN, 0};
        }
    const timespec timeout{static_cast<time_t>(timeoutUs / 1000000),
                           static_cast<long>(timeoutUs % 1000000 * 1000)};
    const int ready = ppoll(fds, count, &timeout, nullptr);
    if (ready <= 0)
        return ready == 0;
    for (nfds_t i = 0; i < count; ++i)
        if (fds[i].revents)
            sources[i]->readable = true;
    return false;
}

bool IdleWait::Source::Due(uint64_t nowMs, uint64_t intervalMs) {
    if (!readable && nowMs - readMs < intervalMs)
        return false;
    readable = false;
    readMs = nowMs;
    return true;
}

bool IdleWait::DisplayDue(uint64_t nowMs, bool queued) {
    const bool due = m_display.Due(nowMs, kDisplayIntervalMs);
    return due || queued || m_display.fd < 0;
}

bool IdleWait::ChannelDue(uint64_t nowMs) {
    return m_channel.Due(nowMs, kChannelIntervalMs);
}

} // namespace plat::sdl
