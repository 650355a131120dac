// sprite-demo without --png: its picture in a window of the desktop until a key.
#include "desktop_fixture.h"

#include <fstream>
#include <sstream>
#include <thread>

namespace {

using namespace e2e;

using SpriteDemoWindowTest = DesktopTest;

// Two coordinate systems meet here: the screenshot covers the whole screen, while --x and --y
// place the bitmap inside the window. The position that xdotool reports is therefore added to
// every picture coordinate below.
TEST_F(SpriteDemoWindowTest, ShowsThePictureUntilAKey) {
    const std::string bitmap = testing::TempDir() + "e2e_demo_" + std::to_string(getpid()) + ".bmp";
    const Rgb colour{200, 40, 120};
    WriteBitmap(bitmap, 20, 10, colour);
    pid_t demo = x_.Spawn({SPRITE_DEMO, "--bitmap", bitmap, "--mode", "0", "--alpha", "1", "--x",
                           "100", "--y", "50", "--no-key"});
    std::optional<std::string> window = x_.WaitForWindow("sprite-demo");
    ASSERT_TRUE(window.has_value()) << x_.ErrorOutput(demo);
    std::optional<std::string> geometry =
        x_.Run({"xdotool", "getwindowgeometry", "--shell", *window});
    ASSERT_TRUE(geometry.has_value());
    int left = -1, top = -1, width = 0, height = 0;
    std::istringstream lines(*geometry);
    // Each line is tried against all four keys. sscanf leaves its target alone when the literal
    // prefix differs, so the order of the lines does not matter.
    for (std::string line; std::getline(lines, line);)
        std::sscanf(line.c_str(), "X=%d", &left), std::sscanf(line.c_str(), "Y=%d", &top),
            std::sscanf(line.c_str(), "WIDTH=%d", &width),
            std::sscanf(line.c_str(), "HEIGHT=%d", &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);

    // The bitmap at (100, 50) of the picture, black around it.
    const Rgb shown = On565(colour);
    Screenshot shot;
    // The probed pixel lies five in from the bitmap's corner at (100, 50), well inside its 20 by
    // 10. The width is tested first, so At is not asked about an empty screenshot.
    for (int tries = 0; tries < 100 && !(shot.width > 0 && shot.At(left + 105, top + 55) == shown);
         ++tries) {
        std::this_thread::sleep_for(100ms);
        shot = x_.Shoot();
    }
    ASSERT_GT(shot.width, 0);
    EXPECT_EQ(
        shot.Count(left + 100, top + 50, left + 120, top + 60, [&](Rgb c) { return c == shown; }),
        200);
    EXPECT_EQ(shot.Count(left, top, left + 640, top + 480, [&](Rgb c) { return c == shown; }), 200)
        << "nothing else of that colour";
    // One pixel left of the bitmap's first column.
    EXPECT_EQ(shot.At(left + 99, top + 50), (Rgb{0, 0, 0}));

    ASSERT_TRUE(Xdotool({"key", "space"}));
    EXPECT_EQ(x_.WaitExit(demo, kPatience), 0) << x_.ErrorOutput(demo);
    std::remove(bitmap.c_str());
}

} // namespace
