// The 512-pixel preview of a 64-megapixel CMYK TIFF (9792 × 6528, LZW strips) with a printer
// profile, beside the same TIFF untagged, which Qt's reader decodes. The counter peak_MB is the
// whole process's peak resident memory (VmHWM), so run one case per process:
//   brelvo-tiff-preview-bench --benchmark_filter=Profiled
//   brelvo-tiff-preview-bench --benchmark_filter=Untagged
// The profiled preview's peak may be at most twice the untagged one's.
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <benchmark/benchmark.h>

#include "model/MediaIntakePolicy.h"
#include "rendering/AssetImageDecoding.h"
#include "tools/bench/BenchmarkSupport.h"
#include "tools/bench/LargePhotoFiles.h"

namespace {

constexpr QSize kSize{9792, 6528};
constexpr qint64 kPreviewSide = 512;

void preview(benchmark::State& state, bool profiled)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("print.tif"));
    if (!LargePhotoFiles::writeCmykTiff(
            path, kSize, profiled ? LargePhotoFiles::printerProfile() : QByteArray())) {
        state.SkipWithError("the TIFF could not be written");
        return;
    }
    const MediaIntakePolicy policy = MediaIntakePolicy::projectAsset();
    const auto bytes = AssetImageDecoding::localFileBytes(path, policy);
    if (!bytes) {
        state.SkipWithError(bytes.error().description().toUtf8().constData());
        return;
    }
    for (auto _ : state) {
        const auto image =
            AssetImageDecoding::decodeStillImageThumbnail(*bytes, policy, kPreviewSide);
        if (!image || std::max(image->width(), image->height()) != kPreviewSide) {
            state.SkipWithError("the preview was not made");
            return;
        }
        benchmark::DoNotOptimize(image->constBits());
    }
    state.counters["file_MB"] = double(bytes->size()) / (1024.0 * 1024.0);
    state.counters["peak_MB"] =
        double(BenchmarkSupport::peakResidentBytesSinceExec()) / (1024.0 * 1024.0);
}

void BM_PreviewCmykTiffProfiled(benchmark::State& state)
{
    preview(state, true);
}

void BM_PreviewCmykTiffUntagged(benchmark::State& state)
{
    preview(state, false);
}

} // namespace

BENCHMARK(BM_PreviewCmykTiffProfiled)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreviewCmykTiffUntagged)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    return BenchmarkSupport::run<QGuiApplication>(argc, argv);
}
