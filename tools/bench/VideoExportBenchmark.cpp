// MP4 export of a 12-slide 1080 x 1350 project at 30 fps (photo-like pictures, text, shapes,
// transitions, Ken Burns motion, one panning slide) beside the encoder floor: x264 alone, through
// Mp4VideoWriter at the same settings, encoding the very frames the export handed to it, taken
// from an untimed export and held in memory beforehand. The ratio export / floor is printed at
// the end, and beside it the ratio to the earlier floor, which encoded the frames decoded back
// from the MP4 and converted again: the encoding removed part of the pictures' grain, so x264
// had less to do on those than on the frames the export really gives it. BM_ExportBesideFloor
// alternates the two, an export and then the floor, and prints the ratio of each pair.
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include "export/Mp4VideoWriter.h"
#include "export/VideoEncoderSettings.h"
#include "export/VideoExporter.h"
#include "export/VideoTimeline.h"
#include "rendering/RenderBitmap.h"
#include "tools/bench/BenchmarkSupport.h"

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1350;
constexpr int kFrameRate = 30;

// Smooth colour fields with grain and a few soft blobs: compresses like a photograph.
QByteArray photoLikeJpeg(int seed)
{
    QRandomGenerator random(quint32(seed) * 7919u + 17u);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    const double phase = seed * 0.7;
    for (int y = 0; y < kHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            const double u = double(x) / kWidth, v = double(y) / kHeight;
            const int grain = int(random.bounded(24)) - 12;
            const int r = int(120 + 90 * std::sin(3 * u + phase) + 30 * v) + grain;
            const int g = int(110 + 70 * std::cos(4 * v - phase) + 20 * u) + grain;
            const int b = int(130 + 80 * std::sin(2 * (u + v) + 2 * phase)) + grain;
            line[x] = qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
        }
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 6; ++i) {
        QRadialGradient blob(random.bounded(kWidth), random.bounded(kHeight), 120 + i * 30);
        blob.setColorAt(0, QColor(255, 230, 180, 150));
        blob.setColorAt(1, QColor(255, 230, 180, 0));
        painter.fillRect(image.rect(), blob);
    }
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 88);
    return bytes;
}

Project benchmarkProject()
{
    Project project = Project::empty(QStringLiteral("Video benchmark"));
    project.resolution = {kWidth, kHeight};
    project.video.frameRate = kFrameRate;
    project.video.slideDuration = 0.6;
    project.video.usesSlideTransitions = true;
    project.video.entryTransition = SlideTransition::fade;
    project.video.entryTransitionDuration = 0.4;
    project.video.exitTransition = SlideTransition::fade;
    project.video.exitTransitionDuration = 0.4;
    project.video.panDuration = 1.2;
    project.video.kenBurns = KenBurnsSettings{true, KenBurnsMotion::auto_, 1.1};
    const SlideTransition transitions[] = {
        SlideTransition::pushLeft,          SlideTransition::wipeLeft,
        SlideTransition::circleOpen,        SlideTransition::coverUp,
        SlideTransition::dissolve,          SlideTransition::slideLeft,
        SlideTransition::diagonalTopLeft,   SlideTransition::zoomIn,
        SlideTransition::fadeBlack,         SlideTransition::revealDown,
        SlideTransition::squeezeHorizontal, SlideTransition::fade,
    };
    for (int i = 0; i < 12; ++i) {
        Asset asset;
        asset.id = QStringLiteral("photo-%1").arg(i);
        asset.source = AssetSource::embeddedDataURL(
            "data:image/jpeg;base64," + QString::fromLatin1(photoLikeJpeg(i).toBase64()));
        asset.width = kWidth;
        asset.height = kHeight;
        project.assets.append(asset);

        Slide slide;
        slide.id = QStringLiteral("slide-%1").arg(i);
        if (i == 5) { // one slide runs across two panels and pans
            slide.layout = SlideLayout::splitFocus;
            slide.span = 2;
        } else {
            slide.layout = SlideLayout::singleImage;
        }
        slide.assetId = asset.id;
        slide.timing.transition = transitions[i];
        TextBlock title;
        title.id = QStringLiteral("title-%1").arg(i);
        title.text = QStringLiteral("Slide %1: light, colour and the shape of a city").arg(i + 1);
        title.frame = UnitRect{0.08, 0.70, 0.84, 0.18};
        slide.textBlocks.append(title);
        ShapeOverlay badge;
        badge.id = QStringLiteral("badge-%1").arg(i);
        badge.frame = UnitRect{0.08, 0.08, 0.3, 0.08};
        badge.fillColorHex = QStringLiteral("#F2C14E");
        badge.opacity = 0.9;
        slide.shapeOverlays.append(badge);
        slide.normalizeCanvasObjectOrder();
        project.slides.append(slide);
    }
    return project;
}

struct Timing
{
    double seconds = std::numeric_limits<double>::infinity();
    // Processor seconds of the fastest run, all threads together: what drawing adds beside the
    // encoder shows here even when it hides in the encoder's idle time.
    double processorSeconds = 0;

    bool isSet() const { return std::isfinite(seconds); }
};

struct Timings
{
    Timing exporting;
    Timing floor;
    Timing decodedFloor;
    qint64 frames = 0;
    // Export over floor, pair by pair, where the two alternate.
    std::vector<double> pairs;
};

Timings& timings()
{
    static Timings value;
    return value;
}

const Project& project()
{
    static const Project value = benchmarkProject();
    return value;
}

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The exported frames back as images, held in memory for the floor.
QList<QImage> decodedFrames(const QString& path)
{
    QList<QImage> frames;
    AVFormatContext* format = nullptr;
    const QByteArray native = QFile::encodeName(path);
    if (avformat_open_input(&format, native.constData(), nullptr, nullptr) < 0)
        return frames;
    avformat_find_stream_info(format, nullptr);
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const AVCodecParameters* parameters = format->streams[index]->codecpar;
    const AVCodec* decoder = avcodec_find_decoder(parameters->codec_id);
    AVCodecContext* codec = avcodec_alloc_context3(decoder);
    avcodec_parameters_to_context(codec, parameters);
    avcodec_open2(codec, decoder, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* scaler = nullptr;
    const auto take = [&] {
        while (avcodec_receive_frame(codec, frame) == 0) {
            scaler = sws_getCachedContext(scaler, frame->width, frame->height,
                                          AVPixelFormat(frame->format), kWidth, kHeight,
                                          AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
            // swscale's vector code may write past the last row: give it slack.
            QImage image(kWidth, kHeight + 2, QImage::Format_ARGB32_Premultiplied);
            uint8_t* planes[1] = {image.bits()};
            const int strides[1] = {int(image.bytesPerLine())};
            sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
            frames.append(image.copy(0, 0, kWidth, kHeight));
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == index) {
            avcodec_send_packet(codec, packet);
            take();
        }
        av_packet_unref(packet);
    }
    avcodec_send_packet(codec, nullptr);
    take();
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    return frames;
}

// One export of the project, timed; the fastest is kept in `fastest`.
std::optional<Timing> exportOnce(benchmark::State& state, Timing& fastest)
{
    const VideoExporter exporter;
    QElapsedTimer timer;
    const double processor = BenchmarkSupport::processorSeconds();
    timer.start();
    const auto result = exporter.exportProject(project(), folder().filePath("export.mp4"));
    const Timing timing{double(timer.nsecsElapsed()) / 1e9,
                        BenchmarkSupport::processorSeconds() - processor};
    if (!result) {
        state.SkipWithError(result.error().description().toStdString().c_str());
        return std::nullopt;
    }
    if (timing.seconds < fastest.seconds)
        fastest = timing;
    timings().frames = result->frameCount;
    state.counters["frames"] = double(result->frameCount);
    state.counters["fps"] = double(result->frameCount) / timing.seconds;
    return timing;
}

void BM_ExportProject(benchmark::State& state)
{
    for (auto _ : state)
        if (!exportOnce(state, timings().exporting))
            return;
}

// The frames the export hands to the encoder, from one export of the project.
QList<Yuv420Frame> exportedFrames()
{
    QList<Yuv420Frame> frames;
    VideoExporter exporter;
    exporter.observeFrames([&frames](const Yuv420Frame& frame) { frames.append(frame); });
    if (!exporter.exportProject(project(), folder().filePath("captured.mp4")))
        frames.clear();
    return frames;
}

// Appends every frame to a writer at the export's settings, timed from the writer's creation to
// the finished file; the fastest run is kept in `fastest`.
template <typename Frame>
std::optional<Timing> encodeOnce(benchmark::State& state, const QList<Frame>& frames,
                                 Timing& fastest)
{
    const VideoOutputSettings settings = VideoEncoderSettings::videoOutputSettings(
        kWidth, kHeight, kFrameRate,
        VideoEncoderSettings::compressionProfile(project().video.exportPreset));
    const QString path = folder().filePath("floor.mp4");
    QFile(path).open(QIODevice::WriteOnly | QIODevice::Truncate);
    QElapsedTimer timer;
    const double processor = BenchmarkSupport::processorSeconds();
    timer.start();
    auto writer = Mp4VideoWriter::create(path, settings);
    if (!writer) {
        state.SkipWithError("the writer could not be created");
        return std::nullopt;
    }
    for (const Frame& frame : frames)
        if (!(*writer)->append(frame)) {
            state.SkipWithError("a frame was refused");
            return std::nullopt;
        }
    if (!(*writer)->finish()) {
        state.SkipWithError("the file could not be finished");
        return std::nullopt;
    }
    const Timing timing{double(timer.nsecsElapsed()) / 1e9,
                        BenchmarkSupport::processorSeconds() - processor};
    if (timing.seconds < fastest.seconds)
        fastest = timing;
    state.counters["frames"] = double(frames.size());
    state.counters["fps"] = double(frames.size()) / timing.seconds;
    return timing;
}

template <typename Frame>
void encodeFrames(benchmark::State& state, const QList<Frame>& frames, Timing& fastest)
{
    for (auto _ : state)
        if (!encodeOnce(state, frames, fastest))
            return;
}

void BM_EncoderFloor(benchmark::State& state)
{
    const QList<Yuv420Frame> frames = exportedFrames();
    if (frames.isEmpty()) {
        state.SkipWithError("the export gave no frames to encode");
        return;
    }
    encodeFrames(state, frames, timings().floor);
}

// An export, then x264 alone on the frames it made, pair after pair: on a machine shared with
// others both of a pair meet about the same load, which runs minutes apart need not.
void BM_ExportBesideFloor(benchmark::State& state)
{
    const QList<Yuv420Frame> frames = exportedFrames();
    if (frames.isEmpty()) {
        state.SkipWithError("the export gave no frames to encode");
        return;
    }
    for (auto _ : state) {
        const auto exported = exportOnce(state, timings().exporting);
        const auto encoded = exported ? encodeOnce(state, frames, timings().floor) : std::nullopt;
        if (!encoded)
            return;
        timings().pairs.push_back(exported->seconds / encoded->seconds);
    }
}

void BM_DecodedFloor(benchmark::State& state)
{
    const QList<QImage> frames = decodedFrames(folder().filePath("export.mp4"));
    if (frames.isEmpty()) {
        state.SkipWithError("run BM_ExportProject first: no exported frames to encode");
        return;
    }
    encodeFrames(state, frames, timings().decodedFloor);
}

} // namespace

BENCHMARK(BM_ExportProject)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_EncoderFloor)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_DecodedFloor)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_ExportBesideFloor)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv)
{
    RenderBitmap::shareHeapArenas(); // as the application does
    if (const int status = BenchmarkSupport::run<QGuiApplication>(argc, argv); status != 0)
        return status;
    const Timings& t = timings();
    if (t.exporting.isSet() && t.floor.isSet())
        std::printf("frames %lld: export %.2f s (processor %.1f s), encoder floor %.2f s "
                    "(processor %.1f s), ratio %.3f (goal <= 1.05 on 2 and 4 cores, 1.1 on 8)\n",
                    static_cast<long long>(t.frames), t.exporting.seconds,
                    t.exporting.processorSeconds, t.floor.seconds, t.floor.processorSeconds,
                    t.exporting.seconds / t.floor.seconds);
    if (!t.pairs.empty()) {
        std::vector<double> pairs = t.pairs;
        std::printf("export then floor, alternating, %zu pairs: ratios", pairs.size());
        for (const double ratio : pairs)
            std::printf(" %.3f", ratio);
        std::sort(pairs.begin(), pairs.end());
        std::printf(", median %.3f (%.3f-%.3f)\n", pairs[pairs.size() / 2], pairs.front(),
                    pairs.back());
    }
    if (t.exporting.isSet() && t.decodedFloor.isSet())
        std::printf("beside the frames decoded back from the MP4: floor %.2f s (processor %.1f s), "
                    "ratio %.3f\n",
                    t.decodedFloor.seconds, t.decodedFloor.processorSeconds,
                    t.exporting.seconds / t.decodedFloor.seconds);
    return 0;
}
