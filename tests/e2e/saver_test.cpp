// The saver on a desktop: it fills the screen with its sky and fireworks, ends on a key or on
// the fifth mouse move, and a second start raises it, or finds it stopped, and ends with 1.
#include "desktop_fixture.h"

#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

using namespace e2e;

// Seconds of processor time that all of a process's threads used so far, user and system.
double ProcessorSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t end = stat.rfind(')');
    if (end == std::string::npos)
        return -1;
    std::istringstream fields(stat.substr(end + 2));
    std::string field;
    unsigned long long user = 0, system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            user = std::stoull(field);
        if (i == 15)
            system = std::stoull(field);
    }
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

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

    // The picture fills the screen between black bars, the sky with rockets in it.
    void ExpectSkyAndFireworks(pid_t saver) {
        const Rgb clear = ClearColour();
        const Screenshot shot = ShootUntil([&](const Screenshot& s) {
            return s.Count(0, kBar, kWidth, kHeight - kBar, IsFirework) >= 10;
        });
        ASSERT_EQ(shot.width, kWidth);
        ASSERT_EQ(shot.height, kHeight);
        const int picture = kWidth * (kHeight - 2 * kBar);
        EXPECT_GT(shot.Count(0, kBar, kWidth, kHeight - kBar, [&](Rgb c) { return c == clear; }),
                  picture * 9 / 10)
            << "the sky fills the picture";
        EXPECT_GE(shot.Count(0, kBar, kWidth, kHeight - kBar, IsFirework), 10)
            << "rockets are shown";
        EXPECT_EQ(shot.Count(0, 0, kWidth, kBar, [](Rgb c) { return !IsBlack(c); }), 0)
            << "the bar above is black";
        EXPECT_EQ(shot.Count(0, kHeight - kBar, kWidth, kHeight, [](Rgb c) { return !IsBlack(c); }),
                  0)
            << "the bar below is black";
        EXPECT_TRUE(x_.Running(saver));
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
    ExpectSkyAndFireworks(StartSaver());
}

// A renderer that the user names draws instead of the window's own pixels, to the same picture.
TEST_F(DesktopSaverTest, ARendererNamedByTheUserShowsTheSamePicture) {
    setenv("SDL_RENDER_DRIVER", "opengl", 1);
    const pid_t saver = StartSaver();
    unsetenv("SDL_RENDER_DRIVER");
    ExpectSkyAndFireworks(saver);
}

// Its loop polls, but the thread sleeps between looks and only changed parts of the picture
// go to the display: far less than the core a spinning loop keeps busy.
TEST_F(DesktopSaverTest, ItLeavesTheProcessorMostlyIdle) {
    pid_t saver = StartSaver();
    std::this_thread::sleep_for(1s);
    const double before = ProcessorSeconds(saver);
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(3s);
    const double used = ProcessorSeconds(saver) - before;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_GE(before, 0) << "no processor times";
    EXPECT_LT(used / seconds, 0.3) << "cores busy, all threads counted";
    EXPECT_TRUE(x_.Running(saver));
}

// Where OpenGL draws only in software the saver draws without it; what it learned of OpenGL
// leaves no driver (nor the compiler a software one brings) loaded for the run.
TEST_F(DesktopSaverTest, ItKeepsNoOpenGlDriverLoaded) {
    const pid_t saver = StartSaver();
    ExpectSkyAndFireworks(saver);
    std::ifstream maps("/proc/" + std::to_string(saver) + "/maps");
    ASSERT_TRUE(maps.good());
    int lines = 0;
    for (std::string line; std::getline(maps, line); ++lines)
        for (const char* driver : {"libLLVM", "_dri.so", "libgallium", "libGLX_mesa"})
            EXPECT_EQ(line.find(driver), std::string::npos) << line;
    EXPECT_GT(lines, 0);
}

TEST_F(DesktopSaverTest, AKeyEndsItAtOnce) {
    pid_t saver = StartSaver();
    ASSERT_TRUE(Xdotool({"key", "a"}));
    EXPECT_EQ(x_.WaitExit(saver, kPatience), 0) << x_.ErrorOutput(saver);
}

TEST_F(DesktopSaverTest, SystemKeysLeaveItRunning) {
    pid_t saver = StartSaver();
    // Alt+Enter would switch the framework shell's display; the saver leaves system keys alone.
    ASSERT_TRUE(Xdotool({"key", "alt+Return", "F10", "alt+x"}));
    EXPECT_FALSE(x_.WaitExit(saver, 1s).has_value()) << "a system key ended the saver";
    ASSERT_TRUE(Xdotool({"key", "Return"}));
    EXPECT_EQ(x_.WaitExit(saver, kPatience), 0) << x_.ErrorOutput(saver);
}

TEST_F(DesktopSaverTest, TheFifthMouseMoveEndsItAndTheFourthDoesNot) {
    pid_t saver = StartSaver();
    // The window appearing under the pointer is no move; the saver has taken that in once it
    // shows frames.
    ExpectSkyAndFireworks(saver);
    for (int i = 1; i <= 4; ++i)
        ASSERT_TRUE(
            Xdotool({"mousemove", std::to_string(100 + 40 * i), std::to_string(90 + 30 * i)}));
    EXPECT_FALSE(x_.WaitExit(saver, 1s).has_value()) << "four moves ended the saver";
    ASSERT_TRUE(Xdotool({"mousemove", "700", "500"}));
    EXPECT_EQ(x_.WaitExit(saver, kPatience), 0) << x_.ErrorOutput(saver);
}

TEST_F(DesktopSaverTest, TheHacksRootSwitchDrawsOnTheRootWindowUntilSIGTERMEndsItByTheSignal) {
    for (const char* root : {"-root", "--root"}) {
        pid_t saver = x_.Spawn({FIREWORKS, root});
        ExpectSkyAndFireworks(saver);
        EXPECT_FALSE(x_.Run({"xdotool", "search", "--name", "^D3DIM$"}).has_value())
            << root << ": a window of its own";
        ASSERT_EQ(kill(saver, SIGTERM), 0);
        EXPECT_EQ(x_.WaitExit(saver, 1s), 128 + SIGTERM) << root << ": " << x_.ErrorOutput(saver);
        EXPECT_EQ(x_.ErrorOutput(saver), "");
    }
}

TEST_F(DesktopSaverTest, StartsThatAreNotTheHacksSwitchesEndAtOnceWithZero) {
    const std::vector<std::string> starts[] = {
        {"-root", "-s"}, {"---root"}, {"root"}, {"-window-id"}, {"-windowid", "1"}, {"/c"},
    };
    for (std::vector<std::string> argv : starts) {
        argv.insert(argv.begin(), FIREWORKS);
        pid_t pid = x_.Spawn(argv);
        EXPECT_EQ(x_.WaitExit(pid, 10s), 0) << argv[1] << ": " << x_.ErrorOutput(pid);
    }
    EXPECT_FALSE(x_.Run({"xdotool", "search", "--name", "^D3DIM$"}).has_value());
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
    EXPECT_EQ(x_.WaitExit(second, kPatience), 1) << x_.ErrorOutput(second);
    EXPECT_TRUE(x_.Running(saver)) << "the first saver goes on";
    EXPECT_TRUE(SkyInTheMiddle(ShootUntil(SkyInTheMiddle))) << "the first saver is on top";
    std::remove(bitmap.c_str());
}

// A saver stopped (or stalled) takes no connection itself, but its system does: it still runs.
TEST_F(DesktopSaverTest, AStoppedSaverStillCountsAndGoesOnWhenContinued) {
    pid_t saver = StartSaver();
    ASSERT_TRUE(SkyInTheMiddle(ShootUntil(SkyInTheMiddle))) << "its start is over";
    ASSERT_EQ(kill(saver, SIGSTOP), 0);
    pid_t second = x_.Spawn({FIREWORKS, "/s"});
    const std::optional<int> status = x_.WaitExit(second, 10s);
    ASSERT_EQ(kill(saver, SIGCONT), 0);
    EXPECT_EQ(status, 1) << "a second saver started; it said: " << x_.ErrorOutput(second);
    ASSERT_TRUE(Xdotool({"key", "a"}));
    EXPECT_EQ(x_.WaitExit(saver, 2s), 0) << "one key ends the one saver; " << x_.ErrorOutput(saver);
}

// A server that shares no memory with its clients (one on another machine) gets the same
// picture in its requests.
class NoSharedMemoryTest : public DesktopSaverTest {
protected:
    std::vector<std::string> ServerArguments() const override { return {"-extension", "MIT-SHM"}; }
};

TEST_F(NoSharedMemoryTest, ThePictureStillFillsTheScreen) {
    ExpectSkyAndFireworks(StartSaver());
}

} // namespace
