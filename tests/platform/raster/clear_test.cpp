// Clear: the colour in the target's format, depth and stencil bits, rectangles clipped to the
// viewport and the buffers.
#include "tests/platform/raster/raster_fixture.h"

#include <gtest/gtest.h>

namespace {

// '#' where the pixel equals value, '.' elsewhere.
std::string Map(const plat::PixelBuffer& b, uint32_t value) {
    // Each row ends in a newline, so a failed comparison prints both buffers as pictures.
    std::string text;
    for (int y = 0; y < b.height; ++y) {
        for (int x = 0; x < b.width; ++x)
            text += b.Get(x, y) == value ? '#' : '.';
        text += '\n';
    }
    return text;
}

// Runs the rasterizer's Clear on a harness's colour and depth buffers. An empty list is passed as
// a count of 0 and a null pointer, which clears the whole viewport.
void Clear(RasterHarness& h, std::vector<D3DRECT> rects, DWORD flags, D3DCOLOR color, float z,
           DWORD stencil = 0) {
    plat::raster::Clear(PlainTargets(h.color, &h.depth), h.state.viewport,
                        static_cast<DWORD>(rects.size()), rects.empty() ? nullptr : rects.data(),
                        flags, color, z, stencil);
}

// The right and bottom sides are exclusive: Rect(0, 0, 3, 2) covers columns 0 to 2 and rows 0 and
// 1.
D3DRECT Rect(LONG x1, LONG y1, LONG x2, LONG y2) {
    D3DRECT r;
    r.x1 = x1;
    r.y1 = y1;
    r.x2 = x2;
    r.y2 = y2;
    return r;
}

// A clear colour and the raw pixel expected in the target once it is converted to the format.
struct ColorCase {
    Format format;
    D3DCOLOR color;
    uint32_t pixel;
};

TEST_F(RasterTest, ClearFillsTheViewportWithTheColourInTheTargetFormat) {
    // In 5-6-5, blue 0x22 becomes 4. In 5-5-5, 0xFF8040 becomes 31, 16 and 8, that is 0x7C00 +
    // 0x200 + 8 = 0x7E08. The last case shows the alpha byte being dropped.
    const ColorCase kCases[] = {{Format::Rgb565, 0x00000022, 0x0004},
                                {Format::Rgb565, 0xFFFFFFFF, 0xFFFF},
                                {Format::Rgb555, 0x00FF8040, 0x7E08},
                                {Format::Xrgb8888, 0x80123456, 0x123456}};
    for (const ColorCase& c : kCases) {
        RasterHarness h(8, 6, c.format);
        // The viewport starts at (2, 1) and is 4 wide and 3 high, so columns 2 to 5 and rows 1 to
        // 3 are filled.
        h.state.viewport = {2, 1, 4, 3, 0, 1};
        Clear(h, {}, D3DCLEAR_TARGET, c.color, 1.0f);
        EXPECT_EQ("........\n"
                  "..####..\n"
                  "..####..\n"
                  "..####..\n"
                  "........\n"
                  "........\n",
                  Map(h.color, c.pixel))
            << FormatName(c.format) << " " << std::hex << c.color;
    }
}

TEST_F(RasterTest, ClearRectanglesAreClippedToTheViewport) {
    RasterHarness h(8, 6);
    h.state.viewport = {1, 1, 6, 4, 0, 1};
    // The viewport spans columns 1 to 6 and rows 1 to 4. The first rectangle shrinks to columns 1
    // and 2 of row 1, the second to columns 5 and 6 of rows 3 and 4, and the other two leave no
    // pixels.
    Clear(h,
          {Rect(0, 0, 3, 2),          // overlaps the viewport's top-left corner
           Rect(5, 3, 20, 20),        // runs past the viewport and the buffer
           Rect(4, 1, 3, 5),          // inverted: empty
           Rect(-50, -50, -40, -40)}, // outside everything
          D3DCLEAR_TARGET, 0x00FFFFFF, 1.0f);
    EXPECT_EQ("........\n"
              ".##.....\n"
              "........\n"
              ".....##.\n"
              ".....##.\n"
              "........\n",
              Map(h.color, 0xFFFFFF));
}

// The expected value is the whole 32-bit word, depth and stencil together, so a change to the part
// that should be kept is also seen.
struct DepthStencilCase {
    DWORD flags;
    uint32_t expected;
};

TEST_F(RasterTest, ClearWritesDepthAndStencilBitsSeparately) {
    // Half of 0xFFFFFF rounds to 0x800000, which sits in the upper 24 bits as 0x80000000. The low
    // byte is then either the old 0x33 or the new 0xA5.
    const DepthStencilCase kCases[] = {
        {D3DCLEAR_ZBUFFER, 0x80000033}, // depth 0.5, stencil kept
        {D3DCLEAR_STENCIL, 0x123456A5}, // stencil 0xA5, depth kept
        {D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0x800000A5},
    };
    for (const DepthStencilCase& c : kCases) {
        RasterHarness h(4, 4);
        // Replaces the harness's own depth buffer with one holding 24 bits of depth above 8 bits
        // of stencil.
        h.depth.Allocate(4, 4, DepthFormat(32, 0xFFFFFF00, 0x000000FF));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                h.depth.Put(x, y, 0x12345633);
        // Marks one colour pixel. None of the cases sets D3DCLEAR_TARGET, so it must survive them
        // all.
        h.color.Put(0, 0, 0x00ABCDEF);
        Clear(h, {}, c.flags, 0, 0.5f, 0xA5);
        EXPECT_EQ(c.expected, h.depth.Get(2, 2)) << "flags " << c.flags;
        EXPECT_EQ(0x00ABCDEFu, h.color.Get(0, 0)) << "flags " << c.flags;
    }
}

TEST_F(RasterTest, ClearingTheTargetLeavesTheDepthBuffer) {
    RasterHarness h(4, 4);
    Clear(h, {}, D3DCLEAR_ZBUFFER, 0, 0.25f);
    // Passes a depth of 1.0 without the depth flag. If that value were used, the buffer would hold
    // 65535 and not the 16384 that 0.25 rounds to.
    Clear(h, {}, D3DCLEAR_TARGET, 0x00FF0000, 1.0f);
    EXPECT_EQ(0xFF0000u, h.color.Get(1, 1));
    EXPECT_EQ(static_cast<uint32_t>(0.25 * 65535 + 0.5), h.depth.Get(1, 1));
}

} // namespace
