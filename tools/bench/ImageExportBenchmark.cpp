// The image series export of the nominal 12-slide scenario beside its reference in the same
// run: rendering the same slides, then encoding each image by itself. Each iteration runs both,
// one after the other, so that load on the machine falls on both alike.
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <chrono>
#include <sys/resource.h>

#include "export/ImageExporter.h"
#include "rendering/ManagedAssetImageResolver.h"
#include "rendering/RenderBitmap.h"
#include "rendering/SlideRenderer.h"
#include "tools/bench/BenchmarkScenarioProject.h"
#include "tools/bench/BenchmarkSupport.h"

namespace {

using BenchmarkSupport::Clock;
using BenchmarkSupport::secondsSince;

struct ReferenceTimes
{
    double render = 0;
    double encode = 0;
};

// Renders every panel, then encodes them one at a time; the bytes are kept, not written.
bool renderThenEncode(const SlideRenderer& renderer, const Project& project, ReferenceTimes& times)
{
    auto start = Clock::now();
    const auto frames = renderer.renderCarouselFrames(
        project, RenderOptions::forExport(project.resolution.width, project.resolution.height));
    times.render += secondsSince(start);
    if (!frames)
        return false;
    start = Clock::now();
    for (const RenderedCarouselFrame& frame : *frames) {
        auto bytes =
            ImageExporter::encodedData(frame.image, project.exportFormat, project.jpegQuality);
        if (!bytes)
            return false;
        benchmark::DoNotOptimize(bytes->constData());
    }
    times.encode += secondsSince(start);
    return true;
}

void BM_ImageSeriesExport(benchmark::State& state)
{
    const auto scenario =
        PerformanceBenchmarkScenario::scenario(PerformanceBenchmarkScenarioID::nominal12);
    const BenchmarkScenarioProject fixture = BenchmarkScenarioProject::make(scenario, false);
    const SlideRenderer renderer(std::make_shared<ManagedAssetImageResolver>(fixture.managedFiles));
    const ImageExporter exporter(renderer);
    QTemporaryDir folder;
    ReferenceTimes times;
    // Warms the decoded-media caches for both.
    if (!exporter.exportProject(fixture.project, folder.path()) ||
        !renderThenEncode(renderer, fixture.project, times)) {
        state.SkipWithError("export failed");
        return;
    }
    times = {};
    double exportSeconds = 0;
    double referenceSeconds = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        const auto exported = exporter.exportProject(fixture.project, folder.path());
        const double one = secondsSince(start);
        exportSeconds += one;
        state.SetIterationTime(one);
        start = Clock::now();
        const bool reference = renderThenEncode(renderer, fixture.project, times);
        referenceSeconds += secondsSince(start);
        if (!exported || !reference) {
            state.SkipWithError("export failed");
            return;
        }
    }
    const double iterations = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["reference_ms"] = referenceSeconds / iterations * 1e3;
    state.counters["render_ms"] = times.render / iterations * 1e3;
    state.counters["encode_ms"] = times.encode / iterations * 1e3;
    state.counters["x_reference"] = exportSeconds / referenceSeconds;
}

BENCHMARK(BM_ImageSeriesExport)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(5);

// The export alone of the scenario's slides repeated to the given count, for its peak memory:
// run one count per process (--benchmark_filter), since the peak is the process's.
void BM_ImageSeriesExportAlone(benchmark::State& state)
{
    const auto scenario =
        PerformanceBenchmarkScenario::scenario(PerformanceBenchmarkScenarioID::nominal12);
    BenchmarkScenarioProject fixture = BenchmarkScenarioProject::make(scenario, false);
    const QList<Slide> slides = fixture.project.slides;
    fixture.project.slides.clear();
    for (qint64 i = 0; i < state.range(0); ++i) {
        Slide slide = slides.at(i % slides.size());
        slide.id += QStringLiteral("-copy-") + QString::number(i);
        fixture.project.slides.append(slide);
    }
    const ImageExporter exporter(
        SlideRenderer(std::make_shared<ManagedAssetImageResolver>(fixture.managedFiles),
                      CollagePresetRegistry::shared()));
    QTemporaryDir folder;
    for (auto _ : state) {
        if (!exporter.exportProject(fixture.project, folder.path())) {
            state.SkipWithError("export failed");
            return;
        }
    }
    rusage usage = {};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["max_rss_mb"] = double(usage.ru_maxrss) / 1024.0;
}

BENCHMARK(BM_ImageSeriesExportAlone)
    ->Arg(12)
    ->Arg(48)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    RenderBitmap::shareHeapArenas(); // as the application does
    return BenchmarkSupport::run<QGuiApplication>(argc, argv);
}
