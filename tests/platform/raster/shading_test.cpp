// Colour: Gouraud interpolation against the reference, flat shading, quantisation with and
// without ordered dithering, in each output format.
#include "tests/platform/raster/raster_fixture.h"
#include "tests/platform/raster/reference_rasterizer.h"

#include <gtest/gtest.h>

namespace {

// Draws small triangles through the pipeline and checks the stored pixels against the reference
// rasterizer, a colour fill or the vertex colour itself. Because the harness projection maps
// vertex positions straight to pixels, one vertex list can feed both renderers, with only its
// packed colour unpacked into fractions. Interpolated colours may be one channel step off;
// constant, flat and dithered constant colours must match exactly.
double Channel(D3DCOLOR c, int shift) {
    return ((c >> shift) & 0xFF) / 255.0;
}

// The top byte of the colour is dropped, as the reference has no alpha.
RefVertex ToRef(const ColorVertex& v) {
    return {v.x, v.y, v.z, Channel(v.color, 16), Channel(v.color, 8), Channel(v.color, 0)};
}

struct ShadingCase {
    Format format;
    bool dither;
};

// GoogleTest finds this by argument type and uses it to describe the parameter in its messages.
void PrintTo(const ShadingCase& c, std::ostream* os) {
    *os << FormatName(c.format) << (c.dither ? " dithered" : " plain");
}

class GouraudTest : public PlatformTest, public ::testing::WithParamInterface<ShadingCase> {};

TEST_P(GouraudTest, MatchesTheReferenceWithinOneStep) {
    const ShadingCase c = GetParam();
    // These positions are all multiples of 1/16 pixel, so the reference's snapping moves none of
    // them and both sides start from the same triangle.
    const std::vector<ColorVertex> triangle = {{1.25f, 0.5f, 0.5f, 0x00FF2000},
                                               {30.5f, 6.75f, 0.5f, 0x0000FF80},
                                               {7.0625f, 31.0f, 0.5f, 0x004010FF}};
    RasterHarness h(32, 32, c.format);
    h.state.renderState[D3DRENDERSTATE_DITHERENABLE] = c.dither;
    h.Draw(triangle);

    plat::PixelBuffer expected;
    expected.Allocate(32, 32, PixelFormatOf(c.format));
    RefVertex v[3] = {ToRef(triangle[0]), ToRef(triangle[1]), ToRef(triangle[2])};
    RefOptions o;
    // The reference gets no depth buffer; the harness draws at 0.5 over a depth cleared to 1,
    // which the default comparison lets through.
    o.depthTest = false;
    o.dither = c.dither;
    RefDraw(expected, nullptr, v, o);

    // The whole target is compared, background included, so a pixel covered on one side only also
    // shows up here unless its colour is within one step of the background.
    EXPECT_EQ(0, CountDifferences(expected, h.color, 1)) << Differences(expected, h.color, 1);
    // Far more than rounding noise would mean a wrong gradient; most pixels match exactly.
    EXPECT_LT(CountDifferences(expected, h.color, 0), 32 * 32 / 8)
        << Differences(expected, h.color, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, GouraudTest,
    ::testing::Values(ShadingCase{Format::Rgb565, false}, ShadingCase{Format::Rgb565, true},
                      ShadingCase{Format::Rgb555, false}, ShadingCase{Format::Rgb555, true},
                      ShadingCase{Format::Xrgb8888, false}, ShadingCase{Format::Xrgb8888, true}));

TEST_F(RasterTest, FlatShadingTakesTheFirstVertexColourInEitherWinding) {
    const D3DCOLOR first = 0x00C08040;
    for (bool reversed : {false, true}) {
        std::vector<ColorVertex> t = {
            {2, 2, 0.5f, first}, {14, 3, 0.5f, 0x0000FF00}, {4, 14, 0.5f, 0x000000FF}};
        // Swapping the last two vertices reverses the winding but keeps the first vertex, and so
        // the expected colour, in place.
        if (reversed)
            std::swap(t[1], t[2]);
        RasterHarness h(16, 16);
        h.state.renderState[D3DRENDERSTATE_SHADEMODE] = D3DSHADE_FLAT;
        h.Draw(t);
        int covered = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (uint32_t p = h.color.Get(x, y)) {
                    ++covered;
                    EXPECT_EQ(first, p) << x << "," << y << (reversed ? " reversed" : "");
                }
        // The triangle's area is 71 pixels; this bound keeps a draw that covers little or nothing
        // from passing unnoticed.
        EXPECT_GT(covered, 40);
    }
}

// Without dithering a vertex colour becomes exactly the pixel a colour fill makes of it.
TEST_F(RasterTest, PlainColoursTruncateLikeAColourFill) {
    const D3DCOLOR kColors[] = {0x00000022, 0x00FFFFFF, 0x00010203, 0x00808080,
                                0x00FF00FF, 0x0007F8C3, 0x00FE0106};
    for (Format format : {Format::Rgb565, Format::Rgb555, Format::Xrgb8888})
        for (D3DCOLOR color : kColors) {
            RasterHarness h(8, 8, format);
            h.Draw({{0, 0, 0.5f, color}, {8, 0, 0.5f, color}, {0, 8, 0.5f, color}});
            // RGB puts red in the lowest byte while D3DCOLOR has it in bits 16 to 23, so the
            // channels are taken apart and reordered. In 5-6-5, truncating 0x0007F8C3 gives 7 >> 3
            // = 0, 248 >> 2 = 62 and 195 >> 3 = 24.
            uint32_t fill = plat::ColorToPixel(
                RGB((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF), h.color.format);
            EXPECT_EQ(fill, h.color.Get(1, 1))
                << FormatName(format) << " colour " << std::hex << color;
        }
}

TEST_F(RasterTest, DitheringSpreadsAColourOverTheFourByFourMatrix) {
    // Channels that fall between 5- and 6-bit steps.
    const D3DCOLOR color = 0x00A36B1D;
    RasterHarness h(8, 8, Format::Rgb565);
    h.state.renderState[D3DRENDERSTATE_DITHERENABLE] = TRUE;
    // The triangle reaches beyond the 8 x 8 target so that the 4 x 4 block read below lies well
    // inside it.
    h.Draw({{0, 0, 0.5f, color}, {16, 0, 0.5f, color}, {0, 16, 0.5f, color}});
    const double c[3] = {Channel(color, 16), Channel(color, 8), Channel(color, 0)};
    const double max[3] = {31, 63, 31};
    double sum[3] = {};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(RefPixel(c[0], c[1], c[2], h.color.format, true, x, y), h.color.Get(x, y))
                << x << "," << y;
            Rgb p = RgbAt(h.color, x, y);
            sum[0] += p.r;
            sum[1] += p.g;
            sum[2] += p.b;
        }
    // The block's average must come back to the unquantised colour. Red is 163 / 255 * 31 =
    // 19.816, so 13 of the 16 pixels store 20 and three store 19, an average of 19.8125. Rounding
    // to whole sixteenths alone is off by at most 1/32.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(c[i] * max[i], sum[i] / 16, 1.0 / 16) << "channel " << i;
}

TEST_F(RasterTest, DitheringLeavesThirtyTwoBitTargetsExact) {
    const D3DCOLOR color = 0x00A36B1D;
    RasterHarness h(8, 8, Format::Xrgb8888);
    h.state.renderState[D3DRENDERSTATE_DITHERENABLE] = TRUE;
    h.Draw({{0, 0, 0.5f, color}, {16, 0, 0.5f, color}, {0, 16, 0.5f, color}});
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(color, h.color.Get(x, y)) << x << "," << y;
}

} // namespace
