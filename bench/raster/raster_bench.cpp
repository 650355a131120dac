// The rasterizer under the screen saver's load: a frame of 1700 lit particle triangles, each
// with its own world matrix, on 640 x 480 5-6-5 with a 16-bit depth buffer, and the clear of
// colour and depth that starts every frame.
#include "app/particle.h"
#include "platform/d3d/device_state.h"
#include "platform/raster/raster.h"
#include "tests/support/plain_targets.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr int kRockets = 17, kParticles = 100;

D3DMATRIX Translation(float x, float y, float z) {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
}

struct Frame {
    plat::PixelBuffer color, depth;
    plat::raster::State state;
    plat::raster::Pipeline pipeline;
    std::vector<D3DMATRIX> worlds;
    std::vector<D3DMATERIAL7> materials; // one a rocket

    Frame() {
        color.Allocate(kWidth, kHeight, plat::Format565());
        depth.Allocate(kWidth, kHeight, plat::DepthFormat(16, 0xFFFF));
        InitialState();
        Rockets();
    }

    // The device's initial state as the device code sets it.
    void InitialState() {
        state = plat::d3d::DeviceState(color, true).Record();
        DWORD* rs = state.renderState;
        rs[D3DRENDERSTATE_ZENABLE] = D3DZB_TRUE;
        rs[D3DRENDERSTATE_DITHERENABLE] = TRUE;
        rs[D3DRENDERSTATE_SPECULARENABLE] = FALSE;
        rs[D3DRENDERSTATE_NORMALIZENORMALS] = TRUE;
        rs[D3DRENDERSTATE_LIGHTING] = TRUE;
        rs[D3DRENDERSTATE_AMBIENT] = 0x00404040;
        DWORD* stage = state.textureStage[0];
        stage[D3DTSS_MINFILTER] = D3DTFN_LINEAR;
        stage[D3DTSS_MAGFILTER] = D3DTFG_LINEAR;
        D3DLIGHT7& light = state.lights[0];
        light = {};
        light.dltType = D3DLIGHT_DIRECTIONAL;
        light.dcvDiffuse = light.dcvSpecular = {{1}, {1}, {1}, {0}};
        light.dvPosition = light.dvDirection = {{0}, {-4}, {-1}};
        light.dvRange = D3DLIGHT_RANGE_MAX;
        light.dvAttenuation0 = 1;
        state.lightCount = 1;
        state.view = Translation(0, 0, 10);
        state.projection = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 1, 0, 0, -1, 0};
    }

    // Seventeen bursts spread over the screen, each five rings of twenty particles.
    void Rockets() {
        for (int r = 0; r < kRockets; ++r) {
            float x = -3.0f + 6.0f * ((r * 7) % kRockets) / kRockets;
            float y = 3.0f * ((r * 5) % kRockets) / kRockets;
            float z = -5.0f + 10.0f * ((r * 11) % kRockets) / kRockets;
            float spread = 0.62f * (r + 1) / kRockets;
            for (int i = 0; i < kParticles; ++i) {
                double a = i * 0.31400000000000006;
                int k = i / 20 + 1;
                worlds.push_back(Translation(x + static_cast<float>(std::cos(a)) * spread * k,
                                             y + static_cast<float>(std::sin(a)) * spread * k, z));
            }
            D3DCOLORVALUE c{{(r % 3) / 2.0f}, {(r % 5) / 4.0f}, {(r % 7) / 6.0f}, {1}};
            D3DMATERIAL7 m{};
            m.diffuse = m.ambient = m.specular = m.emissive = c;
            m.power = 1;
            materials.push_back(m);
        }
    }

    // Nothing known of the pixels: every pixel is cleared and no tile is marked.
    void Clear() {
        plat::raster::Clear(PlainTargets(color, &depth), state.viewport, 0, nullptr,
                            D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00000022, 1.0f, 0);
    }

    void Draw() {
        const PlainTargets targets(color, &depth);
        plat::raster::Primitive particle{kMeshVertexFormat, kParticleVertices, 3, kParticleIndices,
                                         3};
        for (int r = 0; r < kRockets; ++r) {
            state.material = materials[r];
            for (int i = 0; i < kParticles; ++i) {
                state.world = worlds[static_cast<size_t>(r) * kParticles + i];
                pipeline.Draw(state, targets, particle);
            }
        }
    }
};

void BM_FireworksTriangles(benchmark::State& s) {
    Frame frame;
    for (auto _ : s) {
        frame.Draw();
        benchmark::ClobberMemory();
    }
    // Pixels written by one frame, for the record: the particles are a few pixels each.
    frame.Clear();
    frame.Draw();
    int written = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            written += frame.depth.Get(x, y) != 0xFFFF;
    s.SetItemsProcessed(s.iterations() * kRockets * kParticles);
    s.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(s.iterations()), benchmark::Counter::kIsRate);
    s.counters["pixels/triangle"] = static_cast<double>(written) / (kRockets * kParticles);
}
BENCHMARK(BM_FireworksTriangles)->Unit(benchmark::kMicrosecond);

void BM_ClearColorAndDepth(benchmark::State& s) {
    Frame frame;
    for (auto _ : s) {
        frame.Clear();
        benchmark::ClobberMemory();
    }
    s.SetItemsProcessed(s.iterations() * kWidth * kHeight);
    s.counters["clears/s"] =
        benchmark::Counter(static_cast<double>(s.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ClearColorAndDepth)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
