// The sixteen creative looks on a 1080x1920 frame, beside the reference: libx264 encoding a
// moving 1080x1920 sequence at the export settings. A look should cost no more than a frame's
// encoding.
#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include "rendering/CreativeEffectRenderer.h"
#include "tools/bench/BenchmarkSupport.h"
#include "tools/bench/X264Reference.h"

namespace {

const QImage& stillFrame()
{
    static const QImage image = X264Reference::frame();
    return image;
}

// Every control up, so every stage of the look runs.
CreativeEffect busyEffect(const QString& id)
{
    return CreativeEffect{id, 100, 20, 20, 50, 50, 50, 50};
}

void BM_CreativeLook(benchmark::State& state, const QString& id)
{
    const CreativeEffect effect = busyEffect(id);
    double mediaTime = 0;
    for (auto _ : state) {
        const QImage result =
            CreativeEffectRenderer::imageByApplying(effect, stillFrame(), mediaTime);
        mediaTime += 1.0 / X264Reference::kFramesPerSecond;
        benchmark::DoNotOptimize(result.constBits());
    }
}

// The whole creative step of a panel: the look and its grain.
void BM_CreativeLookWithGrain(benchmark::State& state, const QString& id)
{
    const CreativeEffect effect = busyEffect(id);
    double mediaTime = 0;
    for (auto _ : state) {
        const QImage result = CreativeEffectRenderer::imageByApplyingCreativeEffect(
            effect, stillFrame(), QStringLiteral("slide-panel-0-of-1"), mediaTime);
        mediaTime += 1.0 / X264Reference::kFramesPerSecond;
        benchmark::DoNotOptimize(result.constBits());
    }
}

void BM_X264EncodeFrame(benchmark::State& state)
{
    X264Reference::measureEncodeFrame(state);
}

} // namespace

int main(int argc, char** argv)
{
    return BenchmarkSupport::run<QGuiApplication>(argc, argv, [] {
        for (const CreativeEffectDefinition& definition : CreativeEffectCatalog::allDefinitions()) {
            const std::string name = definition.id.toStdString();
            benchmark::RegisterBenchmark(("BM_CreativeLook/" + name).c_str(), BM_CreativeLook,
                                         definition.id)
                ->Unit(benchmark::kMillisecond)
                ->MeasureProcessCPUTime()
                ->UseRealTime();
        }
        for (const CreativeEffectDefinition& definition : CreativeEffectCatalog::allDefinitions()) {
            const std::string name = definition.id.toStdString();
            benchmark::RegisterBenchmark(("BM_CreativeLookWithGrain/" + name).c_str(),
                                         BM_CreativeLookWithGrain, definition.id)
                ->Unit(benchmark::kMillisecond)
                ->MeasureProcessCPUTime()
                ->UseRealTime();
        }
        benchmark::RegisterBenchmark("BM_X264EncodeFrame", BM_X264EncodeFrame)
            ->Iterations(240)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime()
            ->UseRealTime();
        return true;
    });
}
