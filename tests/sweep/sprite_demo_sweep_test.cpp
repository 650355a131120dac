// sprite-demo's load-and-draw steps, through each blit path, with each platform call failing
// in turn.
#include "tests/platform/gdi/bmp_builder.h"
#include "tests/sweep/failure_sweep.h"
#include "tools/demo_screen/demo_screen.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

using sweep::Call;
using sweep::Leftovers;

struct PictureReport {
    int drawn = 0;
    int bitmapFailed = 0;
};

struct PathCase {
    const char* name;
    int mode;
    float alpha;
};

class SpriteDemoSweep : public ::testing::TestWithParam<PathCase> {};

// A 24-bit bitmap of 8 x 6 pixels, its top-left pixel the colour key.
std::vector<uint8_t> TestBitmap() {
    BmpLayout layout;
    layout.width = 8;
    layout.height = 6;
    for (int y = 0; y < layout.height; ++y)
        for (int x = 0; x < layout.width; ++x) {
            layout.pixels.push_back(static_cast<uint8_t>(x * 30));
            layout.pixels.push_back(static_cast<uint8_t>(y * 40));
            layout.pixels.push_back(200);
        }
    return BuildBmp(layout);
}

std::string CheckPicture(const Call& call, const PictureReport& r, const Leftovers& left) {
    std::string problems;
    if (left.cursorCount != 0)
        problems += "cursor count " + std::to_string(left.cursorCount);
    // A bitmap that cannot be read, or that has no DC to be drawn from, fails the load, and
    // says so.
    if ((call.op == "LoadImageA" || call.op == "CreateCompatibleDC") &&
        (r.drawn || !r.bitmapFailed))
        problems += std::string(problems.empty() ? "" : ", ") + "the failed load was not reported";
    return problems;
}

TEST_P(SpriteDemoSweep, LoadAndDraw) {
    const PathCase& c = GetParam();
    Drawing drawing;
    drawing.bitmap = ::testing::TempDir() + "sweep_" + std::to_string(getpid()) + ".bmp";
    {
        const std::vector<uint8_t> bytes = TestBitmap();
        FILE* file = std::fopen(drawing.bitmap.c_str(), "wb");
        ASSERT_NE(file, nullptr) << drawing.bitmap;
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    drawing.alpha = c.alpha;
    drawing.x = 100;
    drawing.y = 50;

    sweep::Scenario<PictureReport> scenario{[&] { srand(drawing.seed); },
                                            [&](sweep::Probe&) {
                                                Picture picture;
                                                const bool drawn =
                                                    DrawPicture(drawing, c.mode, &picture);
                                                return PictureReport{drawn, picture.bitmapFailed};
                                            },
                                            CheckPicture};
    // The steps give no place for marks: the whole picture is one phase.
    scenario.firstPhase = "picture";
    plat::test::Reset();
    {
        // The run the sweep starts from draws the picture.
        Picture picture;
        ASSERT_TRUE(DrawPicture(drawing, c.mode, &picture));
    }
    const sweep::Result result = sweep::Sweep(scenario);
    std::remove(drawing.bitmap.c_str());
    std::printf("%s\n", result.Summary(std::string("sprite-demo ") + c.name).c_str());
    EXPECT_GT(result.swept, 0);
    EXPECT_TRUE(result.problems.empty()) << result.Summary(c.name);
}

INSTANTIATE_TEST_SUITE_P(Paths, SpriteDemoSweep,
                         ::testing::Values(PathCase{"PlainBlit", 0, 1.0f},
                                           PathCase{"Fade", 1, 0.5f}, PathCase{"Dissolve", 3, 0.5f},
                                           PathCase{"Bricks", 27, 0.4f}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
