// brelvo-export-peak-bench: the whole-process peak (VmHWM) of the nominal-12 MP4 export beside
// the ffmpeg tool encoding the very frames the export hands to x264, with the same preset,
// profile, bit rate, key-frame interval, frame threads and lookahead. The frames come from one
// untimed export and are kept as raw 4:2:0 in a file; each round runs the export and then
// ffmpeg, each in a process of its own (a process's peak only grows), and prints both peaks and
// their ratio; the counters give the medians and the ratio's range. The threads and lookahead
// follow the cores the run may use, so pin it: `taskset -c 0,1 brelvo-export-peak-bench`.
// ffmpeg is the one on PATH, or BRELVO_FFMPEG; BRELVO_BENCH_DIR holds the frames (about 1 GB
// with short slides, 2.6 GB without).
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <optional>
#include <sys/resource.h>
#include <sys/wait.h>

#include "export/VideoEncoderSettings.h"
#include "export/VideoExporter.h"
#include "export/VideoTimeline.h"
#include "rendering/AnimatedAssetFrameResolver.h"
#include "rendering/CollagePresetRegistry.h"
#include "rendering/DefaultAssetImageResolver.h"
#include "rendering/ManagedAssetImageResolver.h"
#include "rendering/RenderBitmap.h"
#include "tools/bench/BenchmarkScenarioProject.h"
#include "tools/bench/BenchmarkSupport.h"
#include "tools/bench/BenchmarkVideoExport.h"

namespace {

const QString kFrames = QStringLiteral("frames.yuv");
const QString kSettings = QStringLiteral("settings.txt");
const QString kReading = QStringLiteral("reading.txt");

// The scenario's project and the renderer and frame resolver the application's export makes.
struct Fixture
{
    explicit Fixture(bool shortSlides)
        : scenario(BenchmarkScenarioProject::make(
              PerformanceBenchmarkScenario::scenario(PerformanceBenchmarkScenarioID::nominal12),
              false, shortSlides))
        , renderer(std::make_shared<ManagedAssetImageResolver>(scenario.managedFiles),
                   CollagePresetRegistry::shared())
        , frames(std::make_shared<AnimatedAssetFrameResolver>(
              scenario.managedFiles, std::make_shared<DefaultAssetImageResolver>()))
    {}

    BenchmarkScenarioProject scenario;
    SlideRenderer renderer;
    std::shared_ptr<const MediaOverlayFrameResolving> frames;
};

bool writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

// The frames the export hands to the encoder, raw, and the encoder's settings on these cores.
int captureInChild(const QDir& folder, bool shortSlides)
{
    const Fixture fixture(shortSlides);
    const Project& project = fixture.scenario.project;
    QFile raw(folder.filePath(kFrames));
    if (!raw.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 2;
    bool written = true;
    qint64 count = 0;
    VideoExporter exporter(fixture.renderer, fixture.frames);
    exporter.observeFrames([&](const Yuv420Frame& frame) {
        for (int plane = 0; plane < 3; ++plane) {
            const qint64 rows = plane == 0 ? frame.height() : frame.height() / 2;
            const qint64 bytes = rows * frame.stride(plane);
            written = written &&
                      raw.write(reinterpret_cast<const char*>(frame.plane(plane)), bytes) == bytes;
        }
        ++count;
    });
    const auto result = exporter.exportProject(project, folder.filePath("captured.mp4"));
    raw.close();
    if (!result || !written) {
        std::fprintf(stderr, "the frames could not be captured\n");
        return 2;
    }
    const VideoTimeline timeline = VideoTimeline::build(project, project.video.frameRate);
    const qint64 width = project.resolution.width;
    const qint64 height = project.resolution.height;
    const VideoOutputSettings s = VideoEncoderSettings::videoOutputSettings(
        width, height, timeline.frameRate,
        VideoEncoderSettings::compressionProfile(project.video.exportPreset));
    const QByteArray line =
        QByteArray::number(width + width % 2) + ' ' + QByteArray::number(height + height % 2) +
        ' ' + QByteArray::number(s.expectedSourceFrameRate) + ' ' +
        QByteArray::number(s.averageBitRate) + ' ' + QByteArray::number(s.maxKeyFrameInterval) +
        ' ' + QByteArray::number(s.encoderThreads) + ' ' + QByteArray::number(s.lookaheadFrames) +
        ' ' + QByteArray::number(count);
    return writeText(folder.filePath(kSettings), line) ? 0 : 2;
}

// One export as the benchmark harness runs it; its own peak and seconds.
int exportInChild(const QDir& folder, bool shortSlides)
{
    const Fixture fixture(shortSlides);
    const auto start = BenchmarkSupport::Clock::now();
    const auto video =
        BenchmarkVideoExport::run(fixture.renderer, fixture.frames, fixture.scenario.project,
                                  folder.filePath("export.mp4"), {});
    if (!video.error.isEmpty()) {
        std::fprintf(stderr, "the export failed: %s\n", qPrintable(video.error));
        return 2;
    }
    const double seconds = BenchmarkSupport::secondsSince(start);
    return writeText(folder.filePath(kReading),
                     QByteArray::number(BenchmarkSupport::peakResidentBytesSinceExec()) + ' ' +
                         QByteArray::number(seconds, 'f', 3))
               ? 0
               : 2;
}

struct Ended
{
    bool ok = false;
    qint64 peakBytes = 0; // ru_maxrss of the child
    double seconds = 0;
};

// Runs a program to its end. Its ru_maxrss is the larger of its own peak and the peak of the
// process it was spawned from, which stays far below an encoder's here (the parent only holds
// the application object), so it is the child's own.
Ended runMeasured(const QString& program, const QStringList& arguments)
{
    const auto start = BenchmarkSupport::Clock::now();
    rusage usage = {};
    const int status = BenchmarkSupport::runToEnd(program, arguments, &usage);
    if (status < 0)
        return {};
    return {WIFEXITED(status) && WEXITSTATUS(status) == 0, qint64(usage.ru_maxrss) * 1024,
            BenchmarkSupport::secondsSince(start)};
}

QString ffmpegProgram()
{
    if (!qEnvironmentVariableIsEmpty("BRELVO_FFMPEG"))
        return qEnvironmentVariable("BRELVO_FFMPEG");
    return QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
}

struct Capture
{
    QStringList ffmpegArguments;
    int threads = 0;
    int lookahead = 0;
    qint64 frames = 0;
};

// x264 through ffmpeg on the captured frames, at the export's encoder settings.
std::optional<Capture> capture(const QDir& folder, bool shortSlides)
{
    const Ended child = runMeasured(QCoreApplication::applicationFilePath(),
                                    {QStringLiteral("--child"), QStringLiteral("capture"),
                                     folder.path(), QString::number(int(shortSlides))});
    QFile file(folder.filePath(kSettings));
    if (!child.ok || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> v = file.readAll().trimmed().split(' ');
    if (v.size() != 8)
        return std::nullopt;
    const auto at = [&v](int i) { return QString::fromLatin1(v.at(i)); };
    Capture c;
    c.threads = v.at(5).toInt();
    c.lookahead = v.at(6).toInt();
    c.frames = v.at(7).toLongLong();
    c.ffmpegArguments = {"-hide_banner",
                         "-loglevel",
                         "error",
                         "-nostdin",
                         "-y",
                         "-f",
                         "rawvideo",
                         "-pix_fmt",
                         "yuv420p",
                         "-video_size",
                         at(0) + u'x' + at(1),
                         "-framerate",
                         at(2),
                         "-i",
                         folder.filePath(kFrames)};
    c.ffmpegArguments << BenchmarkVideoExport::ffmpegX264Options(
                             v.at(3).toLongLong(), v.at(4).toLongLong(),
                             {"-threads", at(5), "-rc-lookahead", at(6), "-color_range", "tv"})
                      << folder.filePath("ffmpeg.mp4");
    return c;
}

using BenchmarkSupport::high;
using BenchmarkSupport::low;
using BenchmarkSupport::median;

// Rounds of the export, then ffmpeg on its frames; state.range(0) rounds, range(1) short slides.
void BM_ExportPeakBesideFfmpeg(benchmark::State& state)
{
    const int rounds = int(state.range(0));
    const bool shortSlides = state.range(1) != 0;
    const QString ffmpeg = ffmpegProgram();
    if (ffmpeg.isEmpty()) {
        state.SkipWithError("no ffmpeg on PATH (or BRELVO_FFMPEG)");
        return;
    }
    QTemporaryDir dir(BenchmarkSupport::benchFolderTemplate(QStringLiteral("brelvo-export-peak")));
    const QDir folder(dir.path());
    const auto captured = capture(folder, shortSlides);
    if (!captured) {
        state.SkipWithError("the frames could not be captured");
        return;
    }
    QList<double> exportPeaks, ffmpegPeaks, ratios, exportSeconds, ffmpegSeconds;
    for (auto _ : state) {
        for (int round = 1; round <= rounds; ++round) {
            const Ended exported = runMeasured(QCoreApplication::applicationFilePath(),
                                               {QStringLiteral("--child"), QStringLiteral("export"),
                                                folder.path(), QString::number(int(shortSlides))});
            QFile reading(folder.filePath(kReading));
            const Ended encoded = runMeasured(ffmpeg, captured->ffmpegArguments);
            if (!exported.ok || !encoded.ok || !reading.open(QIODevice::ReadOnly)) {
                state.SkipWithError("the export or ffmpeg failed");
                return;
            }
            const QList<QByteArray> fields = reading.readAll().split(' ');
            const double exportPeak = fields.value(0).toDouble() / (1024.0 * 1024.0);
            const double ffmpegPeak = double(encoded.peakBytes) / (1024.0 * 1024.0);
            std::fprintf(stderr,
                         "round %d: export %.1f MiB (%.2f s), ffmpeg %.1f MiB (%.2f s), ratio "
                         "%.3f\n",
                         round, exportPeak, fields.value(1).toDouble(), ffmpegPeak, encoded.seconds,
                         exportPeak / ffmpegPeak);
            exportPeaks.append(exportPeak);
            ffmpegPeaks.append(ffmpegPeak);
            ratios.append(exportPeak / ffmpegPeak);
            exportSeconds.append(fields.value(1).toDouble());
            ffmpegSeconds.append(encoded.seconds);
        }
    }
    state.counters["frames"] = double(captured->frames);
    state.counters["x264_threads"] = captured->threads;
    state.counters["lookahead"] = captured->lookahead;
    state.counters["export_peak_mib"] = median(exportPeaks);
    state.counters["ffmpeg_peak_mib"] = median(ffmpegPeaks);
    state.counters["ratio"] = median(ratios);
    state.counters["ratio_low"] = low(ratios);
    state.counters["ratio_high"] = high(ratios);
    state.counters["export_s"] = median(exportSeconds);
    state.counters["ffmpeg_s"] = median(ffmpegSeconds);
}
BENCHMARK(BM_ExportPeakBesideFfmpeg)
    ->ArgNames({"rounds", "short"})
    ->Args({5, 1})
    ->Args({3, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    RenderBitmap::shareHeapArenas(); // as the application does
    if (argc == 5 && qstrcmp(argv[1], "--child") == 0) {
        BenchmarkSupport::isolateEnvironment();
        QGuiApplication application(argc, argv);
        const QDir folder(QString::fromLocal8Bit(argv[3]));
        const bool shortSlides = qstrcmp(argv[4], "1") == 0;
        return qstrcmp(argv[2], "capture") == 0 ? captureInChild(folder, shortSlides)
                                                : exportInChild(folder, shortSlides);
    }
    return BenchmarkSupport::run<QGuiApplication>(argc, argv);
}
