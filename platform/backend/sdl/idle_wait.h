// The wait of a thread whose message queue is empty: it sleeps until the display's connection
// or the window channel has something to read, for at most a given time, in one poll. The
// channel is then served only when it woke the thread, or now and then for connections taken
// in before their request arrived.
#pragma once

#include <cstdint>

namespace plat::sdl {

class IdleWait {
public:
    // How often the channel is served while it stays quiet.
    static constexpr uint64_t kChannelIntervalMs = 20;

    // The descriptors to wait on; -1 for none.
    void Watch(int display, int channel);
    // Sleeps until a watched descriptor is readable or the milliseconds have passed.
    void Wait(int timeoutMs);
    // Whether the channel is to be served at this clock reading: it was readable at the last
    // wait, or has not been served for kChannelIntervalMs. Counts it served when it is.
    bool ChannelDue(uint64_t nowMs);

private:
    int m_display = -1;
    int m_channel = -1;
    bool m_channelReadable = true; // served at once when the program starts
    uint64_t m_servedMs = 0;
};

} // namespace plat::sdl
