// Clock time since a reading of the 32-bit millisecond clock, counted across its wraps.
#pragma once

#include <cstdint>

class ElapsedClock {
public:
    explicit ElapsedClock(uint32_t startMs = 0) : m_lastMs(startMs) {}
    // The time since the start at this reading; exact as long as readings come less than
    // 2^32 ms apart.
    uint64_t Read(uint32_t nowMs) {
        m_elapsedMs += static_cast<uint32_t>(nowMs - m_lastMs);
        m_lastMs = nowMs;
        return m_elapsedMs;
    }

private:
    uint32_t m_lastMs;
    uint64_t m_elapsedMs = 0;
};
