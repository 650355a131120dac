// The vertex stage alone under the screen saver's load: 1700 draws of one lit three-vertex
// particle, each with its own world matrix and the material changing once every 100 draws,
// with the changes a device reports: the per-draw set-up and transform, without the pixels.
#include "app/particle.h"
#include "platform/d3d/device_state.h"
#include "platform/raster/draw_cache.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Times the path from a changed state to transformed vertices. The matrices and materials are
// built beforehand, so the loop just copies them into the state, tells the DrawCache what changed,
// fetches the vertex set-up and runs TransformVertices on it. One cache serves the whole run, so
// work it keeps carries over from draw to draw and from iteration to iteration.
constexpr int kRockets = 17, kParticles = 100;

void BM_VertexStage(benchmark::State& s) {
    plat::PixelBuffer color;
    color.Allocate(640, 480, plat::Format565());
    plat::raster::State state = plat::d3d::DeviceState(color, true).Record();
    state.renderState[D3DRENDERSTATE_LIGHTING] = TRUE;
    state.renderState[D3DRENDERSTATE_NORMALIZENORMALS] = TRUE;
    state.renderState[D3DRENDERSTATE_AMBIENT] = 0x00404040;
    D3DLIGHT7& light = state.lights[0];
    light = {};
    light.dltType = D3DLIGHT_DIRECTIONAL;
    light.dcvDiffuse = {{1}, {1}, {1}, {0}};
    light.dvDirection = {{0}, {-4}, {-1}};
    state.lightCount = 1;
    state.view = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 10, 1};
    // With row vectors this gives clip z = z - 1 and w = z. The world origin, moved to z = 10 by
    // the view, gets 9 / 10 = 0.9 as its depth.
    state.projection = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 1, 0, 0, -1, 0};
    std::vector<D3DMATERIAL7> materials(kRockets);
    std::vector<D3DMATRIX> worlds;
    for (int r = 0; r < kRockets; ++r) {
        // Rocket 5 gets red 2/2, green 0/4 and blue 5/6. The other material colours stay zero, so
        // the light is evaluated but adds nothing to the emissive colour.
        materials[r].emissive = {{(r % 3) / 2.0f}, {(r % 5) / 4.0f}, {(r % 7) / 6.0f}, {1}};
        for (int i = 0; i < kParticles; ++i)
            worlds.push_back({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.01f * i, 0.02f * r, 0, 1});
    }

    plat::raster::DrawCache cache;
    plat::raster::ClipVertex out[3];
    plat::raster::Float4 linear[3];
    for (auto _ : s) {
        for (int r = 0; r < kRockets; ++r) {
            state.material = materials[r];
            for (int i = 0; i < kParticles; ++i) {
                state.world = worlds[static_cast<size_t>(r) * kParticles + i];
                // The change must be reported before Vertices is called. The material changes just
                // at i == 0, so 17 of the 1700 draws report lighting; the other draws report
                // nothing, although their world matrix is new.
                cache.Changed(i == 0 ? plat::raster::kLightingChanged : plat::raster::kNoChanges);
                const plat::raster::VertexSetup& setup = cache.Vertices(state, kMeshVertexFormat);
                plat::raster::TransformVertices(setup, cache.Light(), cache.Memo(),
                                                kParticleVertices, 3, out, linear);
                benchmark::DoNotOptimize(out);
            }
        }
    }
    s.SetItemsProcessed(s.iterations() * kRockets * kParticles);
}
BENCHMARK(BM_VertexStage)->Unit(benchmark::kMicrosecond);

} // namespace
