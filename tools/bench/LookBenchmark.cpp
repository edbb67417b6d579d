// Image looks, film grain and wide Gaussian blurs on a 1080x1920 frame, beside the reference:
// libx264 through libavcodec at the export settings, encoding a moving 1080x1920 sequence.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <vector>

#include "rendering/AnalogFilmGrain.h"
#include "rendering/Filters.h"
#include "rendering/ImageLookRenderer.h"
#include "tools/bench/BenchmarkSupport.h"
#include "tools/bench/X264Reference.h"

namespace {

using X264Reference::frame;
using X264Reference::movingSequence;
using X264Reference::X264Encoder;

// Reports the CPU milliseconds of all threads per iteration, which a busy machine distorts
// less than the wall time.
class CpuPerIteration
{
public:
    explicit CpuPerIteration(benchmark::State& state)
        : m_state(state)
        , m_start(BenchmarkSupport::processorSeconds())
    {}
    ~CpuPerIteration()
    {
        m_state.counters["cpu_ms_all_threads"] =
            benchmark::Counter((BenchmarkSupport::processorSeconds() - m_start) * 1000 /
                               double(std::max<int64_t>(m_state.iterations(), 1)));
    }

private:
    benchmark::State& m_state;
    double m_start;
};

const QImage& stillFrame()
{
    static const QImage image = frame();
    return image;
}

ImageLook fullLook()
{
    ImageLook look = ImageLook::make(QStringLiteral("amaro"), 100, 12, 1.1, 1.05, 20, 10, 30, 35,
                                     10, 50, 4, std::nullopt);
    return look;
}

void BM_LookColourStages(benchmark::State& state)
{
    stillFrame();
    ImageLook look = fullLook();
    look.grainAmount = 0;
    look.blurRadius = 0;
    const CpuPerIteration cpu(state);
    for (auto _ : state) {
        // Without grain every seed shares one cache entry: empty the cache, so the look is
        // computed every time.
        RenderedLookCache::shared().storage.removeAll();
        const QImage result =
            ImageLookRenderer::imageApplyingLook(look, stillFrame(), QStringLiteral("k"), false);
        benchmark::DoNotOptimize(result.constBits());
    }
}

// The colour stages and the grain of a collage cell's look; range(0) is the blur radius.
void BM_LookUncached(benchmark::State& state)
{
    stillFrame();
    ImageLook look = fullLook();
    look.blurRadius = double(state.range(0));
    static int serial = 0; // never repeats, also across repetitions
    const CpuPerIteration cpu(state);
    for (auto _ : state) {
        const QImage result = ImageLookRenderer::imageApplyingLook(look, stillFrame(),
                                                                   QString::number(++serial), true);
        benchmark::DoNotOptimize(result.constBits());
    }
}

void BM_FilmGrain(benchmark::State& state)
{
    stillFrame();
    const CpuPerIteration cpu(state);
    for (auto _ : state) {
        const QImage result = AnalogFilmGrain::imageByApplyingAnalogFilmGrain(
            50, 10, 35, stillFrame(), QStringLiteral("slide-panel-0-of-1"),
            AnalogGrainStyle::classic);
        benchmark::DoNotOptimize(result.constBits());
    }
}

void BM_GaussianBlur(benchmark::State& state)
{
    FilterImage pixels = FilterImage::fromImage(stillFrame());
    const auto radius = double(state.range(0));
    const CpuPerIteration cpu(state);
    for (auto _ : state) {
        Filters::gaussianBlur(pixels, radius);
        benchmark::DoNotOptimize(pixels.rowData(0));
    }
}

void BM_GaussianBlurFromAndToImage(benchmark::State& state)
{
    const auto radius = double(state.range(0));
    const CpuPerIteration cpu(state);
    for (auto _ : state) {
        FilterImage pixels = FilterImage::fromImage(stillFrame());
        Filters::gaussianBlur(pixels, radius);
        const QImage result = pixels.toImage();
        benchmark::DoNotOptimize(result.constBits());
    }
}

void BM_X264EncodeFrame(benchmark::State& state)
{
    std::vector<AVFrame*> frames = movingSequence(30);
    X264Encoder encoder;
    // Fill the look-ahead and the frame threads before measuring the steady state.
    for (int i = 0; i < 60; ++i)
        encoder.encode(frames[size_t(i) % frames.size()]);
    size_t next = 0;
    const CpuPerIteration cpu(state);
    for (auto _ : state)
        encoder.encode(frames[next++ % frames.size()]);
    state.counters["bytes"] = double(encoder.bytesWritten());
    for (AVFrame*& f : frames)
        av_frame_free(&f);
}

} // namespace

BENCHMARK(BM_LookColourStages)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LookUncached)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FilmGrain)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GaussianBlur)->Arg(60)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GaussianBlurFromAndToImage)
    ->Arg(60)
    ->Arg(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_X264EncodeFrame)->Iterations(240)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    return BenchmarkSupport::run<QGuiApplication>(argc, argv);
}
