// Software blits in pixels per second: BlendPixel, the masked blit and each transition family
// over a 256 x 256 sprite, on the headless 640 x 480 x 16 display.
#include "bench/sprites/bench_display.h"
#include "sprites/sprite.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kSize = 256;
constexpr int kPixels = kSize * kSize;

// A mask with every kind of byte: transparent, opaque and blended.
class BenchMask : public SpriteMask {
public:
    BenchMask() : m_bytes(kPixels) {
        for (int n = 0; n < kPixels; ++n)
            m_bytes[n] = static_cast<BYTE>(n * 37);
    }
    void GetBits(BYTE** bits, int* pitch) override {
        *bits = m_bytes.data();
        *pitch = kSize;
    }
    int Restore() override { return 0; }
    int HasChanged() override { return 0; }

private:
    std::vector<BYTE> m_bytes;
};

// A 256 x 256 sprite in system memory drawn onto the video-memory back buffer (staged) or
// onto a system-memory target (in place).
class Scene {
public:
    explicit Scene(bool stagedTarget) {
        m_sprite = std::make_unique<qelSprite>();
        m_sprite->Create("BENCH", 0, kSize, kSize, DDSCAPS_SYSTEMMEMORY | DDSCAPS_OFFSCREENPLAIN, 1,
                         0);
        m_sprite->Fill(nullptr, RGB(200, 120, 40));
        if (!stagedTarget) {
            m_target = std::make_unique<qelSprite>();
            m_target->Create("BENCHTARGET", 0, kSize, kSize,
                             DDSCAPS_SYSTEMMEMORY | DDSCAPS_OFFSCREENPLAIN, 0, 0);
            m_sprite->m_target = m_target.get();
        }
    }
    bool Ready() const { return m_sprite->m_surface && m_sprite->m_target; }
    qelSprite& Sprite() { return *m_sprite; }

private:
    // In the order of construction: the sprite goes first, the display last.
    BenchDisplay m_display;
    std::unique_ptr<qelSprite> m_target;
    std::unique_ptr<qelSprite> m_sprite;
};

// Blends as a software blit does them: a row of pixels, each independent of the one before,
// or (chained) each blended onto the result of the one before, which measures its latency.
void BM_BlendPixel(benchmark::State& state) {
    Scene scene(false); // sets the 16-bit masks
    const bool chained = state.range(0) != 0;
    std::vector<WORD> source(kPixels), destination(kPixels);
    std::vector<BYTE> weight(kPixels);
    for (int n = 0; n < kPixels; ++n) {
        source[n] = static_cast<WORD>(n * 40503u);
        destination[n] = static_cast<WORD>(n * 2654435761u >> 16);
        weight[n] = static_cast<BYTE>(n * 37);
    }
    int pixel = 0;
    for (auto _ : state) {
        if (chained) {
            for (int n = 0; n < kPixels; ++n)
                pixel = BlendPixel(source[n], pixel, weight[n]);
        } else {
            for (int n = 0; n < kPixels; ++n)
                destination[n] =
                    static_cast<WORD>(BlendPixel(source[n], destination[n], weight[n]));
        }
        benchmark::DoNotOptimize(pixel);
        benchmark::DoNotOptimize(destination.data());
    }
    state.SetItemsProcessed(state.iterations() * kPixels);
}
BENCHMARK(BM_BlendPixel)->ArgName("chained")->Arg(0)->Arg(1);

// Arguments: transition type (0: the masked blit), masked, staged through the work surfaces.
void BM_SoftwareBlit(benchmark::State& state) {
    Scene scene(state.range(2) != 0);
    if (!scene.Ready()) {
        state.SkipWithError("no display");
        return;
    }
    qelSprite& sprite = scene.Sprite();
    sprite.m_transition = static_cast<int>(state.range(0));
    sprite.m_alpha = 0.5f;
    if (state.range(1))
        sprite.m_mask = new BenchMask;
    const RECT rect = {0, 0, kSize, kSize};
    for (auto _ : state)
        benchmark::DoNotOptimize(sprite.Blit(rect, rect));
    state.SetItemsProcessed(state.iterations() * kPixels);
}

// The masked blit, then one type of each family: fade, dissolve, wipe by columns and by rows,
// checkerboard, blinds, serpentine, bricks of both orientations.
BENCHMARK(BM_SoftwareBlit)
    ->ArgNames({"type", "masked", "staged"})
    ->Args({0, 1, 0})
    ->Args({0, 1, 1})
    ->Args({1, 0, 0})
    ->Args({1, 1, 0})
    ->Args({2, 0, 0})
    ->Args({5, 0, 0})
    ->Args({8, 0, 0})
    ->Args({9, 0, 0})
    ->Args({12, 0, 0})
    ->Args({18, 0, 0})
    ->Args({24, 0, 0})
    ->Args({26, 0, 0})
    ->Args({9, 1, 0})
    ->Args({9, 0, 1});

} // namespace

BENCHMARK_MAIN();
