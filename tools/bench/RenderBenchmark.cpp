// Rendering a 1080x1350 slide (photo, six text blocks, four shapes, two media overlays) and a
// 12-slide carousel, each beside a plain fill and copy of the same pixels: the memory-bandwidth
// floor. Every render benchmark measures its floor in the same run and reports the ratio.
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>

#include "ReferenceSlideFixture.h"
#include "rendering/ImageLookRenderer.h"
#include "rendering/ManagedAssetImageResolver.h"
#include "rendering/SlideRenderer.h"

namespace {

using namespace ReferenceSlideFixture;

constexpr int kWidth = 1080;
constexpr int kHeight = 1350;
constexpr int kCarouselSlides = 12;

// Seconds per frame of filling one panel-sized image and copying it.
double floorSecondsPerFrame()
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    const int rounds = 40;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
        image.fill(QColor::fromRgb(i, 20, 30));
        QImage copy = image.copy();
        benchmark::DoNotOptimize(copy.constBits());
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
}

// The loop's own seconds per iteration beside the floor of as many frames, as counters.
void reportAgainstFloor(benchmark::State& state, double loopSeconds, int framesPerIteration)
{
    const double floor = floorSecondsPerFrame() * framesPerIteration;
    const double perIteration =
        loopSeconds / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["floor_ms"] = floor * 1e3;
    state.counters["x_floor"] = perIteration / floor;
}

void BM_FillAndCopyFloor(benchmark::State& state)
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    int round = 0;
    for (auto _ : state) {
        image.fill(QColor::fromRgb(++round % 256, 20, 30));
        QImage copy = image.copy();
        benchmark::DoNotOptimize(copy.constBits());
    }
}

void renderSlideBenchmark(benchmark::State& state, bool withLook, double sharpening)
{
    Fixture fixture = makeFixture(1, withLook);
    fixture.project.sharpening = sharpening;
    const SlideRenderer renderer(fixture.resolver);
    const Slide& slide = fixture.project.slides.first();
    const RenderOptions options = RenderOptions::forExport(kWidth, kHeight);
    if (!renderer.renderSlide(slide, fixture.project, options)) // warms the asset caches
        state.SkipWithError("render failed");
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        auto panels = renderer.renderSlide(slide, fixture.project, options);
        benchmark::DoNotOptimize(panels);
    }
    reportAgainstFloor(
        state, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1);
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
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        QImage sharpened = ImageLookRenderer::imageByApplyingProjectSharpening(0.28, panel);
        benchmark::DoNotOptimize(sharpened.constBits());
    }
    reportAgainstFloor(
        state, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1);
}

void BM_RenderCarouselFrames(benchmark::State& state)
{
    Fixture fixture = makeFixture(kCarouselSlides, false);
    const SlideRenderer renderer(fixture.resolver);
    const RenderOptions options = RenderOptions::forExport(kWidth, kHeight);
    if (!renderer.renderCarouselFrames(fixture.project, options))
        state.SkipWithError("render failed");
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        auto frames = renderer.renderCarouselFrames(fixture.project, options);
        benchmark::DoNotOptimize(frames);
    }
    reportAgainstFloor(
        state, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
        kCarouselSlides);
}

BENCHMARK(BM_FillAndCopyFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderSlide)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderSlideNoSharpening)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderSlideWithLook)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ProjectSharpening)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderCarouselFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
