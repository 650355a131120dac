// The saver on a desktop: it fills the screen with its sky and fireworks, ends on a key or on
// the fifth mouse move, and a second start raises it and ends with 1.
#include "desktop_fixture.h"

#include <fstream>
#include <thread>

namespace {

using namespace e2e;

class DesktopSaverTest : public DesktopTest {
protected:
    // The saver started and its window on the screen.
    pid_t StartSaver() {
        pid_t pid = x_.Spawn({FIREWORKS, "/s"});
        EXPECT_GT(pid, 0);
        EXPECT_TRUE(x_.WaitForWindow("D3DIM").has_value())
            << "no saver window; it said: " << x_.ErrorOutput(pid);
        return pid;
    }

    // The middle of the screen shows the sky (the saver is on top of everything there).
    static bool SkyInTheMiddle(const Screenshot& s) {
        const Rgb clear = ClearColour();
        const int area = 160 * 120;
        return s.width == kWidth && s.height == kHeight &&
               s.Count(560, 452, 720, 572, [&](Rgb c) { return c == clear; }) > area / 2;
    }
};

TEST_F(DesktopSaverTest, FillsTheScreenWithTheSkyAndFireworks) {
    ASSERT_EQ(ClearColour(), (Rgb{0, 0, 33})) << "the 5-6-5 blue of 0x22, replicated";
    pid_t saver = StartSaver();
    const Rgb clear = ClearColour();
    auto fireworks = IsFirework;
    const Screenshot shot = ShootUntil([&](const Screenshot& s) {
        return s.Count(0, kBar, kWidth, kHeight - kBar, fireworks) >= 10;
    });
    ASSERT_EQ(shot.width, kWidth);
    ASSERT_EQ(shot.height, kHeight);
    const int picture = kWidth * (kHeight - 2 * kBar);
    EXPECT_GT(shot.Count(0, kBar, kWidth, kHeight - kBar, [&](Rgb c) { return c == clear; }),
              picture * 9 / 10)
        << "the sky fills the picture";
    EXPECT_GE(shot.Count(0, kBar, kWidth, kHeight - kBar, fireworks), 10) << "rockets are shown";
    EXPECT_EQ(shot.Count(0, 0, kWidth, kBar, [](Rgb c) { return !IsBlack(c); }), 0)
        << "the bar above is black";
    EXPECT_EQ(shot.Count(0, kHeight - kBar, kWidth, kHeight, [](Rgb c) { return !IsBlack(c); }), 0)
        << "the bar below is black";
    EXPECT_TRUE(x_.Running(saver));
}

TEST_F(DesktopSaverTest, AKeyEndsItAtOnce) {
    pid_t saver = StartSaver();
    ASSERT_TRUE(Xdotool({"key", "a"}));
    EXPECT_EQ(x_.WaitExit(saver, 1s), 0) << x_.ErrorOutput(saver);
}

TEST_F(DesktopSaverTest, SystemKeysLeaveItRunning) {
    pid_t saver = StartSaver();
    // Alt+Enter would switch the framework shell's display; the saver leaves system keys alone.
    ASSERT_TRUE(Xdotool({"key", "alt+Return", "F10", "alt+x"}));
    EXPECT_FALSE(x_.WaitExit(saver, 1s).has_value()) << "a system key ended the saver";
    ASSERT_TRUE(Xdotool({"key", "Return"}));
    EXPECT_EQ(x_.WaitExit(saver, 1s), 0) << x_.ErrorOutput(saver);
}

TEST_F(DesktopSaverTest, TheFifthMouseMoveEndsItAndTheFourthDoesNot) {
    pid_t saver = StartSaver();
    // The window appearing under the pointer is no move; let the saver take that in first.
    std::this_thread::sleep_for(500ms);
    for (int i = 1; i <= 4; ++i)
        ASSERT_TRUE(
            Xdotool({"mousemove", std::to_string(100 + 40 * i), std::to_string(90 + 30 * i)}));
    EXPECT_FALSE(x_.WaitExit(saver, 1s).has_value()) << "four moves ended the saver";
    ASSERT_TRUE(Xdotool({"mousemove", "700", "500"}));
    EXPECT_EQ(x_.WaitExit(saver, 2s), 0) << x_.ErrorOutput(saver);
}

TEST_F(DesktopSaverTest, ASecondStartRaisesTheRunningSaverAndEndsWithOne) {
    pid_t saver = StartSaver();
    ASSERT_TRUE(SkyInTheMiddle(ShootUntil(SkyInTheMiddle)));

    // Another program's window over the middle of the screen: sprite-demo's black picture.
    const std::string bitmap =
        testing::TempDir() + "e2e_cover_" + std::to_string(getpid()) + ".bmp";
    {
        // A 24-bit bitmap of one grey pixel: file header, info header, the padded row.
        const uint8_t bmp[58] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0,  0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0,
                                 0,   0,   1,  0, 0, 0, 1, 0, 24, 0, 0,  0, 0, 0, 4,  0, 0, 0, 0, 0,
                                 0,   0,   0,  0, 0, 0, 0, 0, 0,  0, 0,  0, 0, 0, 9,  9, 9, 0};
        std::ofstream(bitmap, std::ios::binary)
            .write(reinterpret_cast<const char*>(bmp), sizeof bmp);
    }
    pid_t cover = x_.Spawn({SPRITE_DEMO, "--bitmap", bitmap, "--mode", "0", "--alpha", "1"});
    ASSERT_TRUE(x_.WaitForWindow("sprite-demo").has_value()) << x_.ErrorOutput(cover);
    const Screenshot covered = ShootUntil([](const Screenshot& s) { return !SkyInTheMiddle(s); });
    ASSERT_FALSE(SkyInTheMiddle(covered)) << "sprite-demo's window does not cover the saver";

    pid_t second = x_.Spawn({FIREWORKS, "/s"});
    EXPECT_EQ(x_.WaitExit(second, 10s), 1) << x_.ErrorOutput(second);
    EXPECT_TRUE(x_.Running(saver)) << "the first saver goes on";
    EXPECT_TRUE(SkyInTheMiddle(ShootUntil(SkyInTheMiddle, 5s))) << "the first saver is on top";
    std::remove(bitmap.c_str());
}

} // namespace
