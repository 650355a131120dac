// The wait of a thread whose message queue is empty: it sleeps until the display's connection
// or the window channel has something to read, for at most a given time (until the next
// frame the display can show), in one poll. Each is
// then read only when it woke the thread, or now and then all the same: the display's reader
// makes events of its own (from signals), and the channel takes in connections before their
// request arrives.
#pragma once

#include <cstdint>

namespace plat::sdl {

class IdleWait {
public:
    // How often each is read while it stays quiet.
    static constexpr uint64_t kDisplayIntervalMs = 10;
    static constexpr uint64_t kChannelIntervalMs = 20;

    // The descriptors to wait on; -1 for none (a display without one is read at every look).
    void Watch(int display, int channel);
    // Sleeps until a watched descriptor is readable or the microseconds have passed; true
    // when the time passed.
    bool Wait(uint64_t timeoutUs);
    // Whether the display's events are to be read at this clock reading: its connection was
    // readable at the last wait, its reader holds events already (queued), or it has not been
    // read for its interval. Counts it read when it is; the same for the channel.
    bool DisplayDue(uint64_t nowMs, bool queued);
    bool ChannelDue(uint64_t nowMs);

private:
    struct Source {
        int fd = -1;
        bool readable = true; // read at once when the program starts
        uint64_t readMs = 0;
        bool Due(uint64_t nowMs, uint64_t intervalMs);
    };
    Source m_display;
    Source m_channel;
};

} // namespace plat::sdl
