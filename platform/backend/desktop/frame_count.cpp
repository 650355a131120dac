// The count file follows the outputs' rules, so that a reader never sees half of it, a link
// named there stays, and a FIFO or device is written in place; it never holds the program up.
#include "platform/backend/desktop/frame_count.h"

#include "platform/files/output_file.h"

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
    // A count that cannot be written is left out: nothing here depends on it.
    files::OutputFile file;
    std::string error;
    if (!file.Open(m_path, error, files::OutputFile::Wait::Never))
        return;
    std::fprintf(file.Stream(), "%llu %llu\n", static_cast<unsigned long long>(m_frames),
                 static_cast<unsigned long long>(nowMs));
    file.Commit(error);
}

} // namespace plat::desktop
