// One whole saver frame on the headless backend (a step, the scene, the composition and the
// blit to the screen, 17 rockets in the air of which about half have burst), its two memory
// passes alone, the floor (the same bytes moved by memset and memcpy) and the conversion of
// the shown frame for image files.
#include "bench/support/busy_sky.h"

#include "platform/ddraw/surface_access.h"
#include "platform/testapi/platform_test.h"
#include "sprites/sprite.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

void BM_SaverFrame(benchmark::State& state) {
    BusySky sky;
    if (!sky.Ready()) {
        state.SkipWithError("the saver did not start");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(sky.Frame());
    state.SetItemsProcessed(state.iterations());
    // Pixels that differ from the clear colour, to compare with the peer's picture.
    const plat::PixelBuffer* screen = plat::test::Screen();
    const uint32_t clear = plat::ColorToPixel(RGB(0, 0, 0x22), screen->format);
    int drawn = 0;
    for (int y = 0; y < screen->height; ++y)
        for (int x = 0; x < screen->width; ++x)
            drawn += screen->Get(x, y) != clear;
    state.counters["pixels"] = drawn;
}
BENCHMARK(BM_SaverFrame)->Unit(benchmark::kMicrosecond);

// The clear of colour and depth that opens every frame.
void BM_Clear(benchmark::State& state) {
    BusySky sky;
    if (!sky.Ready()) {
        state.SkipWithError("the saver did not start");
        return;
    }
    IDirect3DDevice7* device = sky.App().m_device;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00000022, 1.0f, 0));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Clear)->Unit(benchmark::kMicrosecond);

// Present with an empty update list: the compositor's pass and the blit to the screen.
void BM_Present(benchmark::State& state) {
    BusySky sky;
    if (!sky.Ready()) {
        state.SkipWithError("the saver did not start");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(sky.App().Present(0, 0));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Present)->Unit(benchmark::kMicrosecond);

// The shown frame as 8-bit channels, as the capture tool writes every frame to its images.
void BM_ScreenToRgb8(benchmark::State& state) {
    BusySky sky;
    if (!sky.Ready() || !sky.Frame()) {
        state.SkipWithError("the saver did not start");
        return;
    }
    const plat::PixelBuffer& screen = *plat::test::Screen();
    for (auto _ : state)
        benchmark::DoNotOptimize(plat::ToRgb8(screen));
    state.SetItemsProcessed(state.iterations() * screen.width * screen.height);
}
BENCHMARK(BM_ScreenToRgb8)->Unit(benchmark::kMicrosecond);

// The draws of one rocket's tree inside a scene, caches warm: a rising rocket's 100 particles
// repeat one draw, which the device leaves out after the first; a burst's are all drawn.
void BM_RocketDraws(benchmark::State& state) {
    BusySky sky;
    if (!sky.Ready() || !sky.Frame()) {
        state.SkipWithError("the saver did not start");
        return;
    }
    FireworksApp& app = sky.App();
    // The sky alternates burst and rising rockets, a burst first.
    Rocket* rocket = state.range(0) ? app.m_rockets : app.m_rockets->next;
    IDirect3DDevice7* device = app.m_device;
    device->BeginScene();
    for (auto _ : state)
        benchmark::DoNotOptimize(rocket->frame->Render(app.m_baseMatrix));
    device->EndScene();
    int draws = 0;
    for (ChildLink* link = rocket->frame->FirstChild(); link; link = link->next)
        ++draws;
    state.SetItemsProcessed(state.iterations() * draws);
}
BENCHMARK(BM_RocketDraws)->ArgName("burst")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The least a frame can cost: the back buffer and the depth buffer set, the back buffer copied
// to the primary surface, each in one library call over buffers of the saver's sizes.
void BM_Floor(benchmark::State& state) {
    size_t colorBytes = 0, depthBytes = 0;
    {
        BusySky sky;
        if (!sky.Ready()) {
            state.SkipWithError("the saver did not start");
            return;
        }
        IDirectDrawSurface7* back = sky.App().m_backBuffer->GetSurface();
        colorBytes = plat::ddraw::SurfacePixels(back)->bytes.size();
        depthBytes = plat::ddraw::SurfacePixels(plat::ddraw::AttachedZBuffer(back))->bytes.size();
    }
    std::vector<unsigned char> color(colorBytes), depth(depthBytes), primary(colorBytes);
    for (auto _ : state) {
        std::memset(color.data(), 0x22, color.size());
        std::memset(depth.data(), 0xFF, depth.size());
        std::memcpy(primary.data(), color.data(), color.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(2 * colorBytes + depthBytes));
}
BENCHMARK(BM_Floor)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
