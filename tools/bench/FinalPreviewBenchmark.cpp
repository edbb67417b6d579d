// Final Preview going through a project of 20 slides of looked collages and photos (12-megapixel
// phone photos, a look and grain on every cell), one slide after the other from a cold start as
// when it opens, beside the same project without looks in the same iteration. Counters: the
// median, lowest and highest render of the collage slides and of the photo slides in
// milliseconds, and the plain project's collage median.
#include <benchmark/benchmark.h>

#include "canvas/FinalRenderPreview.h"
#include "rendering/ImageLookRenderer.h"
#include "rendering/ManagedAssetImageResolver.h"
#include "tools/bench/BenchmarkScenarioProject.h"
#include "tools/bench/BenchmarkSupport.h"

namespace {

using BenchmarkSupport::Clock;
using BenchmarkSupport::secondsSince;

const BenchmarkScenarioProject& looked()
{
    static const BenchmarkScenarioProject fixture = BenchmarkScenarioProject::lookedCollages();
    return fixture;
}

const BenchmarkScenarioProject& plain()
{
    static const BenchmarkScenarioProject fixture = [] {
        BenchmarkScenarioProject result = BenchmarkScenarioProject::lookedCollages();
        for (Slide& slide : result.project.slides) {
            slide.imageLook = ImageLook();
            for (CollageCell& cell : slide.cells)
                cell.imageLook = ImageLook();
        }
        return result;
    }();
    return fixture;
}

// Each slide's preview in milliseconds, collages and photo slides apart, from empty caches.
void goThrough(const BenchmarkScenarioProject& fixture, QList<double>& collages,
               QList<double>& photos, bool& ok)
{
    RenderedLookCache::shared().storage.removeAll();
    ManagedAssetImageResolver::imageCache().storage.removeAll();
    for (const Slide& slide : fixture.project.slides) {
        const auto start = Clock::now();
        const auto panels = FinalRenderPreviewStore::renderPanels(
            {slide.id, fixture.project, slide, fixture.managedFiles, QSize(540, 675)});
        const double ms = secondsSince(start) * 1e3;
        ok = ok && panels.hasValue();
        (slide.layout == SlideLayout::collage ? collages : photos).append(ms);
    }
}

void BM_FinalPreviewThroughLookedCollages(benchmark::State& state)
{
    (void)looked();
    (void)plain();
    QList<double> collages, photos, plainCollages, plainPhotos;
    bool ok = true;
    for (auto _ : state) {
        QList<double> c, p;
        goThrough(plain(), plainCollages, plainPhotos, ok);
        goThrough(looked(), c, p, ok);
        double total = 0;
        for (double v : c + p)
            total += v;
        state.SetIterationTime(total / 1e3);
        collages += c;
        photos += p;
    }
    if (!ok)
        state.SkipWithError("a preview failed");
    using namespace BenchmarkSupport;
    state.counters["collage_ms"] = median(collages);
    state.counters["collage_low"] = low(collages);
    state.counters["collage_high"] = high(collages);
    state.counters["photo_ms"] = median(photos);
    state.counters["photo_high"] = high(photos);
    state.counters["plain_collage_ms"] = median(plainCollages);
}
BENCHMARK(BM_FinalPreviewThroughLookedCollages)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

} // namespace
