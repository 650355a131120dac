// One whole saver frame on the headless backend: a step, the scene, the composition and the
// blit to the screen, with 17 rockets in the air of which about half have burst.
#include "app/fireworks_app.h"
#include "platform/testapi/platform_test.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

struct RocketState {
    float y, spread, life;
};

// The saver after Init, with the rockets of a busy moment.
class BusySky {
public:
    BusySky() {
        plat::test::Reset();
        plat::test::SetCalendarTime(1000);
        app = std::make_unique<FireworksApp>();
        ok = app->Init(reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x400000)), 101,
                       SW_SHOWNORMAL) == 1;
        if (!ok)
            return;
        // No launches: the sky keeps its 17 rockets.
        app->m_launchCountdown = 1 << 30;
        for (int i = 0; i < 17; ++i) {
            app->LaunchRocket();
            Rocket* rocket = Last();
            const bool burst = i % 2 == 0;
            states.push_back({burst ? rocket->burstHeight : -3.0f + 0.1f * i,
                              burst ? 0.3f + 0.02f * i : 0.0f, 30.0f});
        }
        Restore();
    }
    ~BusySky() {
        app.reset();
        plat::test::Reset();
    }

    // Puts every rocket back where it was, so that each frame shows the same sky.
    void Restore() {
        Rocket* rocket = app->m_rockets;
        for (const RocketState& state : states) {
            rocket->y = state.y;
            rocket->spread = state.spread;
            rocket->life = state.life;
            rocket = rocket->next;
        }
    }

    Rocket* Last() const {
        Rocket* rocket = app->m_rockets;
        while (rocket->next)
            rocket = rocket->next;
        return rocket;
    }

    std::unique_ptr<FireworksApp> app;
    std::vector<RocketState> states;
    bool ok = false;
};

void BM_SaverFrame(benchmark::State& state) {
    BusySky sky;
    if (!sky.ok) {
        state.SkipWithError("the saver did not start");
        return;
    }
    for (auto _ : state) {
        sky.Restore();
        sky.app->FrameMove();
        benchmark::DoNotOptimize(sky.app->Render());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SaverFrame)->Unit(benchmark::kMillisecond);

void BM_ClearAndPresent(benchmark::State& state) {
    BusySky sky;
    if (!sky.ok) {
        state.SkipWithError("the saver did not start");
        return;
    }
    IDirect3DDevice7* device = sky.app->m_device;
    for (auto _ : state) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00000022, 1.0f, 0);
        benchmark::DoNotOptimize(sky.app->Present(0, 0));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClearAndPresent)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
