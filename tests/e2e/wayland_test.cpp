// The programs on a Wayland display: a headless sway of the test's own, run by an unprivileged
// user. The saver fills the output with its sky and fireworks between black bars, blanks the
// other outputs, ends with 0 on a key, a click or the fifth pointer move, and as on X a second
// start raises it and ends with 1; sprite-demo shows its picture in a window.
#include "desktop_fixture.h"
#include "wayland_session.h"

#include <signal.h>

#include <fstream>
#include <thread>

namespace {

using namespace e2e;

class WaylandTest : public testing::Test {
protected:
    void Start(int width, int height, int outputs = 1) {
        for (const char* tool : {"sway", "swaymsg", "grim", "wtype", "setpriv"})
            if (!HaveTool(tool))
                GTEST_SKIP() << tool << " is not installed";
        std::string why;
        ASSERT_TRUE(w_.Start(width, height, &why, outputs)) << why;
    }

    // In the session's directory, which belongs to nobody, so the saver can create it there.
    std::string FrameFile() const { return w_.Directory() + "/frames"; }

    // The frames the saver has shown, from its count file; 0 before it writes one.
    long Frames() const {
        std::ifstream in(FrameFile());
        long frames = 0;
        in >> frames;
        return frames;
    }

    // Waits until the saver has shown this many frames more than it had.
    bool WaitForFrames(pid_t saver, long more, Duration timeout = 20s) {
        // Progress is counted from the moment of the call, not from the saver's start.
        const long from = Frames();
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        // A saver that has ended cuts the wait short. The file is read once more after the loop,
        // so frames written just before the end still count.
        while (Frames() < from + more && w_.Running(saver) &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(20ms);
        return Frames() >= from + more;
    }

    // Waiting for frames rather than for a process means that the saver is drawing when the test
    // goes on. The checks are EXPECTs because an ASSERT cannot leave a function that returns a
    // value; the pid comes back even after a failure.
    pid_t StartSaver() {
        pid_t pid = w_.Spawn({FIREWORKS, "/s"}, {"QEL_FRAME_COUNT_FILE=" + FrameFile()});
        EXPECT_GT(pid, 0);
        EXPECT_TRUE(WaitForFrames(pid, 30))
            << "the saver shows nothing; it said: " << w_.ErrorOutput(pid);
        return pid;
    }

    // Screenshots until one shows what is wanted; the last one taken.
    template <class F> Screenshot ShootUntil(F wanted, const char* output = nullptr) {
        const auto deadline = std::chrono::steady_clock::now() + 15s;
        Screenshot shot = w_.Shoot(output);
        // The wanted test is not called on an empty screenshot. At the deadline the last shot is
        // returned whether it fits or not, so callers check it again.
        while (!(shot.width > 0 && wanted(shot)) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(100ms);
            shot = w_.Shoot(output);
        }
        return shot;
    }

    // Each test gets a fixture and with it a sway of its own, which ends with the fixture.
    WaylandSession w_;
};

struct OutputCase {
    const char* name;
    int width, height;
    struct {
        int x, y, width, height;
    } picture; // where the 4:3 picture goes, bars around it
};

// WaylandTest already is a testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class WaylandOutputTest : public WaylandTest, public testing::WithParamInterface<OutputCase> {};

TEST_P(WaylandOutputTest, TheSkyAndFireworksFillThePictureBetweenBlackBars) {
    const OutputCase& c = GetParam();
    Start(c.width, c.height);
    const pid_t saver = StartSaver();
    const auto& p = c.picture;
    const Screenshot shot = ShootUntil([&](const Screenshot& s) {
        return s.Count(p.x, p.y, p.x + p.width, p.y + p.height, IsFirework) >= 10;
    });
    ASSERT_EQ(shot.width, c.width);
    ASSERT_EQ(shot.height, c.height);
    const Rgb clear = ClearColour();
    // The tenth left over is room for the fireworks: of the wide case's 1440 * 1080 = 1555200
    // pixels, more than 1399680 must be sky.
    EXPECT_GT(
        shot.Count(p.x, p.y, p.x + p.width, p.y + p.height, [&](Rgb v) { return v == clear; }),
        p.width * p.height * 9 / 10)
        << "the sky fills the picture";
    EXPECT_GE(shot.Count(p.x, p.y, p.x + p.width, p.y + p.height, IsFirework), 10)
        << "fireworks are lit";
    const auto notBlack = [](Rgb v) { return !IsBlack(v); };
    // Lit pixels of the whole output less those of the picture leaves those in the bars, whether
    // they lie at the sides or above and below.
    const int outside = shot.Count(0, 0, c.width, c.height, notBlack) -
                        shot.Count(p.x, p.y, p.x + p.width, p.y + p.height, notBlack);
    EXPECT_EQ(outside, 0) << "the bars are black";
    EXPECT_TRUE(w_.Running(saver)) << w_.ErrorOutput(saver);
}

// The largest 4:3 picture, centred. At 1920x1080 the height decides: 1080 * 4 / 3 = 1440 wide,
// with (1920 - 1440) / 2 = 240 on each side. At 1280x1024 the width does: 960 high, with 32 above
// and below.
INSTANTIATE_TEST_SUITE_P(Outputs, WaylandOutputTest,
                         testing::Values(OutputCase{"Wide", 1920, 1080, {240, 0, 1440, 1080}},
                                         OutputCase{"FiveByFour", 1280, 1024, {0, 32, 1280, 960}}),
                         [](const testing::TestParamInfo<OutputCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(WaylandTest, TheOtherOutputIsBlack) {
    Start(640, 480, 2);
    const pid_t saver = StartSaver();
    const Screenshot first = ShootUntil(
        [](const Screenshot& s) { return s.Count(0, 0, s.width, s.height, IsFirework) > 0; },
        "HEADLESS-1");
    EXPECT_GT(first.Count(0, 0, first.width, first.height, IsFirework), 0) << "the picture";
    const Screenshot second = ShootUntil(
        [](const Screenshot& s) {
            return s.Count(0, 0, s.width, s.height, [](Rgb v) { return !IsBlack(v); }) == 0;
        },
        "HEADLESS-2");
    // The size comes first, since an empty screenshot has nothing lit in it either and must not
    // pass for a black output.
    ASSERT_EQ(second.width, 640);
    EXPECT_EQ(second.Count(0, 0, 640, 480, [](Rgb v) { return !IsBlack(v); }), 0);
    EXPECT_TRUE(w_.Running(saver)) << w_.ErrorOutput(saver);
}

TEST_F(WaylandTest, AKeyOfAVirtualKeyboardEndsItWithZero) {
    Start(1280, 1024);
    // The three savers run one after another on the same sway. Each has to be gone before the next
    // starts, or that one would find it running and end with 1. F10 ends the saver here, unlike on
    // X, where it is a system key.
    for (const char* key : {"a", "Return", "F10"}) {
        const pid_t saver = StartSaver();
        ASSERT_TRUE(w_.Run({"wtype", "-k", key}).has_value());
        EXPECT_EQ(w_.WaitExit(saver, 10s), 0) << key << ": " << w_.ErrorOutput(saver);
    }
}

TEST_F(WaylandTest, AClickEndsItWithZero) {
    Start(1280, 1024);
    const pid_t saver = StartSaver();
    // Puts the pointer in the middle of the output. This is a single cursor command, short of the
    // five moves that would end the saver without a click.
    ASSERT_TRUE(w_.Sway("seat - cursor set 640 512"));
    ASSERT_TRUE(w_.Sway("seat - cursor press button1"));
    ASSERT_TRUE(w_.Sway("seat - cursor release button1"));
    EXPECT_EQ(w_.WaitExit(saver, 10s), 0) << w_.ErrorOutput(saver);
}

TEST_F(WaylandTest, TheFifthPointerMoveEndsItWithZero) {
    Start(1280, 1024);
    const pid_t saver = StartSaver();
    for (int move = 1; move <= 4; ++move) {
        ASSERT_TRUE(w_.Sway("seat - cursor move 7 5"));
        // Frames between the moves give the saver time to take each one by itself, and show that
        // it still draws after it.
        ASSERT_TRUE(WaitForFrames(saver, 5)) << "move " << move << ": " << w_.ErrorOutput(saver);
    }
    EXPECT_TRUE(w_.Running(saver)) << "four moves leave it running";
    ASSERT_TRUE(w_.Sway("seat - cursor move 7 5"));
    EXPECT_EQ(w_.WaitExit(saver, 10s), 0) << w_.ErrorOutput(saver);
}

TEST_F(WaylandTest, ASecondStartEndsWithOneAndSigtermEndsTheFirstByTheSignal) {
    Start(1280, 1024);
    const pid_t saver = StartSaver();
    // Started without the frame count variable, so it cannot disturb the first saver's file.
    const pid_t second = w_.Spawn({FIREWORKS, "/s"});
    EXPECT_EQ(w_.WaitExit(second, 20s), 1) << w_.ErrorOutput(second);
    EXPECT_TRUE(w_.Running(saver));
    ASSERT_EQ(kill(saver, SIGTERM), 0);
    // An end by a signal shows as 128 plus its number, here 128 + 15 = 143; a saver that caught
    // the signal and exited with 0 would fail this.
    EXPECT_EQ(w_.WaitExit(saver, 5s), 128 + SIGTERM) << w_.ErrorOutput(saver);
    EXPECT_EQ(w_.ErrorOutput(saver), "");
}

TEST_F(WaylandTest, TheCompositorGoingAwayEndsItWithOneAndOneLine) {
    Start(1280, 1024);
    const pid_t saver = StartSaver();
    w_.KillCompositor();
    EXPECT_EQ(w_.WaitExit(saver, 10s), 1);
    EXPECT_EQ(w_.ErrorOutput(saver), "fireworks: the connection to the display is lost\n");
}

TEST_F(WaylandTest, SpriteDemoShowsItsPictureInAWindowUntilAKey) {
    Start(1280, 1024);
    // Lies in the session's directory and goes with it, so the test removes nothing itself.
    const std::string bitmap = w_.Directory() + "/demo.bmp";
    const Rgb colour{200, 40, 120};
    WriteBitmap(bitmap, 20, 10, colour);
    const pid_t demo = w_.Spawn({SPRITE_DEMO, "--bitmap", bitmap, "--mode", "0", "--alpha", "1",
                                 "--x", "100", "--y", "50", "--no-key"});
    const Rgb shown = On565(colour);
    const Screenshot shot = ShootUntil([&](const Screenshot& s) {
        // 20 by 10 pixels, so 200 of them when the bitmap is drawn unscaled and fully visible.
        return s.Count(0, 0, s.width, s.height, [&](Rgb v) { return v == shown; }) == 200;
    });
    EXPECT_EQ(shot.Count(0, 0, shot.width, shot.height, [&](Rgb v) { return v == shown; }), 200)
        << "the bitmap, unscaled: " << w_.ErrorOutput(demo);
    // sway floats a window of a fixed size in the middle of the output.
    const int left = (1280 - 640) / 2, top = (1024 - 480) / 2;
    // The window's corner comes to (320, 272). Of its 640 * 480 = 307200 pixels, all but the
    // bitmap's 200 must be black, which a window elsewhere or of another size would fail if the
    // desktop behind it is not black.
    EXPECT_EQ(shot.Count(left, top, left + 640, top + 480, IsBlack), 640 * 480 - 200)
        << "a window of the picture's size, black around the bitmap";
    // In output coordinates this is the rectangle from (420, 322) to (440, 332), the right and
    // bottom edges excluded.
    EXPECT_EQ(
        shot.Count(left + 100, top + 50, left + 120, top + 60, [&](Rgb v) { return v == shown; }),
        200)
        << "the bitmap in its place";
    ASSERT_TRUE(w_.Run({"wtype", "-k", "space"}).has_value());
    EXPECT_EQ(w_.WaitExit(demo, 10s), 0) << w_.ErrorOutput(demo);
}

} // namespace
