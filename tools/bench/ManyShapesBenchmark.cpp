// A slide of 100,000 shapes shown on the edit canvas (a new painter, 540 points wide, as when the
// slide is first selected) and exported as a JPEG, each beside the same for a slide of 10,000 in
// the same iteration, one after the other, so that load on the machine falls on both alike.
// Drawing is linear in the objects when "x_10k" stays near 10.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <memory>

#include "canvas/LayeredPreviewPainter.h"
#include "canvas/PreviewAssetStore.h"
#include "canvas/PreviewTaskScheduler.h"
#include "export/ImageExporter.h"
#include "rendering/RenderBitmap.h"
#include "rendering/SlideRenderer.h"
#include "tools/bench/BenchmarkSupport.h"
#include "tools/bench/ManyShapesFixture.h"

namespace {

using BenchmarkSupport::Clock;
using BenchmarkSupport::secondsSince;

constexpr int kSmall = 10'000;
constexpr int kLarge = 100'000;
constexpr double kCanvasWidth = 540;

Project manyShapes(int count)
{
    return ManyShapesFixture::envelope(count).state.project;
}

const Project& fixture(int count)
{
    static const Project small = manyShapes(kSmall);
    static const Project large = manyShapes(kLarge);
    return count == kSmall ? small : large;
}

double showSeconds(const Project& project)
{
    const Slide& slide = project.slides.at(0);
    const QSizeF size(kCanvasWidth, kCanvasWidth * double(project.resolution.height) /
                                        double(project.resolution.width));
    QImage target(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::white);
    PreviewAssetStore store(960);
    LayeredPreviewPainter painter(store);
    const auto start = Clock::now();
    {
        QPainter p(&target);
        p.setRenderHint(QPainter::Antialiasing);
        painter.paint(p, slide, project, size, 1, 1);
    }
    return secondsSince(start);
}

double exportSeconds(const Project& project, bool& ok)
{
    const ImageExporter exporter{SlideRenderer()};
    QTemporaryDir folder;
    const auto start = Clock::now();
    ok = ok && folder.isValid() && exporter.exportProject(project, folder.path()).hasValue();
    return secondsSince(start);
}

// Each iteration times the small slide, then the large; the iteration's time is the large one.
template <class Run> void runPairs(benchmark::State& state, const Run& run)
{
    (void)fixture(kSmall);
    (void)fixture(kLarge);
    bool ok = true;
    (void)run(fixture(kSmall), ok); // caches and code warm
    double small = 0;
    double large = 0;
    for (auto _ : state) {
        small += run(fixture(kSmall), ok);
        const double one = run(fixture(kLarge), ok);
        large += one;
        state.SetIterationTime(one);
    }
    if (!ok) {
        state.SkipWithError("the export failed");
        return;
    }
    const double iterations = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["ms_10k"] = small / iterations * 1e3;
    state.counters["x_10k"] = large / small;
}

void BM_ShowManyShapes(benchmark::State& state)
{
    runPairs(state, [](const Project& project, bool&) { return showSeconds(project); });
}
BENCHMARK(BM_ShowManyShapes)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_ExportManyShapes(benchmark::State& state)
{
    runPairs(state, [](const Project& project, bool& ok) { return exportSeconds(project, ok); });
}
BENCHMARK(BM_ExportManyShapes)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    RenderBitmap::shareHeapArenas(); // as the application does
    return BenchmarkSupport::run<QGuiApplication, PreviewWorkExitGuard>(argc, argv);
}
