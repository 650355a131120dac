// The shared memory the display server reads pictures from, used as a ring: each area sent
// takes the next free bytes, and bytes are used again only once the server is known to have
// read what was there (its request processed), so that one wait for the server (a round trip)
// serves many frames instead of one a frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

namespace plat::sdl {

class PutRing {
public:
    explicit PutRing(size_t capacity = 0) : m_capacity(capacity) {}
    size_t Capacity() const { return m_capacity; }

    struct Place {
        size_t offset = 0;
        // The last request that reads bytes of the place and is not known processed: the
        // server must have processed it before the place is written; 0 for none.
        uint64_t awaits = 0;
    };
    // The next free bytes for an area of the size; nothing when it is larger than the ring.
    std::optional<Place> Reserve(size_t bytes);
    // The request that reads the bytes reserved last.
    void Sent(uint64_t request);
    // The server has processed every request up to this one.
    void Processed(uint64_t request);

private:
    struct InFlight {
        size_t begin, end;
        uint64_t request;
    };
    size_t m_capacity;
    size_t m_head = 0;
    size_t m_reserved = 0; // the bytes at the head reserved last
    std::deque<InFlight> m_inFlight;
};

} // namespace plat::sdl
