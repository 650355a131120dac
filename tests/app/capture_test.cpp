// fireworks-capture end to end: the still after 12 seconds, the trace and the animation.
#include "tests/app/capture_run.h"
#include "tests/app/saver_fixture.h"

#include <gif_lib.h>
#include <png.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// Runs the capture tool through RunCapture and checks the files it leaves: a PNG still, a text
// trace and an animated GIF. The still is decoded into a Picture, whose lit pixels are counted in
// groups and weighed against the rockets in the trace's last step. Other tests compare traces as
// text for repeatable runs, count steps across a clock wrap and match GIF frames to trace steps. A
// failed read leaves a Picture of 0 by 0, which the size assertions catch.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
    // A channel of 34 keeps its top five bits, 34 >> 3 = 4, and widens again to 4 << 3 | 4 >> 2 =
    // 33, so the match is exact. The caller keeps x and y inside the picture, as the index is not
    // checked.
    bool Background(int x, int y) const {
        const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return p[0] == 0 && p[1] == 0 && p[2] == 33; // blue 34 in 5 bits, replicated
    }
};

Picture ReadPng(const std::string& path) {
    Picture picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return picture;
    // The format must be set before PNG_IMAGE_SIZE, which derives the buffer size from it. The row
    // stride of 0 below then means tightly packed rows, as Background expects.
    image.format = PNG_FORMAT_RGB;
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) {
        picture.width = static_cast<int>(image.width);
        picture.height = static_cast<int>(image.height);
    }
    png_image_free(&image);
    return picture;
}

// Groups of touching non-background pixels: a rising rocket is one, a burst many.
int LitGroups(const Picture& picture) {
    std::vector<bool> seen(picture.rgb.size() / 3, false);
    int groups = 0;
    for (int y0 = 0; y0 < picture.height; ++y0)
        for (int x0 = 0; x0 < picture.width; ++x0) {
            if (seen[y0 * picture.width + x0] || picture.Background(x0, y0))
                continue;
            ++groups;
            // Flood fill over the eight neighbours, with its own stack so that a large group
            // cannot exhaust the call stack. A pixel is marked when pushed, not when popped, so it
            // enters the stack once even if several neighbours reach it.
            std::vector<std::pair<int, int>> stack{{x0, y0}};
            seen[y0 * picture.width + x0] = true;
            while (!stack.empty()) {
                const auto [x, y] = stack.back();
                stack.pop_back();
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= picture.width || ny >= picture.height)
                            continue;
                        const size_t at = static_cast<size_t>(ny) * picture.width + nx;
                        if (!seen[at] && !picture.Background(nx, ny)) {
                            seen[at] = true;
                            stack.push_back({nx, ny});
                        }
                    }
            }
        }
    return groups;
}

TEST(CaptureTool, StillAfterTwelveSecondsShowsRocketsAndABurst) {
    const TempFile png("capture_still.png");
    const TempFile trace("capture_still.txt");

    ASSERT_EQ(RunCapture("--time 1000 --seconds 12 --png " + png.path + " --trace " + trace.path),
              0);

    const Picture picture = ReadPng(png.path);
    ASSERT_EQ(picture.width, 640);
    ASSERT_EQ(picture.height, 480);
    int background = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            background += picture.Background(x, y);
    EXPECT_GT(background, 640 * 480 * 9 / 10) << "the clear colour fills the sky";

    const std::vector<TraceStep> steps = ReadTrace(trace.path);
    ASSERT_FALSE(steps.empty());
    const TraceStep& last = steps.back();
    int bursts = 0;
    // Value 0 of a rocket is its height and value 3 its burst height, so one that has reached the
    // burst height adds 1.
    for (const std::vector<double>& rocket : last.rockets)
        bursts += rocket.size() == 6 && rocket[0] >= rocket[3];
    EXPECT_GE(last.rockets.size(), 3u) << "several rockets in the air";
    EXPECT_GE(bursts, 1) << "at least one has burst";
    // With 4 rockets of which 1 has burst, the 3 rising ones count one group each and the burst
    // must add at least 20, so 23 are needed.
    EXPECT_GE(LitGroups(picture), static_cast<int>(last.rockets.size()) - bursts + 20)
        << "a burst shows as many separate particles";
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(CaptureTool, CalendarTimeMakesARunRepeatable) {
    const TempFile first("capture_seed_a.txt");
    const TempFile again("capture_seed_b.txt");
    const TempFile other("capture_seed_c.txt");
    ASSERT_EQ(RunCapture("--time 777 --seconds 1 --trace " + first.path), 0);
    ASSERT_EQ(RunCapture("--time 777 --seconds 1 --trace " + again.path), 0);
    ASSERT_EQ(RunCapture("--time 778 --seconds 1 --trace " + other.path), 0);

    EXPECT_EQ(ReadFile(first.path), ReadFile(again.path));
    EXPECT_NE(ReadFile(first.path), ReadFile(other.path));

    const std::vector<TraceStep> steps = ReadTrace(first.path);
    ASSERT_GE(steps.size(), 59u);
    EXPECT_EQ(steps[0].step, 1);
    ASSERT_EQ(steps[0].rockets.size(), 1u);
    const std::vector<double>& rocket = steps[0].rockets[0];
    ASSERT_EQ(rocket.size(), 6u);
    EXPECT_EQ(static_cast<float>(rocket[0]), -6.0f + 0.02f) << "y";
    EXPECT_EQ(rocket[4], 0.0) << "spread";
    EXPECT_EQ(rocket[5], 30.0) << "life";
}

TEST(CaptureTool, RunTimeCountsAcrossAClockWrap) {
    const TempFile trace("capture_wrap.txt");
    // 1.296 s before the wrap and 1.704 s after it.
    ASSERT_EQ(RunCapture("--time 5 --clock 4294966000 --seconds 3 --trace " + trace.path), 0);

    // 3 s at 59.88 steps a second is about 179. Counting only one side of the wrap would give
    // about 77 or 102, well under the lower bound.
    const std::vector<TraceStep> steps = ReadTrace(trace.path);
    // The saver drops the part-step at the wrap; about 59.88 steps a second otherwise.
    EXPECT_GE(steps.size(), 170u);
    EXPECT_LE(steps.size(), 181u);
}

TEST(CaptureTool, AnimationHasEveryFrameWithClockDelays) {
    const TempFile gif("capture.gif");
    const TempFile trace("capture_gif.txt");
    ASSERT_EQ(RunCapture("--time 3 --seconds 1 --gif " + gif.path + " --trace " + trace.path), 0);

    int error = 0;
    GifFileType* file = DGifOpenFileName(gif.path.c_str(), &error);
    ASSERT_NE(file, nullptr) << GifErrorString(error);
    ASSERT_EQ(DGifSlurp(file), GIF_OK);
    // One step per idle call at a tick of 1 ms, and a frame after each.
    EXPECT_EQ(static_cast<size_t>(file->ImageCount), ReadTrace(trace.path).size());
    EXPECT_EQ(file->SWidth, 640);
    EXPECT_EQ(file->SHeight, 480);
    int total = 0;
    for (int i = 0; i < file->ImageCount; ++i) {
        GraphicsControlBlock control;
        ASSERT_EQ(DGifSavedExtensionToGCB(file, i, &control), GIF_OK);
        // GIF delays are in hundredths of a second, so a step of 16.7 ms is 1.67 units and comes
        // out as 1 or 2.
        EXPECT_GE(control.DelayTime, 1) << "frame " << i;
        EXPECT_LE(control.DelayTime, 2) << "frame " << i;
        total += control.DelayTime;
    }
    // From the first frame at about 17 ms to the end at about 1000 ms.
    EXPECT_NEAR(total, 98, 3);
    DGifCloseFile(file, &error);
}

TEST(CaptureTool, RejectsABadCommandLine) {
    EXPECT_EQ(RunCapture("--tick 0 2>/dev/null"), 2);
    // The shell takes 2> as a redirection, so --seconds reaches the tool with no value.
    EXPECT_EQ(RunCapture("--seconds 2>/dev/null"), 2);
    EXPECT_EQ(RunCapture("--colour red 2>/dev/null"), 2);
}

} // namespace
