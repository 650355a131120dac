// How signals end the saver: a request to end while it starts or asked twice ends it by that
// signal with its window channel's files gone, and a SIGALRM that someone sends asks nothing.
#include "desktop_fixture.h"

#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <fcntl.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace e2e;
namespace fs = std::filesystem;

// The window channel's files under the session's runtime directory, by name.
std::string ChannelFiles(const std::string& directory) {
    std::string names;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(directory, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename();
        if (it->is_socket() || name == "start.lock" || name.ends_with(".new"))
            names += name + " ";
    }
    return names;
}

// A line of /proc/<pid>/status holding a signal mask, as a mask; 0 when it cannot be read.
uint64_t SignalMask(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0)
            return std::stoull(line.substr(field.size() + 1), nullptr, 16);
    return 0;
}

uint64_t Bit(int signal) {
    return uint64_t{1} << (signal - 1);
}

// The process catches the signal and takes it as it comes: caught, not held back, not pending.
bool Takes(pid_t pid, int signal) {
    return (SignalMask(pid, "SigCgt") & Bit(signal)) &&
           !(SignalMask(pid, "SigBlk") & Bit(signal)) &&
           !((SignalMask(pid, "SigPnd") | SignalMask(pid, "ShdPnd")) & Bit(signal));
}

template <class F> bool WaitFor(F condition, Duration timeout = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

class EndSignalsTest : public DesktopTest {
protected:
    pid_t StartSaver() {
        const pid_t pid = x_.Spawn({FIREWORKS, "/s"});
        EXPECT_TRUE(x_.WaitForWindow("D3DIM").has_value()) << x_.ErrorOutput(pid);
        return pid;
    }

    // The display's channel directory: where the running saver's socket is, once its start
    // has ended (its start lock gone).
    std::string DisplayDirectory(pid_t saver) {
        const std::string socket = std::to_string(saver) + ".sock";
        std::string directory;
        WaitFor([&] {
            std::error_code error;
            for (auto it = fs::recursive_directory_iterator(x_.Directory(), error);
                 !error && it != fs::recursive_directory_iterator(); it.increment(error))
                if (it->path().filename() == socket)
                    directory = it->path().parent_path();
            return !directory.empty() && !fs::exists(directory + "/start.lock");
        });
        return directory;
    }

    void EndSaver(pid_t saver) {
        kill(saver, SIGCONT);
        ASSERT_EQ(kill(saver, SIGTERM), 0);
        EXPECT_EQ(x_.WaitExit(saver, 5s), 128 + SIGTERM) << x_.ErrorOutput(saver);
        EXPECT_EQ(ChannelFiles(x_.Directory()), "");
    }
};

TEST_F(EndSignalsTest, ARequestWhileItStartsEndsItTheSameWayWithNothingLeft) {
    const pid_t first = StartSaver();
    const std::string directory = DisplayDirectory(first);
    ASSERT_NE(directory, "");
    // This test holds the display's start, so that the next start waits for it.
    const std::string lock = directory + "/start.lock";
    const int held = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    const pid_t second = x_.Spawn({FIREWORKS, "/s"});
    const std::string fds = "/proc/" + std::to_string(second) + "/fd";
    const bool waiting = WaitFor([&] {
        std::error_code error;
        for (const fs::directory_entry& e : fs::directory_iterator(fds, error)) {
            std::error_code unreadable;
            if (fs::read_symlink(e.path(), unreadable) == lock)
                return true;
        }
        return false;
    });
    EXPECT_TRUE(waiting) << "the second start does not wait for the start lock";
    ASSERT_EQ(kill(second, SIGTERM), 0);
    unlink(lock.c_str());
    close(held);
    EXPECT_EQ(x_.WaitExit(second, 10s), 128 + SIGTERM) << x_.ErrorOutput(second);
    EXPECT_EQ(ChannelFiles(x_.Directory()), std::to_string(first) + ".sock ");
    EndSaver(first);
}

TEST_F(EndSignalsTest, ASecondRequestEndsItAtOnceWithTheStartLockItHeldGone) {
    // A stopped saver keeps the next start waiting for its answer, its start lock held.
    const pid_t first = StartSaver();
    const std::string directory = DisplayDirectory(first);
    ASSERT_NE(directory, "");
    ASSERT_EQ(kill(first, SIGSTOP), 0);
    const pid_t second = x_.Spawn({FIREWORKS, "/s"});
    const std::string socket = directory + "/" + std::to_string(second) + ".sock";
    ASSERT_TRUE(WaitFor([&] { return fs::exists(socket) && Takes(second, SIGTERM); }))
        << x_.ErrorOutput(second);
    ASSERT_EQ(kill(second, SIGTERM), 0);
    ASSERT_TRUE(WaitFor([&] { return Takes(second, SIGTERM) || !x_.Running(second); }));
    ASSERT_EQ(kill(second, SIGTERM), 0);
    EXPECT_EQ(x_.WaitExit(second, 5s), 128 + SIGTERM) << x_.ErrorOutput(second);
    EXPECT_EQ(ChannelFiles(x_.Directory()), std::to_string(first) + ".sock ");
    EndSaver(first);
}

TEST_F(EndSignalsTest, ASigalrmThatSomeoneSendsAsksForNothing) {
    const pid_t saver = StartSaver();
    ASSERT_TRUE(WaitFor([&] { return Takes(saver, SIGALRM); }));
    ASSERT_EQ(kill(saver, SIGALRM), 0);
    ASSERT_TRUE(WaitFor([&] { return Takes(saver, SIGALRM) || !x_.Running(saver); }));
    // Still there for the key, which ends it as a key does.
    ASSERT_TRUE(Xdotool({"key", "a"}));
    EXPECT_EQ(x_.WaitExit(saver, 2s), 0) << x_.ErrorOutput(saver);
    EXPECT_EQ(ChannelFiles(x_.Directory()), "");
}

} // namespace
