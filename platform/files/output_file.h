// Files the programs write: a regular file appears under its name only once it is complete,
// with the permissions a new file gets from the umask (or those of the file it replaces).
#pragma once

#include <cstdio>
#include <string>
#include <sys/types.h>

namespace files {

class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile(); // abandons a file not committed

    // Whether the file may hold the program up: a tool's output waits for a FIFO's reader and
    // for the disk; a running program's report never does, and a FIFO without a reader, full,
    // or that lost its reader, fails that write (what is written goes out at Commit).
    enum class Wait { Allowed, Never };

    // A regular file, or a name not taken yet, is written to a temporary file in the same
    // folder; a symbolic link is followed to its target, which is what gets replaced. Devices
    // and FIFOs are written in place. False with the reason in error.
    bool Open(const std::string& path, std::string& error, Wait wait = Wait::Allowed);
    FILE* Stream() const { return m_stream; }
    // Flushes and closes; a temporary file then takes the target's place. False with the
    // reason in error when any write failed, and the temporary file is gone.
    bool Commit(std::string& error);
    // Removes the temporary file; the target stays as it was.
    void Abandon();

private:
    std::string m_path;   // as the user named it, for messages
    std::string m_target; // the file that is replaced, links followed
    std::string m_temp;   // empty when written in place
    FILE* m_stream = nullptr;
    mode_t m_mode = 0;
    Wait m_wait = Wait::Allowed;
    int m_slot = -1; // in the table of files removed on a fatal signal
};

// From now on SIGTERM, SIGINT, SIGHUP and SIGPIPE remove every unfinished temporary file before
// they end the process, and a file grown past the size limit is a write error, not a signal.
void RemoveUnfinishedFilesOnSignals();

// Whether two names reach one file: equal names, one existing file, or one target once links
// and folders are resolved. "-" stands for standard output.
bool SameFile(const std::string& a, const std::string& b);

} // namespace files
