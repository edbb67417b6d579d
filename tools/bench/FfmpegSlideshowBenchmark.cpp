// The MP4 export of nominal-12 (or, with --looked-collages, of 20 slides of looked collages of
// 12-megapixel phone photos) beside the ffmpeg command-line tool making the same slideshow from
// the same exported slide images (zoompan per still, xfade transitions, fades in and out,
// libx264 preset medium, yuv420p, the same frame count, size, frame rate, key-frame interval and
// bit rate), and beside the encoder floor (ffmpeg encoding one still with no filter). The three
// run alternately, round after round; the median and spread of each time and of each round's
// ratios are printed. With --peaks, the MP4 export and the image series then run once more each in
// a process of its own, and their whole-process peaks (VmHWM) and ratio are printed.
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

#include "export/ImageExporter.h"
#include "export/VideoEncoderSettings.h"
#include "export/VideoTimeline.h"
#include "rendering/ManagedAssetImageResolver.h"
#include "rendering/SlideRenderer.h"
#include "tools/bench/BenchmarkScenarioProject.h"
#include "tools/bench/BenchmarkSupport.h"
#include "tools/bench/BenchmarkVideoExport.h"

namespace {

using T = SlideTransition;

// The nearest of ffmpeg's xfade transitions.
QString xfadeName(T transition)
{
    // Several transitions share one xfade name, since pushes and slides both become slideleft.
    // Anything not listed falls back to a plain fade, so a new transition still yields a valid
    // command, though perhaps a cheaper or dearer one than the export draws.
    switch (transition) {
    case T::pushLeft:
    case T::slideLeft:
        return QStringLiteral("slideleft");
    case T::wipeUp:
        return QStringLiteral("wipeup");
    case T::wipeLeft:
        return QStringLiteral("wipeleft");
    case T::dissolve:
        return QStringLiteral("dissolve");
    case T::circleOpen:
        return QStringLiteral("circleopen");
    case T::smoothLeft:
        return QStringLiteral("smoothleft");
    case T::fadeBlack:
        return QStringLiteral("fadeblack");
    default:
        return QStringLiteral("fade");
    }
}

// Turns a frame count into the decimal seconds ffmpeg's filters expect, always in fixed notation:
// 70 frames at 30 per second become "2.333333". The rate must not be zero.
QString seconds(qint64 frames, qint64 rate)
{
    return QString::number(double(frames) / double(rate), 'f', 6);
}

// Both commands are built for the same number of output frames, kept in `frames` so that main can
// print it beside the export's own count.
struct Slideshow
{
    QStringList arguments; // of the peer
    QStringList floorArguments;
    qint64 frames = 0;
};

// One zoompan clip per still, long enough for its transitions, chained with xfade.
Slideshow slideshow(const VideoTimeline& timeline, const QStringList& images,
                    const VideoOutputSettings& settings, const QString& out)
{
    const qint64 rate = timeline.frameRate;
    const auto& segments = timeline.segments;
    // Segments and images pair up by position. main refuses unequal counts before calling this, so
    // the minimum only guards the indexing.
    const qsizetype n = std::min(segments.size(), images.size());
    const QString size = QStringLiteral("%1x%2").arg(settings.width).arg(settings.height);
    QStringList arguments = {"-hide_banner", "-loglevel", "error", "-y"};
    for (qsizetype i = 0; i < n; ++i)
        arguments << "-i" << images[i];
    QStringList graph;
    qint64 produced = 0;
    for (qsizetype i = 0; i < n; ++i) {
        // A clip must cover its still and every transition it takes part in, because xfade plays
        // the end of one clip over the start of the next. With two stills of 60 frames, a 15-frame
        // transition between them and 10-frame fades at both ends, each clip is 60 + 15 + 10 = 85
        // frames long.
        qint64 length = segments[i].stillFrameCount;
        if (i > 0)
            length += segments[i - 1].transitionFrameCount;
        if (i + 1 < n)
            length += segments[i].transitionFrameCount;
        if (i == 0)
            length += timeline.introTransitionFrameCount;
        if (i + 1 == n)
            length += timeline.outroTransitionFrameCount;
        // Each image input delivers a single frame, which zoompan stretches to d output frames, so
        // the clip length is exact. The zoom grows by 0.0006 a frame and stops at 1.08 after about
        // 134 frames, while x and y keep it centred. Width is fixed and -2 picks an even height in
        // proportion; setsar=1 evens out the pixel shapes, as concat rejects inputs that differ in
        // them.
        graph << QStringLiteral("[%1:v]scale=%2:-2,zoompan=z='min(zoom+0.0006,1.08)':x='iw/2-(iw/"
                                "zoom/2)':y='ih/2-(ih/zoom/2)':d=%3:s=%4:fps=%5,setsar=1,format="
                                "yuv420p[c%1]")
                     .arg(i)
                     .arg(settings.width)
                     .arg(length)
                     .arg(size)
                     .arg(rate);
        // The first clip has nothing to join; it only starts the running length.
        if (i == 0) {
            produced = length;
            continue;
        }
        const qint64 overlap = segments[i - 1].transitionFrameCount;
        // Joining clip i writes the label x(i), so the next join reads x(i-1). Only the first join
        // reads a bare clip, c0.
        const QString from = i == 1 ? QStringLiteral("c0") : QStringLiteral("x%1").arg(i - 1);
        // The offset counts from the start of everything joined so far. With 85 frames produced
        // and an overlap of 15, the transition starts at frame 70, or 2.333333 s at 30 frames per
        // second. Without an overlap the clips are simply put end to end.
        if (overlap > 0)
            graph << QStringLiteral("[%1][c%2]xfade=transition=%3:duration=%4:offset=%5[x%2]")
                         .arg(from)
                         .arg(i)
                         .arg(xfadeName(segments[i - 1].transitionToNext), seconds(overlap, rate),
                              seconds(produced - overlap, rate));
        else
            graph << QStringLiteral("[%1][c%2]concat=n=2:v=1:a=0[x%2]").arg(from).arg(i);
        // Overlapping frames are shown once, so they count once: 85 + 85 - 15 = 155, which equals
        // 10 + 60 + 15 + 60 + 10 on the timeline.
        produced += length - overlap;
    }
    // A single still is never joined, so its clip label is also the end of the chain.
    const QString last = n == 1 ? QStringLiteral("c0") : QStringLiteral("x%1").arg(n - 1);
    // The fade out has to end on the last frame, so it starts its own length before the end: at
    // frame 145 of 155 in the example above.
    graph << QStringLiteral("[%1]fade=t=in:st=0:d=%2,fade=t=out:st=%3:d=%4[out]")
                 .arg(last, seconds(timeline.introTransitionFrameCount, rate),
                      seconds(produced - timeline.outroTransitionFrameCount, rate),
                      seconds(timeline.outroTransitionFrameCount, rate));
    // Built once and handed to both commands, so the slideshow and the floor differ only in what
    // is fed to the encoder.
    const QStringList encoding = BenchmarkVideoExport::ffmpegX264Options(
        settings.averageBitRate, settings.maxKeyFrameInterval,
        {"-pix_fmt", "yuv420p", "-r", QString::number(rate)});
    arguments << "-filter_complex" << graph.join(';') << "-map"
              << "[out]"
              << "-frames:v" << QString::number(produced) << encoding << out + "/peer.mp4";

    // -loop repeats the one still without end, so -frames:v is what makes this command stop. The
    // scale to the output size is the only filter left in it.
    QStringList floorArguments = {
        "-hide_banner", "-loglevel",
        "error",        "-y",
        "-loop",        "1",
        "-framerate",   QString::number(rate),
        "-i",           images.first(),
        "-vf",          QStringLiteral("scale=%1:%2").arg(settings.width).arg(settings.height),
        "-frames:v",    QString::number(produced)};
    floorArguments << encoding << out + "/floor.mp4";
    return {arguments, floorArguments, produced};
}

using BenchmarkSupport::processorSeconds;

struct Spread
{
    double median = 0;
    double low = 0;
    double high = 0;
};

// Takes a copy, so sorting leaves the caller's rounds in order. It needs at least one value. An
// even count averages the middle two: 1.0, 1.2, 1.4 and 1.8 give 1.3.
Spread spread(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values.front(), values.back()};
}

// A default-constructed value means failure: the negative seconds are what main tests for.
struct Timing
{
    double seconds = -1;
    double processor = 0; // seconds of processor time, over every core
};

// RUSAGE_CHILDREN adds up children that have ended and been waited for, so the second reading must
// come after waitForFinished, and the difference belongs to this run alone. The wall time includes
// starting the process. A failed start, a crash and a non-zero exit all return the failed Timing.
Timing runFfmpeg(const QString& ffmpeg, const QStringList& arguments)
{
    const double before = processorSeconds(RUSAGE_CHILDREN);
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    QElapsedTimer timer;
    timer.start();
    process.start(ffmpeg, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return {};
    return {double(timer.nsecsElapsed()) / 1e9, processorSeconds(RUSAGE_CHILDREN) - before};
}

// Parent and child processes both build their project here, so the peaks belong to the same
// project as the times.
BenchmarkScenarioProject fixtureFor(bool looked)
{
    return looked ? BenchmarkScenarioProject::lookedCollages()
                  : BenchmarkScenarioProject::make(PerformanceBenchmarkScenario::scenario(
                                                       PerformanceBenchmarkScenarioID::nominal12),
                                                   false);
}

// One export of the fixture in this process ("mp4" or "images" into `folder`); its peak goes to
// folder/peak.txt.
int exportInChild(const QString& kind, const QString& folder, bool looked)
{
    const BenchmarkScenarioProject fixture = fixtureFor(looked);
    const SlideRenderer renderer(std::make_shared<ManagedAssetImageResolver>(fixture.managedFiles));
    bool ok = false;
    if (kind == QStringLiteral("mp4")) {
        ok = BenchmarkVideoExport::run(renderer, nullptr, fixture.project,
                                       QDir(folder).filePath("child.mp4"), {})
                 .error.isEmpty();
    } else {
        const QString images = QDir(folder).filePath("child-images");
        QDir().mkpath(images);
        ok = ImageExporter(renderer).exportProject(fixture.project, images).hasValue();
    }
    // Written only after a successful export, when the peak covers all of it. Truncating matters
    // because both kinds of export use this same file, one after the other.
    QFile peak(QDir(folder).filePath("peak.txt"));
    if (!ok || !peak.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 2;
    peak.write(QByteArray::number(BenchmarkSupport::peakResidentBytesSinceExec()));
    return 0;
}

// The peak of one export in a child process, in bytes; -1 when it failed.
qint64 childPeak(const QString& kind, const QString& folder, bool looked)
{
    // A process's peak never goes down again, so measuring in the parent would report the highest
    // of everything it had already run. A fresh process per export keeps them apart.
    QStringList arguments = {QStringLiteral("--child-export"), kind, folder};
    if (looked)
        arguments << QStringLiteral("--looked-collages");
    // The exit code is checked before the file is read, since a failed second child would
    // otherwise leave the first one's peak to be read as its own.
    if (BenchmarkSupport::runToEnd(QCoreApplication::applicationFilePath(), arguments) != 0)
        return -1;
    QFile peak(QDir(folder).filePath("peak.txt"));
    return peak.open(QIODevice::ReadOnly) ? peak.readAll().toLongLong() : -1;
}

} // namespace

int main(int argc, char** argv)
{
    // Comes before the application object, because Qt reads its environment while that is
    // constructed.
    BenchmarkSupport::isolateEnvironment();
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("The nominal-12 MP4 export beside the ffmpeg tool making the same "
                       "slideshow from the exported slide images."));
    parser.addHelpOption();
    const QCommandLineOption ffmpegOption("ffmpeg", "The ffmpeg executable.", "path", "ffmpeg");
    const QCommandLineOption roundsOption("rounds", "Alternating rounds.", "n", "3");
    const QCommandLineOption lookedOption(
        "looked-collages", "Export 20 slides of looked collages of 12-megapixel phone photos.");
    const QCommandLineOption peaksOption(
        "peaks", "Then the peaks of the MP4 export and of the image series, each in its process.");
    const QCommandLineOption childOption("child-export", "One export in this process.", "kind");
    parser.addOptions({ffmpegOption, roundsOption, lookedOption, peaksOption, childOption});
    parser.process(app);
    const bool looked = parser.isSet(lookedOption);
    // Branches off before the parent's own fixture and slide images are made, so none of that work
    // raises the child's peak.
    if (parser.isSet(childOption))
        return exportInChild(parser.value(childOption), parser.positionalArguments().value(0),
                             looked);
    const QString ffmpeg = parser.value(ffmpegOption);
    // Text that is not a number converts to 0 and so runs one round; spread relies on there being
    // at least one.
    const int rounds = std::max(parser.value(roundsOption).toInt(), 1);

    const BenchmarkScenarioProject fixture = fixtureFor(looked);
    const Project& project = fixture.project;
    const SlideRenderer renderer(std::make_shared<ManagedAssetImageResolver>(fixture.managedFiles));
    QTemporaryDir folder;
    const QString images = folder.filePath("images");
    QDir().mkpath(images);
    // Done once and outside the timed rounds, so the ffmpeg slideshow's time does not include
    // rendering the slides.
    if (auto exported = ImageExporter(renderer).exportProject(project, images); !exported) {
        std::fprintf(stderr, "The slide images could not be exported: %s\n",
                     qPrintable(exported.error().description()));
        return 2;
    }
    QStringList stills;
    // Stills are matched to segments by position, so the exported file names must sort in slide
    // order.
    for (const QString& name : QDir(images).entryList(QDir::Files, QDir::Name))
        stills << QDir(images).filePath(name);
    const VideoTimeline timeline = VideoTimeline::build(project, project.video.frameRate);
    const VideoOutputSettings settings = VideoEncoderSettings::videoOutputSettings(
        project.resolution.width, project.resolution.height, timeline.frameRate,
        VideoEncoderSettings::compressionProfile(project.video.exportPreset));
    if (stills.size() != timeline.segments.size()) {
        std::fprintf(stderr, "%lld images for %lld stills\n", qlonglong(stills.size()),
                     qlonglong(timeline.segments.size()));
        return 2;
    }
    const Slideshow peer = slideshow(timeline, stills, settings, folder.path());
    std::fprintf(stderr, "peer: %s %s\n", qPrintable(ffmpeg), qPrintable(peer.arguments.join(' ')));

    std::vector<double> exportTimes, peerTimes, floorTimes, ratios, floorRatios;
    qint64 exportedFrames = 0;
    for (int round = 1; round <= rounds; ++round) {
        QElapsedTimer timer;
        // The export is measured with RUSAGE_SELF, as it runs in this process, while each ffmpeg
        // run is measured as a child.
        const double processorBefore = processorSeconds(RUSAGE_SELF);
        timer.start();
        const auto video = BenchmarkVideoExport::run(renderer, nullptr, project,
                                                     folder.filePath("export.mp4"), {});
        const double exportSeconds = double(timer.nsecsElapsed()) / 1e9;
        const double exportProcessor = processorSeconds(RUSAGE_SELF) - processorBefore;
        if (!video.error.isEmpty()) {
            std::fprintf(stderr, "The export failed: %s\n", qPrintable(video.error));
            return 2;
        }
        exportedFrames = video.frameCount;
        const Timing peerTiming = runFfmpeg(ffmpeg, peer.arguments);
        const Timing floorTiming = runFfmpeg(ffmpeg, peer.floorArguments);
        const double peerSeconds = peerTiming.seconds;
        const double floorSeconds = floorTiming.seconds;
        if (peerSeconds < 0 || floorSeconds < 0) {
            std::fprintf(stderr, "ffmpeg failed\n");
            return 2;
        }
        // Processor time shows how many cores each kept busy on a shared machine.
        std::printf("round %d: export %.2f s (cpu %.1f s), ffmpeg slideshow %.2f s (cpu %.1f s), "
                    "ffmpeg floor %.2f s (cpu %.1f s)\n",
                    round, exportSeconds, exportProcessor, peerSeconds, peerTiming.processor,
                    floorSeconds, floorTiming.processor);
        // Shows each round as it ends even when the output goes to a pipe or file.
        std::fflush(stdout);
        exportTimes.push_back(exportSeconds);
        peerTimes.push_back(peerSeconds);
        floorTimes.push_back(floorSeconds);
        // Each round's own ratio: the two ran next to each other under the same load.
        ratios.push_back(exportSeconds / peerSeconds);
        floorRatios.push_back(floorSeconds / peerSeconds);
    }
    std::printf("frames: export %lld, ffmpeg %lld\n", qlonglong(exportedFrames),
                qlonglong(peer.frames));
    // The ratio printed is the median of the rounds' ratios, not the ratio of the medians. Exports
    // of 8, 10 and 12 s against 10, 20 and 12 s give 0.8, 0.5 and 1.0, so 0.8 rather than 10 / 12.
    const Spread exportSpread = spread(exportTimes), peerSpread = spread(peerTimes),
                 floorSpread = spread(floorTimes), ratio = spread(ratios),
                 floorRatio = spread(floorRatios);
    std::printf("median (min-max): export %.2f s (%.2f-%.2f), ffmpeg slideshow %.2f s (%.2f-%.2f), "
                "floor %.2f s (%.2f-%.2f)\n",
                exportSpread.median, exportSpread.low, exportSpread.high, peerSpread.median,
                peerSpread.low, peerSpread.high, floorSpread.median, floorSpread.low,
                floorSpread.high);
    // The goal is only printed for comparison; missing it does not change the exit code.
    std::printf("export / ffmpeg slideshow %.3f (%.3f-%.3f, goal <= %.2f), floor / ffmpeg "
                "slideshow %.3f (%.3f-%.3f)\n",
                ratio.median, ratio.low, ratio.high, looked ? 1.0 : 0.85, floorRatio.median,
                floorRatio.low, floorRatio.high);
    // The two children run strictly in turn, as they share the folder and its peak.txt. Zero
    // counts as failure too, because an unreadable number converts to 0.
    if (parser.isSet(peaksOption)) {
        const qint64 mp4 = childPeak(QStringLiteral("mp4"), folder.path(), looked);
        const qint64 series = childPeak(QStringLiteral("images"), folder.path(), looked);
        if (mp4 <= 0 || series <= 0) {
            std::fprintf(stderr, "an export for the peaks failed\n");
            return 2;
        }
        std::printf("peak: MP4 export %.1f MiB, image series %.1f MiB, series / MP4 %.3f\n",
                    double(mp4) / 1048576.0, double(series) / 1048576.0,
                    double(series) / double(mp4));
    }
    return 0;
}
