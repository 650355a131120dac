// Scan conversion alone: the particles' small one-colour triangles, already projected and
// snapped, drawn with the depth test into 640 x 480 5-6-5 with a 16-bit depth buffer.
#include "platform/d3d/device_state.h"
#include "platform/raster/pixel_setup.h"
#include "platform/raster/rasterizer.h"
#include "tests/support/plain_targets.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

// Times RasterizeTriangle by itself by doing all other work ahead of the timed loop.
// SmallTriangles builds a list of screen-space triangles, PreparePixels turns the recorded device
// state and the two buffers into one PixelSetup, and the loop draws the whole list with that
// set-up. Neither buffer is cleared between iterations, so later passes draw over what the earlier
// ones left.
constexpr int kWidth = 640, kHeight = 480;

struct Triangle {
    plat::raster::ScreenVertex v[3];
};

// Triangles of about the given width in pixels, clockwise, at random sub-pixel positions.
std::vector<Triangle> SmallTriangles(int count, float size) {
    // The fixed seed repeats the same triangles from run to run, which keeps timings comparable.
    std::mt19937 random(5);
    // The margins keep the corners on the screen, as nothing here clips them: at size 12 a corner
    // lies at most 6 pixels to either side of cx, so x stays within 2 to 630. A size above 16
    // could cross the left and top edges.
    std::uniform_real_distribution<float> x(8, kWidth - 16), y(8, kHeight - 16), z(0.1f, 0.9f),
        jitter(0, size / 4);
    std::vector<Triangle> out;
    for (int i = 0; i < count; ++i) {
        const float cx = x(random), cy = y(random), depth = z(random);
        // Top, bottom right, bottom left: clockwise with y pointing down.
        const float corners[3][2] = {{cx + jitter(random), cy - size / 2},
                                     {cx + size / 2, cy + size / 2 - jitter(random)},
                                     {cx - size / 2 + jitter(random), cy + size / 2}};
        Triangle t{};
        for (int k = 0; k < 3; ++k) {
            plat::raster::ScreenVertex& v = t.v[k];
            v.x = static_cast<int32_t>(corners[k][0] * plat::raster::kSubpixelScale);
            v.y = static_cast<int32_t>(corners[k][1] * plat::raster::kSubpixelScale);
            v.z = depth;
            v.oow = 1;
            v.diffuse[0] = 0.75f;
            v.diffuse[1] = 0.5f;
            v.diffuse[2] = 0.25f;
        }
        out.push_back(t);
    }
    return out;
}

void BM_SmallTriangles(benchmark::State& state) {
    plat::PixelBuffer color, depth;
    color.Allocate(kWidth, kHeight, plat::Format565());
    depth.Allocate(kWidth, kHeight, plat::DepthFormat(16, 0xFFFF));
    plat::raster::State record = plat::d3d::DeviceState(color, true).Record();
    record.renderState[D3DRENDERSTATE_DITHERENABLE] = TRUE;
    plat::raster::PixelSetup setup;
    if (!plat::raster::PreparePixels(record, PlainTargets(color, &depth), setup)) {
        state.SkipWithError("no pixel set-up");
        return;
    }
    const std::vector<Triangle> triangles =
        SmallTriangles(1700, static_cast<float>(state.range(0)));
    int64_t area = 0;
    for (const Triangle& t : triangles)
        area += plat::raster::DoubleArea(t.v[0], t.v[1], t.v[2]);
    for (auto _ : state) {
        for (const Triangle& t : triangles)
            plat::raster::RasterizeTriangle(setup, t.v[0], t.v[1], t.v[2]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(triangles.size()));
    // The sum holds doubled areas in squared sub-pixel units, hence the division by 2 and twice by
    // the scale. Size 4 without jitter is 4 wide and 4 high, so 8 pixels; this is geometric area,
    // not a count of pixels written.
    state.counters["pixels/triangle"] =
        static_cast<double>(area) /
        (2.0 * plat::raster::kSubpixelScale * plat::raster::kSubpixelScale * triangles.size());
}
BENCHMARK(BM_SmallTriangles)
    ->ArgName("size")
    ->Arg(4)
    ->Arg(6)
    ->Arg(12)
    ->Unit(benchmark::kMicrosecond);

} // namespace
