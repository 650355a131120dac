// BlendPixel: the table of known values in both 16-bit layouts and the per-channel model.
#include "tests/sprites/blits/reference_model.h"

#include <cstdio>
#include <cstdlib>

namespace {

struct BlendCase {
    WORD source, destination;
    int weight;
    WORD expected;
};

class BlendPixelTest : public DisplayTest {};

TEST_F(BlendPixelTest, KnownValuesIn565) {
    const BlendCase cases[] = {
        {0xFFFF, 0x0000, 255, 0xF7BE}, // full weight keeps 31/32 of the source
        {0xFFFF, 0x0000, 128, 0x7BEF},
        {0xFFFF, 0xFFFF, 0, 0xF7BE}, // weight 0 keeps 31/32 of the destination
        {0xFFFF, 0x0000, 7, 0x0000}, // only the top five bits of the weight count
        {0x0000, 0xFFFF, 7, 0xF7BE},
        {0xF800, 0x001F, 128, 0x780E}, // red and blue do not spill into each other
    };
    for (const BlendCase& c : cases) {
        EXPECT_EQ(BlendPixel(c.source, c.destination, c.weight), c.expected)
            << std::hex << "BlendPixel(0x" << c.source << ", 0x" << c.destination << ", "
            << std::dec << c.weight << ")";
    }
}

TEST_F(BlendPixelTest, AgreesWithThePerChannelModel) {
    const WORD pixels[] = {0x0000, 0xFFFF, 0xF800, 0x07E0, 0x001F, 0x1234, 0xABCD, 0x7BEF, 0x8410};
    for (WORD s : pixels)
        for (WORD d : pixels)
            for (int w = 0; w < 256; w += 5)
                ASSERT_EQ(BlendPixel(s, d, w), ModelBlend(s, d, w))
                    << std::hex << "s 0x" << s << " d 0x" << d << std::dec << " w " << w;
}

TEST_F(BlendPixelTest, WeightsOutsideTheRangeCountAsItsEnds) {
    const int below[] = {-1, -8, -100000, -2147483647 - 1};
    const int above[] = {256, 263, 100000, 2147483647};
    for (int w : below)
        EXPECT_EQ(BlendPixel(0x1234, 0xABCD, w), BlendPixel(0x1234, 0xABCD, 0)) << "weight " << w;
    for (int w : above)
        EXPECT_EQ(BlendPixel(0x1234, 0xABCD, w), BlendPixel(0x1234, 0xABCD, 255)) << "weight " << w;
}

// BlendPixel keeps the red-and-blue mask of its first use for the rest of the run, so the
// 5-5-5 layout is checked in a process of its own.
int Blend555Failures() {
    g_redMask = k555.red;
    g_greenMask = k555.green;
    g_blueMask = k555.blue;
    const BlendCase cases[] = {
        {0x7FFF, 0x0000, 128, 0x3DEF},
        {0x7FFF, 0x0000, 255, 0x7BDE},
        {0x7FFF, 0x7FFF, 0, 0x7BDE},
        {0x7C00, 0x001F, 128, 0x3C0E},
    };
    int failures = 0;
    for (const BlendCase& c : cases) {
        int actual = BlendPixel(c.source, c.destination, c.weight);
        if (actual != c.expected || actual != ModelBlend(c.source, c.destination, c.weight, k555)) {
            std::fprintf(stderr, "BlendPixel(0x%x, 0x%x, %d): expected 0x%x, actual 0x%x\n",
                         c.source, c.destination, c.weight, c.expected, actual);
            ++failures;
        }
    }
    return failures;
}

TEST(BlendPixel555, KnownValuesIn555) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(Blend555Failures()), ::testing::ExitedWithCode(0), "");
}

} // namespace
