// What showing the saver's frames on a desktop costs the program: the widening of its 16-bit
// screen, the scaling into a full-screen window, and a whole present of one frame after another
// (finding the changed tiles, converting and scaling them), none of it counting the display.
#include "bench/support/busy_sky.h"

#include "platform/backend/picture/picture.h"
#include "platform/backend/picture/row_convert.h"
#include "platform/backend/picture/scaled_paint.h"
#include "platform/ddraw/surface_access.h"
#include "platform/testapi/platform_test.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using plat::Box;
using plat::WindowFormat;

// Two frames of the saver that follow each other, as its 640 x 480 screen held them, and what
// was known of each: the sky's colour but in the tiles drawn.
struct Frames {
    Frames() {
        BusySky sky;
        if (!sky.Ready() || !sky.Frame())
            return;
        Keep(sky, first, firstFill);
        sky.App().FrameMove();
        if (!sky.App().Render())
            return;
        Keep(sky, second, secondFill);
    }
    bool Ready() const { return first.width > 0 && second.width > 0; }
    plat::PixelBuffer first, second;
    plat::KnownFill firstFill, secondFill;

private:
    static void Keep(BusySky& sky, plat::PixelBuffer& pixels, plat::KnownFill& fill) {
        pixels = *plat::test::Screen();
        plat::SurfaceMemory* memory = plat::ddraw::SurfaceMemoryOf(sky.App().m_primary);
        if (memory && memory->FillHolds())
            fill = memory->Fill();
    }
};

const Frames& SaverFrames() {
    static const Frames frames;
    return frames;
}

void Rate(benchmark::State& state, int64_t pixels) {
    state.SetItemsProcessed(state.iterations() * pixels);
    state.counters["Gpx/s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * pixels) / 1e9, benchmark::Counter::kIsRate);
}

// A 640 x 480 screen's worth of 16-bit pixels to 0x00RRGGBB; the argument: 1 for 5-6-5.
void BM_WidenRgb16(benchmark::State& state) {
    const int count = 640 * 480;
    std::vector<uint8_t> from(2 * count), to(4 * count);
    for (size_t i = 0; i < from.size(); ++i)
        from[i] = static_cast<uint8_t>(i * 2654435761u >> 11);
    for (auto _ : state) {
        plat::WidenRgb16(from.data(), to.data(), count, state.range(0) != 0);
        benchmark::ClobberMemory();
    }
    Rate(state, count);
}
BENCHMARK(BM_WidenRgb16)->ArgName("565")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

const WindowFormat kWindows[] = {plat::kXrgb8888, plat::kRgb565};

// The whole frame into a 1920 x 1080 window, letterboxed to 1440 x 1080; the argument picks
// the window's pixels: 0 for 32-bit XRGB, 1 for 5-6-5. Rates count window pixels.
void BM_ScaleWholeFrame(benchmark::State& state) {
    const Frames& frames = SaverFrames();
    if (!frames.Ready()) {
        state.SkipWithError("the saver did not start");
        return;
    }
    const WindowFormat format = kWindows[state.range(0)];
    const plat::PixelBuffer& picture = frames.first;
    plat::RowConverter converter;
    converter.Prepare(picture.format, nullptr, format);
    std::vector<uint8_t> window(static_cast<size_t>(1920) * 1080 * format.bytes);
    const plat::WindowPixels to{window.data(), 1920 * format.bytes, 1920, 1080, format};
    const Box box = plat::Letterbox(picture.width, picture.height, 1920, 1080);
    plat::ScaledPaint paint;
    paint.Layout(picture.width, picture.height, box);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            paint.Paint(picture, converter, RECT{0, 0, picture.width, picture.height}, to));
        benchmark::ClobberMemory();
    }
    Rate(state, int64_t{box.width} * box.height);
}
BENCHMARK(BM_ScaleWholeFrame)->ArgName("rgb565")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One frame after another as the window is sent them: the changed tiles found and copied,
// then converted and scaled into the window; the argument as above. Counters: the share of the
// picture that changed, and the rectangles sent a frame.
void BM_PresentNextFrame(benchmark::State& state) {
    const Frames& frames = SaverFrames();
    if (!frames.Ready()) {
        state.SkipWithError("the saver did not start");
        return;
    }
    const WindowFormat format = kWindows[state.range(0)];
    const plat::PixelBuffer* next[2] = {&frames.second, &frames.first};
    const plat::KnownFill* fills[2] = {&frames.secondFill, &frames.firstFill};
    const RECT region{0, 0, frames.first.width, frames.first.height};
    plat::Picture picture;
    std::vector<RECT> changed;
    picture.Take(frames.first, nullptr, &frames.firstFill, region, &changed);
    plat::RowConverter converter;
    converter.Prepare(frames.first.format, nullptr, format);
    std::vector<uint8_t> window(static_cast<size_t>(1920) * 1080 * format.bytes);
    const plat::WindowPixels to{window.data(), 1920 * format.bytes, 1920, 1080, format};
    plat::ScaledPaint paint;
    paint.Layout(region.right, region.bottom,
                 plat::Letterbox(region.right, region.bottom, 1920, 1080));
    int64_t frameCount = 0, changedPixels = 0, rects = 0;
    for (auto _ : state) {
        picture.Take(*next[frameCount & 1], nullptr, fills[frameCount & 1], region, &changed);
        ++frameCount;
        for (const RECT& r : changed) {
            benchmark::DoNotOptimize(paint.Paint(picture.Pixels(), converter, r, to));
            changedPixels += int64_t{r.right - r.left} * (r.bottom - r.top);
        }
        rects += static_cast<int64_t>(changed.size());
        benchmark::ClobberMemory();
    }
    const double frames_ = static_cast<double>(std::max<int64_t>(frameCount, 1));
    state.counters["changed"] =
        static_cast<double>(changedPixels) / frames_ / (region.right * region.bottom);
    state.counters["rects"] = static_cast<double>(rects) / frames_;
    state.SetItemsProcessed(frameCount);
}
BENCHMARK(BM_PresentNextFrame)->ArgName("rgb565")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A frame like the one before: the look that finds nothing to send.
void BM_SameFrame(benchmark::State& state) {
    const Frames& frames = SaverFrames();
    if (!frames.Ready()) {
        state.SkipWithError("the saver did not start");
        return;
    }
    const RECT region{0, 0, frames.first.width, frames.first.height};
    plat::Picture picture;
    std::vector<RECT> changed;
    picture.Take(frames.first, nullptr, &frames.firstFill, region, &changed);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            picture.Take(frames.first, nullptr, &frames.firstFill, region, &changed));
    Rate(state, int64_t{region.right} * region.bottom);
}
BENCHMARK(BM_SameFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
