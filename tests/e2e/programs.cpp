// The programs a test starts, their statuses and their standard error.
#include "programs.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace e2e {

using Clock = std::chrono::steady_clock;

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The pointers stay valid only while the vector and its strings are left unchanged, so the caller
// must finish building them first.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// SIGKILL also ends stopped or unresponsive programs, so the blocking wait returns. The list holds
// only uncollected children, whose process ids the system cannot have given to others yet.
void Programs::EndAll() {
    for (pid_t pid : m_children) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    m_children.clear();
}

void Programs::RemoveDirectory() {
    if (!m_directory.empty())
        std::filesystem::remove_all(m_directory);
    // With the path cleared, a second call does nothing.
    m_directory.clear();
}

pid_t Programs::SpawnWith(const std::vector<std::string>& argv, const std::string& out,
                          const std::string& err, const std::vector<std::string>& environment) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // With a prefix, args[0] is the prefix's program and the returned pid is that of the process
    // started from it.
    std::vector<std::string> args = Prefix();
    args.insert(args.end(), argv.begin(), argv.end());
    std::vector<std::string> env = environment;
    // Taken only after the insertion above, which may move the strings.
    std::vector<char*> argp = Pointers(args);
    std::vector<char*> envp = Pointers(env);
    pid_t pid = -1;
    // posix_spawnp returns an error number rather than -1, so failure is turned into -1 for the
    // callers.
    if (posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, argp.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    if (pid > 0)
        m_children.push_back(pid);
    return pid;
}

pid_t Programs::Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extra) {
    const std::string err = m_directory + "/err-" + std::to_string(m_outputs++);
    std::vector<std::string> env = Environment();
    for (const std::string& entry : extra) {
        // The name keeps its '=', so "A=1" replaces "A=0" but leaves "AB=0" alone. Removing the
        // old entry first avoids having the name twice.
        const std::string name = entry.substr(0, entry.find('=') + 1);
        std::erase_if(env, [&](const std::string& e) { return e.rfind(name, 0) == 0; });
        env.push_back(entry);
    }
    pid_t pid = SpawnWith(argv, "/dev/null", err, env);
    if (pid > 0)
        m_errors[pid] = err;
    return pid;
}

std::string Programs::ErrorOutput(pid_t pid) const {
    auto it = m_errors.find(pid);
    return it == m_errors.end() ? std::string() : ReadText(it->second);
}

// Statuses are kept once collected, so that a program can be asked about again.
std::optional<int> Programs::WaitExit(pid_t pid, Duration timeout) {
    // The status is polled before the deadline is tested, so a timeout of zero still makes one
    // real check, which Running relies on.
    const Clock::time_point deadline = Clock::now() + timeout;
    for (;;) {
        if (auto it = m_exited.find(pid); it != m_exited.end())
            return it->second;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::erase(m_children, pid);
            // A program killed by SIGTERM gives 128 + 15 = 143, as in a shell; one that exits with
            // 143 itself looks the same. The next turn of the loop returns the stored value.
            m_exited[pid] = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            continue;
        }
        if (Clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(5ms);
    }
}

bool Programs::Running(pid_t pid) {
    // May collect the program as a side effect; a later WaitExit still gets the status from the
    // map.
    return !WaitExit(pid, 0ms).has_value();
}

std::optional<std::string> Programs::Run(const std::vector<std::string>& argv, Duration timeout) {
    const std::string out = m_directory + "/out-" + std::to_string(m_outputs++);
    pid_t pid = SpawnWith(argv, out, "/dev/null", Environment());
    if (pid < 0)
        return std::nullopt;
    // On a timeout the tool is not killed here; it stays among the children until EndAll.
    std::optional<int> status = WaitExit(pid, timeout);
    std::string text = ReadText(out);
    std::filesystem::remove(out);
    // An empty string therefore means success without output, while nothing means a timeout or a
    // non-zero status.
    if (!status || *status != 0)
        return std::nullopt;
    return text;
}

} // namespace e2e
