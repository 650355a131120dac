// The saver under the desktop's screen-saver daemons, as installed: XScreenSaver runs
// `fireworks -root` by name from its hack folder, MATE's saver runs the installed theme; each,
// activated, shows the sky and fireworks and opens no window of its own, and deactivated, ends
// the saver within a second. The install rules put the files in a folder of the test's own; as
// root, the daemons see them where they look, in a private mount namespace. The daemons run no
// program as root, so a root test runs them as nobody.
#include "desktop_fixture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace e2e;
namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

// The parent of a process; 0 when it is gone.
pid_t Parent(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t end = stat.rfind(')');
    if (end == std::string::npos)
        return 0;
    std::istringstream fields(stat.substr(end + 2));
    std::string state;
    pid_t parent = 0;
    fields >> state >> parent;
    return parent;
}

// The savers a daemon started: processes named fireworks under it.
std::vector<pid_t> Savers(pid_t daemon) {
    std::vector<pid_t> found;
    std::error_code error;
    for (const fs::directory_entry& e : fs::directory_iterator("/proc", error)) {
        const std::string name = e.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::string command;
        std::getline(std::ifstream(e.path() / "comm"), command);
        if (command != "fireworks")
            continue;
        const pid_t pid = std::stoi(name);
        for (pid_t up = Parent(pid); up > 1; up = Parent(up))
            if (up == daemon) {
                found.push_back(pid);
                break;
            }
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
    // Installs the programs into a home of the daemon's own, which its user can read.
    void Install() {
        std::string pattern = testing::TempDir() + "e2e_daemon_XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        home_ = pattern;
        chmod(home_.c_str(), 0755);
        stage_ = home_ + "/stage";
        const std::optional<std::string> installed = x_.Run(
            {"env", "DESTDIR=" + stage_, CMAKE_COMMAND, "--install", BUILD_DIR, "--prefix", "/usr"},
            60s);
        ASSERT_TRUE(installed.has_value()) << "cmake --install failed";
        ASSERT_TRUE(fs::exists(stage_ + "/usr/libexec/xscreensaver/fireworks"));
    }

    // The daemon's command line: as nobody where the test is root, with each staged folder laid
    // over the system's one of the same path (both seen as one, the staged files first).
    std::vector<std::string> AsDaemon(std::vector<std::string> command,
                                      const std::vector<std::string>& mounted) {
        if (geteuid() != 0)
            return command;
        std::error_code error;
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(home_, error))
            chown(e.path().c_str(), kNobody, kNobody);
        chown(home_.c_str(), kNobody, kNobody);
        std::string script = "set -e\n";
        for (const std::string& folder : mounted)
            script += "mount -t overlay overlay -o 'lowerdir=" + stage_ + folder + ":" + folder +
                      "' '" + folder + "'\n";
        script += "exec setpriv --reuid=65534 --regid=65534 --clear-groups \"$@\"\n";
        command.insert(command.begin(), {"unshare", "--mount", "--propagation", "private", "sh",
                                         "-c", script, "sh"});
        return command;
    }

    void TearDown() override {
        for (pid_t pid : stopped_)
            x_.WaitExit(pid, kPatience);
        if (!home_.empty())
            fs::remove_all(home_);
    }

    // The saver a daemon started, once it did.
    std::optional<pid_t> WaitForSaver(pid_t daemon) {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (std::chrono::steady_clock::now() < deadline) {
            std::vector<pid_t> pids = Savers(daemon);
            if (!pids.empty())
                return pids.front();
            std::this_thread::sleep_for(50ms);
        }
        return std::nullopt;
    }

    // The sky fills the screen's picture, with rockets in it, and the bar above is black.
    void ExpectSkyAndFireworks(const std::string& daemon) {
        const Rgb clear = ClearColour();
        const int picture = kWidth * (kHeight - 2 * kBar);
        auto sky = [&](const Screenshot& s) {
            return s.Count(0, kBar, kWidth, kHeight - kBar, [&](Rgb c) { return c == clear; });
        };
        const Screenshot shot = ShootUntil([&](const Screenshot& s) {
            return sky(s) > picture * 9 / 10 &&
                   s.Count(0, kBar, kWidth, kHeight - kBar, IsFirework) >= 10;
        });
        ASSERT_EQ(shot.width, kWidth) << daemon;
        EXPECT_GT(sky(shot), picture * 9 / 10) << daemon << ": the sky fills the picture";
        EXPECT_GE(shot.Count(0, kBar, kWidth, kHeight - kBar, IsFirework), 10)
            << daemon << ": rockets are shown";
        EXPECT_EQ(shot.Count(0, 0, kWidth, kBar, [](Rgb c) { return !IsBlack(c); }), 0)
            << daemon << ": the bar above is black";
        EXPECT_FALSE(x_.Run({"xdotool", "search", "--name", "^D3DIM$"}).has_value())
            << daemon << ": the saver opened a window of its own";
    }

    // Sends the daemon a command; true when it succeeded.
    virtual bool Command(const std::string& what) = 0;

    // Activated through its command, the daemon (a process of the name) starts the saver, which
    // shows the fireworks; deactivated, the saver ends.
    void ExpectTheSaverWhileActive(const std::string& activate, const std::string& deactivate,
                                   pid_t daemon, const std::string& name) {
        ASSERT_TRUE(Command(activate));
        std::optional<pid_t> saver = WaitForSaver(daemon);
        ASSERT_TRUE(saver.has_value()) << "the daemon did not start it: " << x_.ErrorOutput(daemon);
        ExpectSkyAndFireworks(name);
        ASSERT_TRUE(Command(deactivate));
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (!Ended(*saver) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(10ms);
        EXPECT_TRUE(Ended(*saver)) << "the saver outlived its deactivation";
    }

    std::string home_;
    std::string stage_;
    std::vector<pid_t> stopped_; // daemons asked to end
};

class XScreenSaverTest : public DaemonTest {
protected:
    void SetUp() override {
        for (const char* tool : {"xscreensaver", "xscreensaver-command", "setpriv", "unshare"})
            if (!HaveTool(tool))
                GTEST_SKIP() << tool << " is not installed";
        DesktopTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Install();
        if (HasFatalFailure())
            return;
        std::ofstream(home_ + "/.xscreensaver") << "mode: one\n"
                                                   "selected: 0\n"
                                                   "timeout: 1:00:00\n"
                                                   "lock: False\n"
                                                   "fade: False\n"
                                                   "unfade: False\n"
                                                   "splash: False\n"
                                                   "dpmsEnabled: False\n"
                                                   "grabDesktopImages: False\n"
                                                   "programs: \"Fireworks\" fireworks -root \\n\n";
        // Found by name: in the hack folder, or where the test cannot mount it there, on PATH.
        std::vector<std::string> env = {"HOME=" + home_};
        if (geteuid() != 0)
            env.push_back("PATH=" + stage_ + "/usr/libexec/xscreensaver:" + std::getenv("PATH"));
        daemon_ = x_.Spawn(
            AsDaemon({"xscreensaver", "-no-splash", "-verbose"}, {"/usr/libexec/xscreensaver"}),
            env);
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
            stopped_.push_back(daemon_);
        }
        DaemonTest::TearDown();
    }

    bool Command(const std::string& what) override {
        return x_.Run({"xscreensaver-command", what}, 5s).has_value();
    }

    pid_t daemon_ = -1;
};

TEST_F(XScreenSaverTest, ActivatedItRunsTheHackByNameAndShowsTheFireworksDeactivatedItIsGone) {
    ExpectTheSaverWhileActive("-activate", "-deactivate", daemon_, "XScreenSaver");
}

class MateSaverTest : public DaemonTest {
protected:
    void SetUp() override {
        for (const char* tool : {"mate-screensaver", "mate-screensaver-command", "gsettings",
                                 "dbus-run-session", "setpriv", "unshare"})
            if (!HaveTool(tool))
                GTEST_SKIP() << tool << " is not installed";
        // It runs only a theme's command in its own folders, which only root can mount over.
        if (geteuid() != 0)
            GTEST_SKIP() << "the theme can be put where the daemon looks only as root";
        DesktopTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Install();
        if (HasFatalFailure())
            return;
        // One session bus for the settings, the daemon and its commands: the commands arrive
        // through a pipe, one line each, and each one's status goes back through another.
        requests_ = home_ + "/requests";
        answers_ = home_ + "/answers";
        ASSERT_EQ(mkfifo(requests_.c_str(), 0600), 0);
        ASSERT_EQ(mkdir((home_ + "/runtime").c_str(), 0700), 0);
        // Open for reading too, so that opening waits for no reader.
        requestsOut_ = open(requests_.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(requestsOut_, 0);
        const std::string script =
            "gsettings set org.mate.screensaver mode single &&"
            " gsettings set org.mate.screensaver themes \"['screensavers-fireworks']\" &&"
            " gsettings set org.mate.screensaver lock-enabled false || exit 1\n"
            "mate-screensaver --no-daemon & daemon=$!\n"
            "while read -r command; do\n"
            "  [ \"$command\" = exit ] && break\n"
            "  mate-screensaver-command $command >/dev/null 2>&1; echo $? >>\"$ANSWERS\"\n"
            "done <\"$REQUESTS\"\n"
            "kill $daemon; wait $daemon\n";
        std::vector<std::string> session = {"dbus-run-session", "--", "sh", "-c", script};
        session_ = x_.Spawn(AsDaemon(session, {"/usr/libexec/xscreensaver",
                                               "/usr/share/applications/screensavers"}),
                            {"HOME=" + home_, "REQUESTS=" + requests_, "ANSWERS=" + answers_,
                             "XDG_RUNTIME_DIR=" + home_ + "/runtime", "XDG_DATA_DIRS=/usr/share"});
        // It answers once it is on the bus.
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        bool up = Command("-q");
        while (!up && x_.Running(session_) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(100ms);
            up = Command("-q");
        }
        ASSERT_TRUE(up) << "the daemon does not answer: " << x_.ErrorOutput(session_);
    }

    void TearDown() override {
        if (requestsOut_ >= 0) {
            const std::string line = "exit\n";
            [[maybe_unused]] ssize_t n = write(requestsOut_, line.data(), line.size());
            close(requestsOut_);
            stopped_.push_back(session_);
        }
        DaemonTest::TearDown();
    }

    // One of mate-screensaver-command's switches, in the daemon's session; true when it
    // succeeded.
    bool Command(const std::string& what) override {
        const std::string line = what + "\n";
        const size_t before = Answers().size();
        if (write(requestsOut_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            return false;
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (Answers().size() == before && std::chrono::steady_clock::now() < deadline &&
               x_.Running(session_))
            std::this_thread::sleep_for(20ms);
        const std::vector<std::string> answers = Answers();
        return answers.size() > before && answers.back() == "0";
    }

    std::vector<std::string> Answers() const {
        std::vector<std::string> lines;
        std::ifstream in(answers_);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    std::string requests_, answers_;
    int requestsOut_ = -1;
    pid_t session_ = -1;
};

TEST_F(MateSaverTest, ActivatedItRunsTheInstalledThemeAndShowsTheFireworksDeactivatedItIsGone) {
    ExpectTheSaverWhileActive("-a", "-d", session_, "MATE");
}

} // namespace
