// The wait is poll(2): a signal or an error only ends it early, which the caller's loop
// cannot tell from a short wait.
#include "platform/backend/sdl/idle_wait.h"

#include <poll.h>

namespace plat::sdl {

void IdleWait::Watch(int display, int channel) {
    m_display = display;
    m_channel = channel;
}

void IdleWait::Wait(int timeoutMs) {
    pollfd fds[2];
    nfds_t count = 0;
    int channel = -1;
    if (m_display >= 0)
        fds[count++] = pollfd{m_display, POLLIN, 0};
    if (m_channel >= 0) {
        channel = static_cast<int>(count);
        fds[count++] = pollfd{m_channel, POLLIN, 0};
    }
    if (poll(fds, count, timeoutMs) > 0 && channel >= 0 && (fds[channel].revents & POLLIN))
        m_channelReadable = true;
}

bool IdleWait::ChannelDue(uint64_t nowMs) {
    if (!m_channelReadable && nowMs - m_servedMs < kChannelIntervalMs)
        return false;
    m_channelReadable = false;
    m_servedMs = nowMs;
    return true;
}

} // namespace plat::sdl
