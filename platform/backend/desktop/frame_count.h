// The frames the window showed, for measuring the program from outside: where the environment
// variable QEL_FRAME_COUNT_FILE names a file, it holds "<frames> <milliseconds>\n", the count
// and the clock reading it was taken at, written anew (whole) at most every kIntervalMs.
#pragma once

#include <cstdint>
#include <string>

namespace plat::desktop {

class FrameCount {
public:
    static constexpr uint64_t kIntervalMs = 500;

    // A frame was shown at this clock reading.
    void Shown(uint64_t nowMs);

private:
    bool m_looked = false; // at the environment
    std::string m_path;
    uint64_t m_frames = 0;
    uint64_t m_writtenMs = 0;
    bool m_written = false;
};

} // namespace plat::desktop
