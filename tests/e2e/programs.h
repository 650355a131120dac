// The programs an end-to-end test starts on its display: their exit statuses, their standard
// error, and tools run to their end.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

using namespace std::chrono_literals;
using Duration = std::chrono::milliseconds;

// What a test gives a program for what it does at once (end when asked, show its window or
// picture): far beyond what that takes on a quiet machine, so that only a program that does
// not do it fails, however loaded the machine is.
constexpr Duration kPatience = 30s;

// A file's bytes; empty when it cannot be read.
std::string ReadText(const std::string& path);
// The strings as a null-terminated array for exec, pointing into them.
std::vector<char*> Pointers(std::vector<std::string>& strings);

class Programs {
public:
    Programs() = default;
    Programs(const Programs&) = delete;
    Programs& operator=(const Programs&) = delete;
    virtual ~Programs() { EndAll(); }

    // Starts a program on the display, with NAME=value entries set in its environment; its
    // standard error is kept for ErrorOutput.
    pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extra = {});
    // The exit status once the program ends within the time, else nothing (it keeps running).
    std::optional<int> WaitExit(pid_t pid, Duration timeout);
    bool Running(pid_t pid);
    std::string ErrorOutput(pid_t pid) const;

    // Runs a tool to its end on the display; its standard output, or nothing when it failed.
    std::optional<std::string> Run(const std::vector<std::string>& argv, Duration timeout = 10s);

    // The programs' runtime directory (XDG_RUNTIME_DIR), private to the session.
    const std::string& Directory() const { return m_directory; }

protected:
    // The environment of the programs on the display.
    virtual std::vector<std::string> Environment() const = 0;
    // What every program is started through (another user's identity), before its arguments.
    virtual std::vector<std::string> Prefix() const { return {}; }
    // Ends every program started and not yet collected.
    void EndAll();
    void RemoveDirectory();

    std::string m_directory; // the programs' runtime directory and the output files

private:
    pid_t SpawnWith(const std::vector<std::string>& argv, const std::string& out,
                    const std::string& err, const std::vector<std::string>& env);

    std::vector<pid_t> m_children;         // started and not yet collected
    std::map<pid_t, int> m_exited;         // collected: the exit status
    std::map<pid_t, std::string> m_errors; // where each program's standard error goes
    int m_outputs = 0;
};

} // namespace e2e
