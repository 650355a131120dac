// The saver under the desktop's screen-saver daemon (XScreenSaver): activated, it shows its sky
// and fireworks in the daemon's window and opens none of its own; deactivated, it is gone. The
// daemon runs no program as root, so a root test runs it as nobody.
#include "desktop_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace e2e;
namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

// The saver's processes: those running the program at this path.
std::vector<pid_t> Running(const std::string& program) {
    std::vector<pid_t> found;
    std::error_code error;
    for (const fs::directory_entry& e : fs::directory_iterator("/proc", error)) {
        const std::string name = e.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::error_code unreadable;
        if (fs::read_symlink(e.path() / "exe", unreadable) == program)
            found.push_back(std::stoi(name));
    }
    return found;
}

// Ended: no longer there, or only waiting for its parent to collect its status.
bool Ended(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("State:", 0) == 0)
            return line.find('Z') != std::string::npos;
    return true;
}

class DaemonTest : public DesktopTest {
protected:
    void SetUp() override {
        for (const char* tool : {"xscreensaver", "xscreensaver-command", "setpriv"})
            if (!HaveTool(tool))
                GTEST_SKIP() << tool << " is not installed";
        DesktopTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // A home of the daemon's own, holding its settings and a copy of the saver that its
        // user can run wherever the build tree lies.
        std::string pattern = testing::TempDir() + "e2e_daemon_XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        home_ = pattern;
        saver_ = home_ + "/fireworks";
        fs::copy_file(FIREWORKS, saver_);
        chmod(saver_.c_str(), 0755);
        chmod(home_.c_str(), 0755);
        std::ofstream(home_ + "/.xscreensaver") << "mode: one\n"
                                                   "selected: 0\n"
                                                   "timeout: 1:00:00\n"
                                                   "lock: False\n"
                                                   "fade: False\n"
                                                   "unfade: False\n"
                                                   "splash: False\n"
                                                   "dpmsEnabled: False\n"
                                                   "grabDesktopImages: False\n"
                                                   "programs: \"Fireworks\" "
                                                << saver_ << " /s \\n\n";
        std::vector<std::string> daemon = {"xscreensaver", "-no-splash", "-verbose"};
        if (geteuid() == 0) {
            for (const std::string& path : {home_, home_ + "/.xscreensaver"})
                ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0) << path;
            daemon.insert(daemon.begin(),
                          {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
        }
        daemon_ = x_.Spawn(daemon, {"HOME=" + home_});
        // It answers once it watches the display.
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        bool up = Command("-time");
        while (!up && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(100ms);
            up = Command("-time");
        }
        ASSERT_TRUE(up) << "the daemon does not answer: " << x_.ErrorOutput(daemon_);
    }

    void TearDown() override {
        if (daemon_ > 0) {
            Command("-exit");
            x_.WaitExit(daemon_, 5s);
        }
        if (!home_.empty())
            fs::remove_all(home_);
    }

    bool Command(const std::string& what) {
        return x_.Run({"xscreensaver-command", what}, 5s).has_value();
    }

    // The saver's process, once the daemon has started it.
    std::optional<pid_t> WaitForSaver() {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (std::chrono::steady_clock::now() < deadline) {
            std::vector<pid_t> pids = Running(saver_);
            if (!pids.empty())
                return pids.front();
            std::this_thread::sleep_for(100ms);
        }
        return std::nullopt;
    }

    std::string home_;
    std::string saver_;
    pid_t daemon_ = -1;
};

TEST_F(DaemonTest, ActivatedItShowsTheFireworksInTheDaemonsWindowAndDeactivatedItIsGone) {
    ASSERT_TRUE(Command("-activate"));
    std::optional<pid_t> saver = WaitForSaver();
    ASSERT_TRUE(saver.has_value()) << "the daemon did not start it: " << x_.ErrorOutput(daemon_);

    const Rgb clear = ClearColour();
    const int picture = kWidth * (kHeight - 2 * kBar);
    auto sky = [&](const Screenshot& s) {
        return s.Count(0, kBar, kWidth, kHeight - kBar, [&](Rgb c) { return c == clear; });
    };
    const Screenshot shot = ShootUntil([&](const Screenshot& s) {
        return sky(s) > picture * 9 / 10 &&
               s.Count(0, kBar, kWidth, kHeight - kBar, IsFirework) >= 10;
    });
    ASSERT_EQ(shot.width, kWidth);
    EXPECT_GT(sky(shot), picture * 9 / 10) << "the sky fills the picture";
    EXPECT_GE(shot.Count(0, kBar, kWidth, kHeight - kBar, IsFirework), 10) << "rockets are shown";
    EXPECT_EQ(shot.Count(0, 0, kWidth, kBar, [](Rgb c) { return !IsBlack(c); }), 0)
        << "the bar above is black";
    EXPECT_FALSE(x_.Run({"xdotool", "search", "--name", "^D3DIM$"}).has_value())
        << "the saver opened a window of its own";

    // The daemon ends it with SIGTERM, on which it ends at once.
    ASSERT_TRUE(Command("-deactivate"));
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!Ended(*saver) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(Ended(*saver)) << "the saver outlived its deactivation";
}

} // namespace
