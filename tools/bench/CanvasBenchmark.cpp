// Canvas pointer-move steps on the reference slide shown 540 points wide, each beside a
// renderSlide of the same slide (photo with a look) measured in the same run: a two-member
// group move with snapping and a text corner resize, with warm caches and with the caches
// emptied before every step. The x_render counter is the step's share of one render.
#include <QGuiApplication>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

#include "ReferenceSlideFixture.h"
#include "canvas/CanvasGroupMoveEngine.h"
#include "canvas/CanvasHitTestResolver.h"
#include "canvas/CanvasObjectResizeEngine.h"
#include "canvas/PreviewTaskScheduler.h"
#include "canvas/TextBlockPreviewTypography.h"
#include "rendering/SlideRenderer.h"
#include "tools/bench/BenchmarkSupport.h"

namespace {

using namespace ReferenceSlideFixture;

// In points, with the 4:5 shape of the 1080 by 1350 export that the steps are compared with.
const QSizeF kCanvas(540, 675);
constexpr int kMoves = 16; // pointer positions a step cycles through

struct Scene
{
    Fixture fixture;
    Slide slide;
};

// Builds the fixture on the first call and keeps it for the whole process, so the steps and the
// render work on the same slide and references to it stay valid between benchmarks.
const Scene& scene()
{
    static const Scene instance = [] {
        Scene s{makeFixture(1, true), {}};
        s.slide = s.fixture.project.slides.first();
        return s;
    }();
    return instance;
}

// Seconds of one renderSlide of the reference slide at export size, warm asset caches.
double renderSeconds()
{
    // Measured once, on the first call, then reused, so the steps reported in one process share a
    // single baseline. The first render is outside the clock and fills the asset caches; the mean
    // of the next eight is kept.
    static const double seconds = [] {
        const Scene& s = scene();
        const SlideRenderer renderer(s.fixture.resolver);
        const RenderOptions options = RenderOptions::forExport(1080, 1350);
        renderer.renderSlide(s.slide, s.fixture.project, options);
        const int rounds = 8;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < rounds; ++i) {
            auto panels = renderer.renderSlide(s.slide, s.fixture.project, options);
            benchmark::DoNotOptimize(panels);
        }
        return BenchmarkSupport::secondsSince(start) / rounds;
    }();
    return seconds;
}

// Turns the summed loop time into a mean step and divides it by one render. With 0.02 s over 1000
// iterations and a 40 ms render, a step is 20 µs and x_render is 0.0005. The first call may also
// run the render measurement, which is why it belongs after the timed loop.
void reportAgainstRender(benchmark::State& state, double loopSeconds)
{
    const double perIteration =
        loopSeconds / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["render_ms"] = renderSeconds() * 1e3;
    state.counters["x_render"] = perIteration / renderSeconds();
}

// Walks a straight diagonal from (-20, -10) at i = 0 to (25, 20) at i = 15, then jumps back to the
// start at i = 16. The offset is counted from the drag's start, not from the previous move.
QSizeF translationAt(int i)
{
    return QSizeF(3.0 * (i % kMoves) - 20, 2.0 * (i % kMoves) - 10);
}

// The two dragged members: the title text and the first shape.
QList<CanvasGroupMoveItem> groupItems(const Slide& slide, const CanvasTextMeasurer& measurer)
{
    const TextBlock& text = slide.textBlocks.first();
    CanvasGroupMoveItem title;
    title.selection =
        CanvasSelection::object(CanvasObjectReferenceKind::textBlock, slide.id, text.id);
    title.frame = text.frame;
    // The height is a fraction of the canvas and is at least one point: a measured height of 0
    // becomes 1 / 675, about 0.0015.
    title.visualHeightRatio =
        std::max(measurer.textHeight(text, slide, kCanvas), 1.0) / kCanvas.height();
    title.rotationDegrees = -text.rotationDegrees;
    const ShapeOverlay& shape = slide.shapeOverlays.first();
    CanvasGroupMoveItem box;
    box.selection =
        CanvasSelection::object(CanvasObjectReferenceKind::shapeOverlay, slide.id, shape.id);
    box.frame = shape.frame;
    box.rotationDegrees = -shape.rotationDegrees;
    return {title, box};
}

// One pointer move of a group drag: what is under the pointer, both candidate lists without the
// members, and the move with its snaps.
CanvasGroupMoveResult groupMoveStep(const CanvasHitTestResolver& resolver, const Slide& slide,
                                    const QList<CanvasGroupMoveItem>& items, int i)
{
    const QSizeF translation = translationAt(i);
    // The pointer starts from (162, 67.5) and moves with the drag, from (142, 57.5) at i = 0 to
    // (187, 87.5) at i = 15.
    const QPointF pointer(kCanvas.width() * 0.3 + translation.width(),
                          kCanvas.height() * 0.1 + translation.height());
    // The move below does not use the hit test's result, so it is handed to the benchmark library
    // to keep the compiler from dropping the work.
    benchmark::DoNotOptimize(resolver.targets(pointer, slide, kCanvas));
    QList<CanvasSelection> members;
    for (const CanvasGroupMoveItem& item : items)
        members.append(item.selection);
    const CanvasSnapCandidateCollector collector(slide, kCanvas);
    CanvasSnapLines lines;
    lines.guideMode = GuideMode::safe;
    lines.canvasFormat = CanvasFormat::portraitFourFive;
    lines.safeZonePreset = SafeZonePreset::feedPortrait;
    // The vertical list comes first in the returned pair; swapping the two would snap against the
    // wrong axis.
    std::tie(lines.verticalCandidates, lines.horizontalCandidates) =
        collector.candidateLists(members);
    return CanvasGroupMoveEngine::move(items, translation, kCanvas, true, lines);
}

// Drags the bottom trailing corner of the second text block. The state is rebuilt from the
// unchanged slide on each call, so resizes do not add up, and finding the target is part of the
// measured step.
CanvasObjectResizeResult textResizeStep(const CanvasHitTestResolver& resolver, const Slide& slide,
                                        int i)
{
    const TextBlock& text = slide.textBlocks.at(1);
    const double reference = resolver.textMeasurer().fontReferenceWidth(slide, kCanvas);
    CanvasObjectResizeState state;
    state.target = *resolver.selectedTarget(
        slide, kCanvas,
        CanvasSelection::object(CanvasObjectReferenceKind::textBlock, slide.id, text.id));
    state.startFrame = text.frame;
    state.corner = CanvasResizeCorner::bottomTrailing;
    state.translation = translationAt(i);
    CanvasObjectResizeContext context;
    context.guideMode = GuideMode::safe;
    context.canvasFormat = CanvasFormat::portraitFourFive;
    context.safeZonePreset = SafeZonePreset::feedPortrait;
    context.isSnapEnabled = true;
    // The reference width is worked out once per step and captured by value, so heights measured
    // through this callback share one font scale whatever block width is passed in.
    context.measuredTextHeight = [reference](const TextBlock& block, double width) {
        return CanvasTextMeasurer::textHeight(block, width, reference);
    };
    return CanvasObjectResizeEngine::resizeResult(state, slide, kCanvas, context);
}

void BM_RenderSlideReference(benchmark::State& state)
{
    const Scene& s = scene();
    const SlideRenderer renderer(s.fixture.resolver);
    const RenderOptions options = RenderOptions::forExport(1080, 1350);
    // An untimed render first, so the loop does not pay for filling the asset caches.
    renderer.renderSlide(s.slide, s.fixture.project, options);
    for (auto _ : state) {
        auto panels = renderer.renderSlide(s.slide, s.fixture.project, options);
        benchmark::DoNotOptimize(panels);
    }
}

// factory(resolver) runs untimed and returns the step to time, called with the move index.
template <class Factory> void runWarm(benchmark::State& state, const Factory& factory)
{
    // Declared before the resolver, which holds its address, and therefore destroyed after it.
    CanvasTextHitGeometryCache cache;
    const CanvasHitTestResolver resolver(CollagePresetRegistry::shared(), &cache);
    const auto step = factory(resolver);
    // One untimed pass over all 16 pointer positions, so the timed loop repeats only positions
    // already visited.
    for (int i = 0; i < kMoves; ++i)
        step(i);
    int i = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        step(i++);
    reportAgainstRender(state, BenchmarkSupport::secondsSince(start));
}

// The same with the typography and text hit caches emptied before every step.
template <class Factory> void runCold(benchmark::State& state, const Factory& factory)
{
    // Sums the step alone. The benchmark's own time can also take in some of the pause, resume and
    // clean-up around it, but x_render is worked out from this sum.
    double seconds = 0;
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto cache = std::make_unique<CanvasTextHitGeometryCache>();
        const CanvasHitTestResolver resolver(CollagePresetRegistry::shared(), cache.get());
        const auto step = factory(resolver);
        // Cleared after the factory has run, because preparing the group items measures the
        // title's text and could leave layouts behind that would warm the step.
        TextBlockPreviewTypography::clearLayoutCache();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        step(i++);
        seconds += BenchmarkSupport::secondsSince(start);
    }
    reportAgainstRender(state, seconds);
}

// Works in two stages: the outer function measures the group items once, outside the timing, and
// returns the step. The items are captured by value because they are local to it; the resolver is
// captured by reference, so the step must not outlive it.
auto groupMoveFactory()
{
    return [](const CanvasHitTestResolver& resolver) {
        const Slide& slide = scene().slide;
        const QList<CanvasGroupMoveItem> items = groupItems(slide, resolver.textMeasurer());
        return [&resolver, &slide, items](int i) {
            benchmark::DoNotOptimize(groupMoveStep(resolver, slide, items, i));
        };
    };
}

// Has nothing to prepare, so the whole cost of a resize, including the target lookup, falls in the
// step.
auto textResizeFactory()
{
    return [](const CanvasHitTestResolver& resolver) {
        const Slide& slide = scene().slide;
        return [&resolver, &slide](int i) {
            benchmark::DoNotOptimize(textResizeStep(resolver, slide, i));
        };
    };
}

void BM_GroupMoveStepWarm(benchmark::State& state)
{
    runWarm(state, groupMoveFactory());
}

void BM_GroupMoveStepCold(benchmark::State& state)
{
    runCold(state, groupMoveFactory());
}

void BM_TextResizeStepWarm(benchmark::State& state)
{
    runWarm(state, textResizeFactory());
}

void BM_TextResizeStepCold(benchmark::State& state)
{
    runCold(state, textResizeFactory());
}

// Real time makes the library's own figures wall-clock times, like the steady clock behind
// x_render.
BENCHMARK(BM_RenderSlideReference)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GroupMoveStepWarm)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_GroupMoveStepCold)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_TextResizeStepWarm)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_TextResizeStepCold)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

// Text layout and fonts in Qt need a QGuiApplication, so that is the application type passed to
// the runner.
int main(int argc, char** argv)
{
    return BenchmarkSupport::run<QGuiApplication, PreviewWorkExitGuard>(argc, argv);
}
