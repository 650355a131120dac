// The count file is written beside itself and renamed over, so that a reader never sees half.
#include "platform/backend/desktop/frame_count.h"

#include <cstdio>
#include <cstdlib>

namespace plat::desktop {

void FrameCount::Shown(uint64_t nowMs) {
    if (!m_looked) {
        m_looked = true;
        const char* path = std::getenv("QEL_FRAME_COUNT_FILE");
        m_path = path ? path : "";
    }
    ++m_frames;
    if (m_path.empty() || (m_written && nowMs - m_writtenMs < kIntervalMs))
        return;
    m_written = true;
    m_writtenMs = nowMs;
    const std::string temporary = m_path + ".new";
    std::FILE* file = std::fopen(temporary.c_str(), "w");
    if (!file)
        return;
    const bool complete =
        std::fprintf(file, "%llu %llu\n", static_cast<unsigned long long>(m_frames),
                     static_cast<unsigned long long>(nowMs)) > 0;
    if (std::fclose(file) == 0 && complete)
        std::rename(temporary.c_str(), m_path.c_str());
    else
        std::remove(temporary.c_str());
}

} // namespace plat::desktop
