// The import check of a 48-megapixel photo (8000 × 6000): a profiled CMYK JPEG beside the same
// JPEG untagged and beside an RGB JPEG of the same size, each read from its file as the import
// reads it. The profile may cost at most half again the untagged check. The counter cpu_s is the
// processor time of the whole process, every thread of it, per check.
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "rendering/LocalImageCheck.h"
#include "tools/bench/BenchmarkSupport.h"
#include "tools/bench/LargePhotoFiles.h"

namespace {

constexpr QSize kSize{8000, 6000};

struct Photos
{
    QTemporaryDir folder;
    QString cmykProfiled = folder.filePath(QStringLiteral("cmyk-profiled.jpg"));
    QString cmykUntagged = folder.filePath(QStringLiteral("cmyk-untagged.jpg"));
    QString rgbUntagged = folder.filePath(QStringLiteral("rgb-untagged.jpg"));
};

const Photos& photos()
{
    static const Photos made;
    return made;
}

bool makePhotos()
{
    const Photos& p = photos();
    return p.folder.isValid() &&
           LargePhotoFiles::writeCmykJpeg(p.cmykProfiled, kSize,
                                          LargePhotoFiles::printerProfile()) &&
           LargePhotoFiles::writeCmykJpeg(p.cmykUntagged, kSize, {}) &&
           LargePhotoFiles::writeRgbJpeg(p.rgbUntagged, kSize);
}

void check(benchmark::State& state, const QString& path)
{
    double processor = 0;
    for (auto _ : state) {
        const double before = BenchmarkSupport::processorSeconds();
        const auto checked = LocalImageCheck::check(path);
        processor += BenchmarkSupport::processorSeconds() - before;
        if (!checked) {
            state.SkipWithError(checked.error().toUtf8().constData());
            return;
        }
        benchmark::DoNotOptimize(checked->width);
    }
    state.counters["cpu_s"] = benchmark::Counter(processor, benchmark::Counter::kAvgIterations);
}

void BM_CheckCmykJpegProfiled(benchmark::State& state)
{
    check(state, photos().cmykProfiled);
}

void BM_CheckCmykJpegUntagged(benchmark::State& state)
{
    check(state, photos().cmykUntagged);
}

void BM_CheckRgbJpegUntagged(benchmark::State& state)
{
    check(state, photos().rgbUntagged);
}

} // namespace

BENCHMARK(BM_CheckCmykJpegProfiled)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CheckCmykJpegUntagged)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CheckRgbJpegUntagged)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    return BenchmarkSupport::run<QGuiApplication>(argc, argv, makePhotos);
}
