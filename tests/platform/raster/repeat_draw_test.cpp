// A draw that repeats the one before it on untouched buffers is left out, which must never
// show: drawing it again changes no pixel, whatever the depth test. And it is left out only
// then: a repeat on buffers written in between, or any other draw, is carried out.
#include "tests/platform/raster/raster_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kSize = 16;

// Three overlapping triangles at three depths, so that every pixel meets several.
const ColorVertex kOverlapping[9] = {
    {1, 1, 0.5f, 0x00FF0000},    {14, 2, 0.5f, 0x00FF0000},    {3, 14, 0.5f, 0x00FF0000},
    {2, 3, 0.25f, 0x0000FF00},   {15, 5, 0.75f, 0x0000FF00},   {9, 15, 0.25f, 0x0000FF00},
    {0.5f, 8, 0.5f, 0x000000FF}, {15, 0.5f, 0.5f, 0x000000FF}, {12, 15.5f, 0.5f, 0x000000FF}};

struct Scene {
    explicit Scene(const RasterHarness& h) : state(h.state), color(h.color), depth(h.depth) {}

    // untouched: nobody but the pipeline wrote the buffers since its last draw, as far as
    // their write counts tell; else another writer did.
    void Draw(const ColorVertex* vertices, DWORD count, bool untouched, uint32_t changes) {
        if (!untouched)
            plat::SurfaceWrite{colorMemory};
        pipeline.Draw(state, {&colorMemory, &depthMemory},
                      {kColorVertexFormat, vertices, count, nullptr, 0}, changes);
    }

    plat::raster::State state;
    plat::PixelBuffer color, depth;
    plat::SurfaceMemory colorMemory{color}, depthMemory{depth};
    plat::raster::Pipeline pipeline;
};

TEST_F(RasterTest, RepeatedDrawOnUntouchedBuffersChangesNoPixel) {
    for (DWORD func = D3DCMP_NEVER; func <= D3DCMP_ALWAYS; ++func)
        for (bool write : {true, false}) {
            RasterHarness h(kSize, kSize, Format::Rgb565);
            h.ClearAll(0x00204060, 0.5f);
            h.state.renderState[D3DRENDERSTATE_ZFUNC] = func;
            h.state.renderState[D3DRENDERSTATE_ZWRITEENABLE] = write;
            Scene skipped(h), drawn(h);
            skipped.Draw(kOverlapping, 9, false, plat::raster::kAllChanges);
            skipped.Draw(kOverlapping, 9, true, plat::raster::kNoChanges);
            drawn.Draw(kOverlapping, 9, false, plat::raster::kAllChanges);
            drawn.Draw(kOverlapping, 9, false, plat::raster::kAllChanges);
            const std::string name = "func " + std::to_string(func) + (write ? "" : " no writes");
            EXPECT_EQ(CountDifferences(drawn.color, skipped.color), 0)
                << name << "\n"
                << Differences(drawn.color, skipped.color);
            int depthDifferences = 0;
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x)
                    depthDifferences += drawn.depth.Get(x, y) != skipped.depth.Get(x, y);
            EXPECT_EQ(depthDifferences, 0) << name;
        }
}

TEST_F(RasterTest, OnlyAnExactRepeatOnUntouchedBuffersIsLeftOut) {
    struct Case {
        const char* name;
        bool untouched;
        uint32_t changes;
        bool moveWorld, changeVertex;
        bool drawn;
    };
    const Case cases[] = {
        {"repeat on untouched buffers", true, plat::raster::kNoChanges, false, false, false},
        {"buffers written in between", false, plat::raster::kNoChanges, false, false, true},
        {"states changed", true, plat::raster::kPixelStateChanged, false, false, true},
        {"lighting changed", true, plat::raster::kLightingChanged, false, false, true},
        {"another world matrix", true, plat::raster::kTransformChanged, true, false, true},
        {"another vertex", true, plat::raster::kNoChanges, false, true, true},
    };
    for (const Case& c : cases) {
        RasterHarness h(kSize, kSize, Format::Rgb565);
        Scene scene(h);
        scene.state.renderState[D3DRENDERSTATE_ZFUNC] = D3DCMP_ALWAYS;
        ColorVertex vertices[3] = {kOverlapping[0], kOverlapping[1], kOverlapping[2]};
        scene.Draw(vertices, 3, false, plat::raster::kAllChanges);
        // Written behind the pipeline's back: only a draw that is carried out covers it again.
        const uint32_t drawnPixel = scene.color.Get(4, 4);
        scene.color.Put(4, 4, drawnPixel ^ 0xFFFF);
        if (c.moveWorld)
            scene.state.world._41 = 0.0625f;
        if (c.changeVertex)
            vertices[2].x += 0.0625f;
        scene.Draw(vertices, 3, c.untouched, c.changes);
        EXPECT_EQ(scene.color.Get(4, 4) == drawnPixel, c.drawn) << c.name;
    }
}

} // namespace
