// sprite-demo end to end: a bitmap written here, drawn by the tool, read back from its PNG.
#include "tool_run.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <png.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The defaulted equality compares all three channels exactly, so a pixel one step off fails a
// test.
struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

// Rows are tightly packed, three bytes a pixel, top row first. A picture that could not be read
// keeps width and height 0.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
    // No bounds check: callers assert the picture's size first. In a picture 640 wide, At(10, 20)
    // starts at byte (20 * 640 + 10) * 3 = 38430.
    Rgb At(int x, int y) const {
        const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

Picture ReadPng(const std::string& path) {
    Picture picture;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        return picture;
    // Set before PNG_IMAGE_SIZE, which works the buffer size out from the format; libpng then
    // converts whatever the file holds to three bytes a pixel.
    png.format = PNG_FORMAT_RGB;
    picture.rgb.resize(PNG_IMAGE_SIZE(png));
    // The row stride of 0 asks libpng for rows without padding, which At relies on. The size is
    // filled in only once the pixels have been decoded.
    if (png_image_finish_read(&png, nullptr, picture.rgb.data(), 0, nullptr)) {
        picture.width = int(png.width);
        picture.height = int(png.height);
    }
    png_image_free(&png);
    return picture;
}

// The arguments pass through the shell unquoted, so they split at spaces. A shell that did not
// exit normally gives -1, which matches no expected status.
int RunDemo(const std::string& args) {
    const std::string command = std::string(SPRITE_DEMO) + " " + args + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What a colour becomes on the 5-6-5 screen: channels truncated, then widened by replication.
Rgb On565(Rgb c) {
    // Worked through, {250, 10, 200} truncates to 31, 2, 25 and widens to {255, 8, 206}. Copying
    // the top bits into the low ones lets full intensity come back as 255.
    const int r = c.r >> 3, g = c.g >> 2, b = c.b >> 3;
    return {uint8_t(r << 3 | r >> 2), uint8_t(g << 2 | g >> 4), uint8_t(b << 3 | b >> 2)};
}

// Top-left is the colour key.
Rgb Pattern(int x, int y) {
    if (x == 0 && y == 0)
        return {250, 10, 200};
    // Over the 6 x 5 bitmap red stays at or below 200, so no other pixel equals the key, and blue
    // is at least 100, so no drawn pixel can pass for the black screen.
    return {uint8_t(x * 40), uint8_t(y * 30), uint8_t(100 + x + y)};
}

// The files of a test in a folder of its own, which goes with it.
class SpriteDemoTest : public testing::Test {
protected:
    void SetUp() override { WriteBmp(bitmap_, 6, 5, Pattern); }
    std::string TempPath(const std::string& name) const { return folder_ / name; }
    // Declared before bitmap_, whose initializer calls TempPath and so needs the folder already
    // constructed.
    const Folder folder_;
    const std::string bitmap_ = TempPath("in.bmp");
};

TEST_F(SpriteDemoTest, DrawsTheBitmapWithoutItsKeyColour) {
    for (bool keyed : {true, false}) {
        const std::string png = TempPath(keyed ? "keyed.png" : "unkeyed.png");
        ASSERT_EQ(RunDemo("--bitmap " + bitmap_ + " --mode 0 --alpha 1 --x 10 --y 20 --png " + png +
                          (keyed ? "" : " --no-key")),
                  0);
        const Picture screen = ReadPng(png);
        ASSERT_EQ(screen.width, 640);
        ASSERT_EQ(screen.height, 480);
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 6; ++x) {
                const Rgb expected =
                    keyed && x == 0 && y == 0 ? Rgb{0, 0, 0} : On565(Pattern(x, y));
                EXPECT_EQ(screen.At(10 + x, 20 + y), expected)
                    << "bitmap pixel (" << x << ", " << y << ") keyed " << keyed;
            }
        }
        // The bitmap covers x 10 to 15 and y 20 to 24; these two pixels lie just left of its first
        // row and just right of its last.
        EXPECT_EQ(screen.At(9, 20), (Rgb{0, 0, 0}));
        EXPECT_EQ(screen.At(16, 24), (Rgb{0, 0, 0}));
    }
}

// The dissolve's order comes from the generator: one seed gives one picture, another seed
// another.
TEST_F(SpriteDemoTest, SeedChoosesTheDissolve) {
    // Uses EXPECT_EQ because a fatal assertion returns void, which a lambda returning pixels
    // cannot do.
    auto dissolve = [&](int seed, const char* name) {
        const std::string png = TempPath(name);
        EXPECT_EQ(RunDemo("--bitmap " + bitmap_ + " --mode 3 --alpha 0.5 --seed " +
                          std::to_string(seed) + " --png " + png),
                  0);
        return ReadPng(png).rgb;
    };
    const std::vector<uint8_t> first = dissolve(5, "seed5.png");
    // Without this, two unreadable pictures would compare equal and the same-seed check would pass
    // on nothing.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(dissolve(5, "seed5_again.png"), first);
    EXPECT_NE(dissolve(6, "seed6.png"), first);
}

TEST_F(SpriteDemoTest, BlindsAtAlphaZeroDrawNothing) {
    const std::string png = TempPath("blinds.png");
    ASSERT_EQ(RunDemo("--bitmap " + bitmap_ + " --mode 12 --alpha 0 --png " + png), 0);
    const Picture screen = ReadPng(png);
    // Guards the At calls below, which would index an empty buffer had the read failed.
    ASSERT_EQ(screen.width, 640);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(screen.At(x, y), (Rgb{0, 0, 0})) << "(" << x << ", " << y << ")";
}

TEST_F(SpriteDemoTest, ContactSheetHasACellForEveryMode) {
    const std::string png = TempPath("sheet.png");
    ASSERT_EQ(RunDemo("--bitmap " + bitmap_ + " --alpha 0.5 --sheet " + png), 0);
    const Picture sheet = ReadPng(png);
    // Eight columns by four rows give 32 cells, for modes 0 to 31. Each is the bitmap plus 4
    // pixels, with 4 more at the end: 84 x 40 here.
    EXPECT_EQ(sheet.width, 8 * (6 + 4) + 4);
    EXPECT_EQ(sheet.height, 4 * (5 + 4) + 4);
}

// --list names the 31 modes, each with a name of its own.
TEST(SpriteDemoList, NamesEveryModeApart) {
    Folder folder;
    const Outcome run = RunShell(SPRITE_DEMO " --list", folder);
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream lines(run.out);
    std::set<std::string> names;
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        int mode = 0;
        char name[128] = {};
        // The width of 127 leaves room for the terminator, and [^\n] keeps names that contain
        // spaces whole.
        ASSERT_EQ(std::sscanf(line.c_str(), "%d %127[^\n]", &mode, name), 2) << line;
        // Listing starts at mode 1; mode 0, which other tests draw with, is not in it.
        EXPECT_EQ(mode, count + 1) << line;
        EXPECT_TRUE(names.insert(name).second) << "a second mode named " << name;
    }
    EXPECT_EQ(count, 31);
}

struct StatusCase {
    const char* args;
    int status;
};

TEST_F(SpriteDemoTest, ExitStatuses) {
    // Status 1 is a bitmap that cannot be read, 2 a refused command line. The values 32 and -1 sit
    // just outside the accepted modes, and nan needs its own case because ordered comparisons with
    // it are false.
    const StatusCase cases[] = {
        {"--list", 0},
        {"--bitmap /nonexistent.bmp --mode 3 --alpha 0.5 --png /tmp/x.png", 1},
        {"--mode 32 --alpha 0.5 --bitmap b --png p", 2},
        {"--mode -1 --alpha 0.5 --bitmap b --png p", 2},
        {"--mode 3 --alpha abc --bitmap b --png p", 2},
        {"--mode 3 --alpha 1.5 --bitmap b --png p", 2},
        {"--mode 3 --alpha nan --bitmap b --png p", 2},
        {"--mode 3 --x 12z --bitmap b --png p", 2},
        {"--mode 3 --seed -4 --bitmap b --png p", 2},
        {"--mode 3 --bitmap b --png", 2},
        {"--frobnicate", 2},
        {"--alpha 0.5 --bitmap b --png p", 2}, // no mode
    };
    for (const StatusCase& c : cases)
        EXPECT_EQ(RunDemo(c.args), c.status) << "sprite-demo " << c.args;
}

} // namespace
