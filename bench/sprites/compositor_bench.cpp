// The compositor at work: 100 sprites that move every frame, repainted through the dirty
// rectangles of Present and shown, plainly or faded.
#include "bench/sprites/bench_display.h"
#include "sprites/sprite.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace {

constexpr int kSprites = 100;
constexpr int kSpriteSize = 32;

// Argument: 0 plain sprites, 1 every sprite faded at alpha 0.5.
void BM_Compositor(benchmark::State& state) {
    BenchDisplay display;
    std::array<std::unique_ptr<qelSprite>, kSprites> sprites;
    for (int i = 0; i < kSprites; ++i) {
        auto& sprite = sprites[static_cast<size_t>(i)];
        sprite = std::make_unique<qelSprite>();
        if (!sprite->Create("BALL", 0, kSpriteSize, kSpriteSize, DDSCAPS_OFFSCREENPLAIN, 0, 0)) {
            state.SkipWithError("no sprite");
            return;
        }
        sprite->Fill(nullptr, RGB(40 + i, 200 - i, 120));
        if (state.range(0)) {
            sprite->m_transition = 1;
            sprite->SetAlpha(0.5f);
        }
    }
    int frame = 0;
    for (auto _ : state) {
        // Each sprite runs along its own line, wrapping at the edges of the screen.
        for (int i = 0; i < kSprites; ++i)
            sprites[static_cast<size_t>(i)]->Draw((i * 61 + frame * (1 + i % 3)) % 640 - 16,
                                                  (i * 37 + frame * (1 + i % 2)) % 480 - 16);
        benchmark::DoNotOptimize(display.Display().Present(0, 0));
        ++frame;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["sprites"] = kSprites;
}
BENCHMARK(BM_Compositor)->ArgName("faded")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
