// The 512-pixel preview of a 64-megapixel CMYK TIFF (9792 × 6528, LZW strips) with a printer
// profile, beside the same TIFF untagged, both through the decoding road, and the untagged one
// through Qt's reader as a reference (the road untagged CMYK TIFFs took before our decoder read
// every one); and of RGB and grey TIFFs of the same size and light, through the decoding road and
// the RGB one through Qt's reader (the road they took before). The counter peak_MB is the whole
// process's peak resident memory (VmHWM), so run one case per process:
//   brelvo-tiff-preview-bench --benchmark_filter=Profiled
//   brelvo-tiff-preview-bench --benchmark_filter=CmykTiffUntagged/
//   brelvo-tiff-preview-bench --benchmark_filter=CmykTiffUntaggedQtReader
//   brelvo-tiff-preview-bench --benchmark_filter=RgbTiff/
//   brelvo-tiff-preview-bench --benchmark_filter=GreyTiff/
//   brelvo-tiff-preview-bench --benchmark_filter=RgbTiffQtReader
// The profiled preview's peak may be at most twice the untagged one's, and so may the RGB and
// grey previews' peaks.
#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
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

enum class Road { profiled, untagged, untaggedThroughQtReader, rgb, grey, rgbThroughQtReader };

bool writeTiff(const QString& path, Road road)
{
    switch (road) {
    case Road::profiled:
        return LargePhotoFiles::writeCmykTiff(path, kSize, LargePhotoFiles::printerProfile());
    case Road::untagged:
    case Road::untaggedThroughQtReader:
        return LargePhotoFiles::writeCmykTiff(path, kSize, {});
    case Road::rgb:
    case Road::rgbThroughQtReader:
        return LargePhotoFiles::writeRgbTiff(path, kSize, false);
    case Road::grey:
        return LargePhotoFiles::writeRgbTiff(path, kSize, true);
    }
    return false;
}

// Qt's reader as the decoding road calls it: the format fixed, the allocation limit set and the
// preview size asked for, the rest of the way scaled smoothly.
QImage qtReaderPreview(const QByteArray& bytes)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "tiff");
    reader.setAutoDetectImageFormat(false);
    reader.setAllocationLimit(AssetImageDecoding::kAllocationLimitMegabytes);
    const QSize stored = reader.size();
    reader.setScaledSize(stored.scaled(kPreviewSide, kPreviewSide, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (std::max(image.width(), image.height()) > kPreviewSide)
        image =
            image.scaled(kPreviewSide, kPreviewSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void preview(benchmark::State& state, Road road)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("print.tif"));
    if (!writeTiff(path, road)) {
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
        QImage image;
        if (road == Road::untaggedThroughQtReader || road == Road::rgbThroughQtReader) {
            image = qtReaderPreview(*bytes);
        } else if (const auto decoded = AssetImageDecoding::decodeStillImageThumbnail(
                       *bytes, policy, kPreviewSide)) {
            image = *decoded;
        }
        if (std::max(image.width(), image.height()) != kPreviewSide) {
            state.SkipWithError("the preview was not made");
            return;
        }
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["file_MB"] = double(bytes->size()) / (1024.0 * 1024.0);
    state.counters["peak_MB"] =
        double(BenchmarkSupport::peakResidentBytesSinceExec()) / (1024.0 * 1024.0);
}

void BM_PreviewCmykTiffProfiled(benchmark::State& state)
{
    preview(state, Road::profiled);
}

void BM_PreviewCmykTiffUntagged(benchmark::State& state)
{
    preview(state, Road::untagged);
}

void BM_PreviewCmykTiffUntaggedQtReader(benchmark::State& state)
{
    preview(state, Road::untaggedThroughQtReader);
}

void BM_PreviewRgbTiff(benchmark::State& state)
{
    preview(state, Road::rgb);
}

void BM_PreviewGreyTiff(benchmark::State& state)
{
    preview(state, Road::grey);
}

void BM_PreviewRgbTiffQtReader(benchmark::State& state)
{
    preview(state, Road::rgbThroughQtReader);
}

} // namespace

BENCHMARK(BM_PreviewCmykTiffProfiled)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreviewCmykTiffUntagged)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreviewCmykTiffUntaggedQtReader)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreviewRgbTiff)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreviewGreyTiff)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreviewRgbTiffQtReader)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    return BenchmarkSupport::run<QGuiApplication>(argc, argv);
}
