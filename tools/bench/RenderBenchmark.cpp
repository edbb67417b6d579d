// Rendering a 1080x1350 slide (photo, six text blocks, four shapes, two media overlays) and a
// 12-slide carousel, each beside a plain fill and copy of the same pixels: the memory-bandwidth
// floor. Every render benchmark measures its floor in the same iterations, alternating with the
// render, and reports the ratio.
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>

#include "ReferenceSlideFixture.h"
#include "rendering/ImageLookRenderer.h"
#include "rendering/ManagedAssetImageResolver.h"
#include "rendering/RenderBitmap.h"
#include "rendering/SlideRenderer.h"
#include "tools/bench/BenchmarkSupport.h"

namespace {

using namespace ReferenceSlideFixture;

constexpr int kWidth = 1080;
constexpr int kHeight = 1350;
constexpr int kCarouselSlides = 12;

using Clock = std::chrono::steady_clock;

// One round of the floor: a panel-sized image filled, then copied into a fresh image. Both come
// from the renderer's own picture pool, so the floor pays for its buffers what a render pays
// for its own (a plain QImage::copy() would fault in fresh pages under the renderer's allocator
// limits and make the floor look slower than it is).
class FillAndCopy
{
public:
    FillAndCopy()
        : m_image(RenderBitmap::make(QSize(kWidth, kHeight)))
    {}

    void round()
    {
        m_image.fill(QColor::fromRgb(++m_round % 256, 20, 30));
        QImage copy = RenderBitmap::uninitialized(m_image.size());
        std::memcpy(copy.bits(), m_image.constBits(), size_t(m_image.sizeInBytes()));
        benchmark::DoNotOptimize(copy.constBits());
    }

private:
    QImage m_image;
    int m_round = 0;
};

// Times `work` and, right after it in the same iteration, as many floor rounds as it makes
// frames, so both see the same load on a shared machine. The benchmark's time is the work's;
// the counters hold the floor's per iteration and the ratio of the two.
template <typename Work>
void measureAgainstFloor(benchmark::State& state, int framesPerIteration, Work&& work)
{
    FillAndCopy floor;
    double workSeconds = 0;
    double floorSeconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        work();
        const auto worked = Clock::now();
        for (int i = 0; i < framesPerIteration; ++i)
            floor.round();
        const auto floored = Clock::now();
        const double seconds = std::chrono::duration<double>(worked - start).count();
        state.SetIterationTime(seconds);
        workSeconds += seconds;
        floorSeconds += std::chrono::duration<double>(floored - worked).count();
    }
    const double iterations = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["floor_ms"] = floorSeconds / iterations * 1e3;
    state.counters["x_floor"] = floorSeconds > 0 ? workSeconds / floorSeconds : 0;
}

void BM_FillAndCopyFloor(benchmark::State& state)
{
    FillAndCopy floor;
    for (auto _ : state)
        floor.round();
}

void renderSlideBenchmark(benchmark::State& state, bool withLook, double sharpening)
{
    Fixture fixture = makeFixture(1, withLook);
    fixture.project.sharpening = sharpening;
    const SlideRenderer renderer(fixture.resolver);
    const Slide& slide = fixture.project.slides.first();
    const RenderOptions options = RenderOptions::forExport(kWidth, kHeight);
    if (!renderer.renderSlide(slide, fixture.project, options)) { // warms the asset caches
        state.SkipWithError("render failed");
        return;
    }
    measureAgainstFloor(state, 1, [&] {
        auto panels = renderer.renderSlide(slide, fixture.project, options);
        benchmark::DoNotOptimize(panels);
    });
}

void BM_RenderSlide(benchmark::State& state)
{
    renderSlideBenchmark(state, false, 0.28);
}

void BM_RenderSlideNoSharpening(benchmark::State& state)
{
    renderSlideBenchmark(state, false, 0);
}

void BM_RenderSlideWithLook(benchmark::State& state)
{
    renderSlideBenchmark(state, true, 0.28);
}

// The project sharpening alone, over a rendered panel: the largest single stage of a slide.
void BM_ProjectSharpening(benchmark::State& state)
{
    Fixture fixture = makeFixture(1, false);
    fixture.project.sharpening = 0;
    const SlideRenderer renderer(fixture.resolver);
    const auto panels = renderer.renderSlide(fixture.project.slides.first(), fixture.project,
                                             RenderOptions::forExport(kWidth, kHeight));
    if (!panels || panels->isEmpty()) {
        state.SkipWithError("render failed");
        return;
    }
    const QImage panel = panels->first().image;
    measureAgainstFloor(state, 1, [&] {
        QImage sharpened = ImageLookRenderer::imageByApplyingProjectSharpening(0.28, panel);
        benchmark::DoNotOptimize(sharpened.constBits());
    });
}

void BM_RenderCarouselFrames(benchmark::State& state)
{
    Fixture fixture = makeFixture(kCarouselSlides, false);
    const SlideRenderer renderer(fixture.resolver);
    const RenderOptions options = RenderOptions::forExport(kWidth, kHeight);
    if (!renderer.renderCarouselFrames(fixture.project, options)) {
        state.SkipWithError("render failed");
        return;
    }
    measureAgainstFloor(state, kCarouselSlides, [&] {
        auto frames = renderer.renderCarouselFrames(fixture.project, options);
        benchmark::DoNotOptimize(frames);
    });
}

BENCHMARK(BM_FillAndCopyFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderSlide)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_RenderSlideNoSharpening)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_RenderSlideWithLook)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ProjectSharpening)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_RenderCarouselFrames)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    return BenchmarkSupport::run<QGuiApplication>(argc, argv);
}
