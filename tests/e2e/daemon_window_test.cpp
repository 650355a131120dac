// The saver in a window that a screen-saver daemon hands over (XSCREENSAVER_WINDOW, or the
// hacks' -window-id): it shows its picture letterboxed there, following the window's size, opens
// no window of its own, and a request to end ends it by the signal. A window of the test's own
// stands in for the daemon's: like the daemon's, nobody else draws in it.
#include "desktop_fixture.h"
#include "test_window.h"

#include <signal.h>

#include <memory>
#include <sstream>

namespace {

using namespace e2e;

// The host window's place on the screen.
constexpr int kLeft = 100;
constexpr int kTop = 100;

class DaemonWindowTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        host_ = Host(kLeft, kTop);
        ASSERT_NE(host_->Id(), 0u) << "no window of the test's own";
    }

    // A 400 x 400 window at the place.
    std::unique_ptr<TestWindow> Host(int left, int top) {
        return std::make_unique<TestWindow>(x_.Display(), left, top, 400, 400,
                                            TestWindow::Kind::Black);
    }

    // Resizes the host, as the daemon would its window.
    bool Resize(int width, int height) {
        return Xdotool({"windowsize", std::to_string(host_->Id()), std::to_string(width),
                        std::to_string(height)});
    }

    // The picture 640 x 480 letterboxed in a host of this size: sky inside, black bars around.
    static bool Letterboxed(const Screenshot& s, int width, int height) {
        const int pictureWidth = std::min(width, height * 4 / 3);
        const int pictureHeight = pictureWidth * 3 / 4;
        const int x0 = kLeft + (width - pictureWidth) / 2;
        const int y0 = kTop + (height - pictureHeight) / 2;
        const Rgb clear = ClearColour();
        const int sky = s.Count(x0, y0, x0 + pictureWidth, y0 + pictureHeight,
                                [&](Rgb c) { return c == clear; });
        const int host = s.Count(kLeft, kTop, kLeft + width, kTop + height,
                                 [&](Rgb c) { return c == clear || IsFirework(c); });
        const int black = s.Count(kLeft, kTop, kLeft + width, kTop + height, IsBlack);
        const int picture = pictureWidth * pictureHeight;
        return sky > picture * 9 / 10 && host <= picture && black >= width * height - picture - 2;
    }

    std::unique_ptr<TestWindow> host_;
};

TEST_F(DaemonWindowTest, ShowsThePictureLetterboxedInTheHandedWindowAndFollowsItsSize) {
    std::ostringstream hex;
    hex << "0x" << std::hex << host_->Id();
    const std::string decimal = std::to_string(host_->Id());
    // The daemon's variable, the hacks' switches, and -root where the daemon hands a window.
    const struct {
        std::vector<std::string> argv;
        std::string variable;
    } starts[] = {
        {{FIREWORKS, "/s"}, hex.str()},
        {{FIREWORKS, "/s"}, decimal},
        {{FIREWORKS, "-window-id", hex.str()}, ""},
        {{FIREWORKS, "--window-id", decimal}, ""},
        {{FIREWORKS, "-root"}, decimal},
        {{FIREWORKS, "--root"}, hex.str()},
    };
    for (const auto& start : starts) {
        const std::string what = start.argv[1] +
                                 (start.argv.size() > 2 ? " " + start.argv[2] : "") +
                                 " XSCREENSAVER_WINDOW=" + start.variable;
        std::vector<std::string> environment;
        if (!start.variable.empty())
            environment.push_back("XSCREENSAVER_WINDOW=" + start.variable);
        pid_t saver = x_.Spawn(start.argv, environment);
        Screenshot shot = ShootUntil([](const Screenshot& s) { return Letterboxed(s, 400, 400); });
        EXPECT_TRUE(Letterboxed(shot, 400, 400)) << what << ": " << x_.ErrorOutput(saver);
        EXPECT_FALSE(x_.Run({"xdotool", "search", "--name", "^D3DIM$"}).has_value())
            << "a window of its own";
        EXPECT_EQ(shot.Count(0, 0, kWidth, kTop, [](Rgb c) { return !IsBlack(c); }), 0)
            << "the screen outside the window is left alone";

        ASSERT_TRUE(Resize(600, 300));
        shot = ShootUntil([](const Screenshot& s) { return Letterboxed(s, 600, 300); });
        EXPECT_TRUE(Letterboxed(shot, 600, 300)) << "the picture follows the window's size";

        ASSERT_EQ(kill(saver, SIGTERM), 0);
        EXPECT_EQ(x_.WaitExit(saver, kPatience), 128 + SIGTERM) << x_.ErrorOutput(saver);
        EXPECT_EQ(x_.ErrorOutput(saver), "");
        ASSERT_TRUE(Resize(400, 400));
    }
}

TEST_F(DaemonWindowTest, EveryWindowOfTheDaemonGetsASaverOfItsOwn) {
    // The daemon runs one saver a monitor, each in its window: none takes another for a
    // saver already running.
    const std::unique_ptr<TestWindow> second = Host(600, kTop);
    ASSERT_NE(second->Id(), 0u);
    pid_t first =
        x_.Spawn({FIREWORKS, "/s"}, {"XSCREENSAVER_WINDOW=" + std::to_string(host_->Id())});
    ASSERT_TRUE(Letterboxed(
        ShootUntil([](const Screenshot& s) { return Letterboxed(s, 400, 400); }), 400, 400))
        << x_.ErrorOutput(first);
    pid_t other =
        x_.Spawn({FIREWORKS, "/s"}, {"XSCREENSAVER_WINDOW=" + std::to_string(second->Id())});
    EXPECT_FALSE(x_.WaitExit(other, 2s).has_value())
        << "the second saver ended with " << x_.WaitExit(other, 0ms).value_or(-1);
    EXPECT_TRUE(x_.Running(first));
    // And a saver started by hand takes neither for one.
    pid_t own = x_.Spawn({FIREWORKS, "/s"});
    EXPECT_TRUE(x_.WaitForWindow("D3DIM").has_value()) << x_.ErrorOutput(own);
    for (pid_t pid : {first, other, own}) {
        ASSERT_EQ(kill(pid, SIGTERM), 0);
        EXPECT_EQ(x_.WaitExit(pid, kPatience), 128 + SIGTERM) << x_.ErrorOutput(pid);
    }
}

// The daemon's window going away (the settings' preview closed with the settings) ends the
// saver, which has nowhere left to draw.
TEST_F(DaemonWindowTest, ADestroyedWindowEndsTheSaverWithOne) {
    pid_t saver =
        x_.Spawn({FIREWORKS, "/s"}, {"XSCREENSAVER_WINDOW=" + std::to_string(host_->Id())});
    ASSERT_TRUE(Letterboxed(
        ShootUntil([](const Screenshot& s) { return Letterboxed(s, 400, 400); }), 400, 400))
        << x_.ErrorOutput(saver);
    host_->Destroy();
    EXPECT_EQ(x_.WaitExit(saver, kPatience), 1) << x_.ErrorOutput(saver);
    EXPECT_EQ(x_.ErrorOutput(saver), "fireworks: the window of the screen-saver daemon is gone\n");
}

TEST_F(DaemonWindowTest, AnIdThatNamesNoWindowGetsAWindowOfItsOwn) {
    TestWindow inputOnly(x_.Display(), 0, 0, 50, 50, TestWindow::Kind::ForInputOnly);
    ASSERT_NE(inputOnly.Id(), 0u);
    const struct {
        std::string value;
        const char* says;
    } cases[] = {
        {"", "holds no window id"},
        {"12abc", "holds no window id"},
        {"-5", "holds no window id"},
        {"0x", "holds no window id"},
        {"0", "holds no window id"},
        {" 12", "holds no window id"},
        {"0x40000000", "holds no window id"},
        {"0x1fffff0", "names no window of this display"},
        {std::to_string(inputOnly.Id()), "names a window that cannot be drawn into"},
    };
    // Each in the daemon's variable, and the last two as the hacks' -window-id, which the
    // variable does not override.
    for (size_t i = 0; i < std::size(cases) + 2; ++i) {
        const bool variable = i < std::size(cases);
        const auto& c = cases[variable ? i : i - 2];
        const std::string says =
            std::string(variable ? "XSCREENSAVER_WINDOW " : "-window-id ") + c.says;
        pid_t saver = variable ? x_.Spawn({FIREWORKS, "/s"}, {"XSCREENSAVER_WINDOW=" + c.value})
                               : x_.Spawn({FIREWORKS, "-window-id", c.value},
                                          {"XSCREENSAVER_WINDOW=" + std::to_string(host_->Id())});
        EXPECT_TRUE(x_.WaitForWindow("D3DIM").has_value()) << "'" << c.value << "'";
        EXPECT_NE(x_.ErrorOutput(saver).find(says), std::string::npos)
            << "'" << c.value << "': " << x_.ErrorOutput(saver);
        ASSERT_EQ(kill(saver, SIGTERM), 0);
        EXPECT_EQ(x_.WaitExit(saver, kPatience), 128 + SIGTERM) << x_.ErrorOutput(saver);
    }
}

} // namespace
