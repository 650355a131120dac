// The saver on a screen of two monitors: it shows its picture on one, covers the other in
// black while it runs, and takes both away when it ends.
#include "desktop_fixture.h"
#include "test_window.h"

#include <signal.h>

#include <memory>
#include <sstream>

namespace {

using namespace e2e;

// The monitors lie side by side, so a screenshot is 2000 x 600 and the second monitor starts at x
// = 1000.
constexpr int kMonitorWidth = 1000;
constexpr int kMonitorHeight = 600;
// The 4:3 picture in a 5:3 monitor: 800 x 600 with bars of 100 left and right.
constexpr int kBarWidth = 100;

bool IsWhite(Rgb c) {
    return c == Rgb{255, 255, 255};
}

// Not built on DesktopTest, whose SetUp starts a single screen of another size; hence also its own
// ShootUntil, which expects the double width.
class MonitorsTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "Xephyr", "xdotool", "xwd"})
            if (!HaveTool(tool))
                GTEST_SKIP() << tool << " is not installed";
        std::string why;
        ASSERT_TRUE(x_.StartSideBySide(kMonitorWidth, kMonitorHeight, &why)) << why;
        // Something on the second monitor for the black to cover: a white window.
        white_ = std::make_unique<TestWindow>(x_.Display(), 1300, 100, 400, 400,
                                              TestWindow::Kind::White);
        ASSERT_NE(white_->Id(), 0u);
        // ShootUntil returns its last shot even after a timeout, so the condition is tested again
        // on the result. White must be seen first, or a black second monitor would prove nothing
        // later.
        ASSERT_TRUE(WhiteShows(ShootUntil(WhiteShows)));
    }

    template <class F> Screenshot ShootUntil(F wanted, Duration timeout = kPatience) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        Screenshot shot = x_.Shoot();
        // The width is tested first, so a shot of another size is never handed to the condition.
        while (!(shot.width == 2 * kMonitorWidth && wanted(shot)) &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(100ms);
            shot = x_.Shoot();
        }
        return shot;
    }

    static bool WhiteShows(const Screenshot& s) {
        // The window covers 400 x 400 = 160000 pixels; more than 80000 of them must be white.
        return s.Count(1300, 100, 1700, 500, IsWhite) > 400 * 400 / 2;
    }

    static bool SaverShows(const Screenshot& s) {
        const Rgb clear = ClearColour();
        // 800 x 600 = 480000 pixels, of which more than 432000 must have the clear colour; the
        // rest is left for whatever is drawn on the sky.
        const int picture = (kMonitorWidth - 2 * kBarWidth) * kMonitorHeight;
        return s.Count(kBarWidth, 0, kMonitorWidth - kBarWidth, kMonitorHeight,
                       [&](Rgb c) { return c == clear; }) > picture * 9 / 10;
    }

    // The program's windows on show, whatever their titles.
    size_t ProgramWindows() {
        // Run gives nothing when the tool fails, which counts as zero windows below; otherwise
        // each non-empty line is one window.
        std::optional<std::string> found =
            x_.Run({"xdotool", "search", "--onlyvisible", "--class", "^fireworks$"});
        size_t n = 0;
        std::istringstream lines(found.value_or(""));
        for (std::string line; std::getline(lines, line);)
            n += line.empty() ? 0 : 1;
        return n;
    }

    XSession x_;
    // Declared after the session so that it is destroyed first, while the display it was opened on
    // still exists.
    std::unique_ptr<TestWindow> white_;
};

TEST_F(MonitorsTest, OneShowsThePictureTheOtherIsBlackAndBothAreGoneWithIt) {
    pid_t saver = x_.Spawn({FIREWORKS, "/s"});
    ASSERT_TRUE(x_.WaitForWindow("D3DIM").has_value()) << x_.ErrorOutput(saver);
    // Demands all 600000 pixels, so a single one of the white window showing through fails it.
    auto otherBlack = [](const Screenshot& s) {
        return s.Count(kMonitorWidth, 0, 2 * kMonitorWidth, kMonitorHeight, IsBlack) ==
               kMonitorWidth * kMonitorHeight;
    };
    // Both conditions must hold in the same shot, since the two windows may appear one after the
    // other.
    const Screenshot shot =
        ShootUntil([&](const Screenshot& s) { return SaverShows(s) && otherBlack(s); });
    ASSERT_EQ(shot.width, 2 * kMonitorWidth);
    EXPECT_TRUE(SaverShows(shot)) << "the first monitor shows the sky";
    const auto notBlack = [](Rgb c) { return !IsBlack(c); };
    EXPECT_EQ(shot.Count(0, 0, kBarWidth, kMonitorHeight, notBlack), 0) << "the bar on the left";
    EXPECT_EQ(shot.Count(kMonitorWidth - kBarWidth, 0, kMonitorWidth, kMonitorHeight, notBlack), 0)
        << "the bar on the right";
    EXPECT_TRUE(otherBlack(shot)) << "the second monitor is black: "
                                  << shot.Count(1300, 100, 1700, 500, IsWhite)
                                  << " pixels of the white window show";
    EXPECT_EQ(ProgramWindows(), 2u) << "the picture's window and the black one";

    ASSERT_EQ(kill(saver, SIGTERM), 0);
    EXPECT_EQ(x_.WaitExit(saver, kPatience), 128 + SIGTERM) << x_.ErrorOutput(saver);
    // White can only return once the black window is gone, so this looks at the screen itself and
    // not just at the list of windows.
    EXPECT_TRUE(WhiteShows(ShootUntil(WhiteShows))) << "the black window outlived the saver";
    EXPECT_EQ(ProgramWindows(), 0u);
}

} // namespace
