// brelvo-bench: runs the export benchmark scenarios, each in its own process (a process's peak
// resident memory never falls), writes one snapshot per scenario and judges it with the gate.
#include <QCommandLineParser>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include "export/ImageExporter.h"
#include "export/PerformanceBenchmark.h"
#include "rendering/AnimatedAssetFrameResolver.h"
#include "rendering/CollagePresetRegistry.h"
#include "rendering/DefaultAssetImageResolver.h"
#include "rendering/ManagedAssetImageResolver.h"
#include "rendering/RenderBitmap.h"
#include "rendering/SlideRenderer.h"
#include "tools/bench/BenchmarkScenarioProject.h"
#include "tools/bench/BenchmarkSupport.h"
#include "tools/bench/BenchmarkVideoExport.h"

namespace {

using BenchmarkSupport::peakResidentBytes;

// Adds up the sizes of the files in the folder and all its subfolders; an empty or missing folder
// gives 0.
qint64 bytesBelow(const QString& folder)
{
    qint64 total = 0;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

// Rewrites one terminal line: the carriage return goes back to its start, and the padding to 60
// columns covers what a longer text left behind. No line break is written, so a message that
// follows has to begin with one. It goes to stderr to keep stdout for the results.
void progressLine(const QString& scenario, const QString& text)
{
    std::fprintf(stderr, "\r[%s] %-60s", qPrintable(scenario), qPrintable(text));
    std::fflush(stderr);
}

// Gives nothing when the file cannot be opened or holds no snapshot of this scenario, and the
// caller then judges without a baseline.
std::optional<PerformanceBenchmarkSnapshot> readBaseline(const QString& path,
                                                         PerformanceBenchmarkScenarioID id)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    // One snapshot, or a list of them; the one of this scenario is used.
    const QJsonArray list = document.isArray() ? document.array() : QJsonArray{document.object()};
    for (const QJsonValue& value : list) {
        // An entry that cannot be decoded is passed over, so it does not hide a good one later in
        // the list. The first match wins.
        auto snapshot = decodeJson<PerformanceBenchmarkSnapshot>(value);
        if (snapshot && snapshot->scenarioID == id)
            return *snapshot;
    }
    return std::nullopt;
}

// What a child process needs to know beyond its scenario and output folder. main fills all six
// fields by position, so their order here must match the list it passes.
struct RunOptions
{
    bool quick = false;
    bool shortSlides = false;
    int scale = 1;
    std::optional<qint64> peakLimitBytes; // instead of the scenario's
    QString baselinePath;
    double allowedRegression = 0.1;
};

// Runs both exports of one scenario, saves the measurements and returns the exit status: 0 when
// the gate passes, 1 when it does not, 2 when an export or the writing of the snapshot failed. It
// belongs in a process of its own, since memory used by an earlier scenario would count in this
// one's peak.
int runScenario(PerformanceBenchmarkScenarioID id, const QString& outDir, const RunOptions& run)
{
    PerformanceBenchmarkScenario scenario = PerformanceBenchmarkScenario::scenario(id);
    // Both sides are multiplied, so the pixels grow with the square: a scale of 3 gives nine times
    // as many.
    scenario.width *= run.scale;
    scenario.height *= run.scale;
    if (run.peakLimitBytes)
        scenario.peakFootprintLimitBytes = run.peakLimitBytes;
#ifdef BRELVO_SANITIZED_BUILD
    // A sanitizer's shadow memory and the freed blocks it holds back count in the peak, which
    // then says nothing of the export's own: the peak is printed, not judged.
    scenario.peakFootprintLimitBytes.reset();
#endif
    const QString name = rawValue(id);
    const QString folder = QDir(outDir).filePath(name);
    // Files left by an earlier run would be counted in the output bytes below.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder + "/images");

    const BenchmarkScenarioProject fixture =
        BenchmarkScenarioProject::make(scenario, run.quick, run.shortSlides);
    // The renderer and the frame resolver the application's export commands make.
    const SlideRenderer renderer(std::make_shared<ManagedAssetImageResolver>(fixture.managedFiles),
                                 CollagePresetRegistry::shared());
    const auto frames = std::make_shared<AnimatedAssetFrameResolver>(
        fixture.managedFiles, std::make_shared<DefaultAssetImageResolver>());
    const Project& project = fixture.project;

    // The two exports a user runs: the image series (its time is the render time) and the MP4.
    PerformanceBenchmarkSnapshot snapshot;
    snapshot.scenarioID = id;
    QElapsedTimer timer;
    // Started only now, so making the project and the renderer is not part of the measured time.
    timer.start();
    const auto images = ImageExporter(renderer).exportProject(
        project, folder + "/images", std::nullopt, std::nullopt,
        [&](const ImageExportProgress& progress) { progressLine(name, progress.message); });
    if (!images) {
        // The line break first leaves the progress line, which has none of its own.
        std::fprintf(stderr, "\n[%s] image export failed: %s\n", qPrintable(name),
                     qPrintable(images.error().description()));
        return 2;
    }
    snapshot.renderSeconds = double(timer.nsecsElapsed()) / 1e9;
    // Which of the two sets the peak: the MP4's own shows when it rises past this.
    const qint64 imagePeak = peakResidentBytes();

    // Starts again from zero, so the MP4 time does not include the image series.
    timer.restart();
    const auto video =
        BenchmarkVideoExport::run(renderer, frames, project, folder + "/carousel.mp4",
                                  [&](const QString& text) { progressLine(name, text); });
    if (!video.error.isEmpty()) {
        std::fprintf(stderr, "\n[%s] video export failed: %s\n", qPrintable(name),
                     qPrintable(video.error));
        return 2;
    }
    snapshot.exportSeconds = double(timer.nsecsElapsed()) / 1e9;
    snapshot.videoFrameCount = video.frameCount;
    // The folder holds the images and the MP4, so this is the size of both together. The snapshot
    // file lies beside the folder and is not counted.
    snapshot.outputBytes = bytesBelow(folder);
    // The peak of the whole process, so it is at least as high as the one read after the image
    // series. The two being equal means the MP4 did not need more.
    snapshot.peakFootprintBytes = peakResidentBytes();
    std::fprintf(stderr, "\n");

    // Written before the gate judges, so a run that fails the gate still leaves its numbers
    // behind.
    QFile out(QDir(outDir).filePath(name + ".json"));
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(QJsonDocument(encodeJson(snapshot).toObject()).toJson(QJsonDocument::Indented)) <
            0) {
        std::fprintf(stderr, "[%s] the snapshot could not be written\n", qPrintable(name));
        return 2;
    }
    out.close();

    // The verdict comes from the gate, with the scenario as changed above: scaled, and perhaps
    // with another peak limit or none.
    const PerformanceBenchmarkGate gate(run.allowedRegression);
    const auto baseline =
        run.baselinePath.isEmpty() ? std::nullopt : readBaseline(run.baselinePath, id);
    const auto findings = gate.evaluate(snapshot, scenario, baseline);
    // The optional fields can be read directly because every path that leaves one unset has
    // returned by now. Megabytes are 10^6 bytes and the division drops the remainder, so 1'999'999
    // bytes print as 1 MB.
    std::printf("%s: image series %.3f s, MP4 %.3f s, %lld video frames, %lld bytes written, peak "
                "%lld MB (%lld MB after the image series)\n",
                qPrintable(name), *snapshot.renderSeconds, *snapshot.exportSeconds,
                qlonglong(*snapshot.videoFrameCount), qlonglong(*snapshot.outputBytes),
                qlonglong(*snapshot.peakFootprintBytes / 1'000'000),
                qlonglong(imagePeak / 1'000'000));
    // Printed whatever the verdict is, each with its severity.
    for (const PerformanceBenchmarkGateFinding& finding : findings)
        std::printf("  %s %s: %s\n", qPrintable(rawValue(finding.severity)),
                    qPrintable(finding.metric), qPrintable(finding.message));
    std::fflush(stdout);
    return gate.passes(snapshot, scenario, baseline) ? 0 : 1;
}

// How a child ended, when that was not a gate verdict (0 passed, 1 failed).
QString abnormalEnd(int status)
{
    // A negative value is not a wait status but the sign that no child ran, so it must be sorted
    // out before the macros below take it apart.
    if (status < 0)
        return QStringLiteral("could not be started");
    if (WIFSIGNALED(status)) {
        // Only meaningful after WIFSIGNALED. An aborted child on Linux gives signal 6 here.
        const int signal = WTERMSIG(status);
        return QStringLiteral("ended on signal %1 (%2)%3")
            .arg(signal)
            .arg(QString::fromLocal8Bit(::strsignal(signal)))
            .arg(WCOREDUMP(status) ? QStringLiteral(", core dumped") : QString());
    }
    // 0 and 1 are the gate's verdicts and fall through to the empty text. A 2 from runScenario is
    // reported here, after the child has printed its own reason.
    if (WIFEXITED(status) && WEXITSTATUS(status) > 1)
        return QStringLiteral("ended with exit status %1").arg(WEXITSTATUS(status));
    return {};
}

} // namespace

// Plays two parts. Started by a user, it checks the options and starts itself once for each
// scenario with --child; started with --child, it runs that one scenario and returns its verdict.
// Both parts parse the same options, so one that affects a run must also be added to the arguments
// passed on below.
int main(int argc, char** argv)
{
    RenderBitmap::shareHeapArenas(); // as the application does
    // Has to come before QGuiApplication, which reads environment variables while it is being
    // constructed.
    BenchmarkSupport::isolateEnvironment();
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Export benchmark: renders and exports each scenario in its own process "
                       "and judges the snapshot with the performance gate."));
    parser.addHelpOption();
    const QCommandLineOption scenarioOption(
        "scenario", "A scenario to run (nominal-12, high-realistic-20, stress-30); all by default.",
        "id");
    const QCommandLineOption outOption("out", "Folder for outputs and snapshots.", "dir",
                                       "bench-out");
    const QCommandLineOption baselineOption("baseline", "Snapshot(s) to compare against.", "file");
    const QCommandLineOption ratioOption("allowed-regression", "Allowed regression ratio.", "ratio",
                                         "0.1");
    const QCommandLineOption quickOption("quick", "A few small slides: checks the harness runs.");
    const QCommandLineOption scaleOption(
        "scale", "Export at this many times the scenario's width and height (large outputs).",
        "factor", "1");
    const QCommandLineOption shortSlidesOption(
        "short-slides", "Each slide shown for the shortest time a slide can last: the same "
                        "pictures in fewer video frames.");
    const QCommandLineOption peakLimitOption(
        "peak-limit-mb",
        "Judge the peak against this limit (10^6 bytes) instead of the scenario's.", "megabytes");
    const QCommandLineOption childOption("child", "Run one scenario in this process.");
    // Makes each child abort at once, so a test sees how the harness reports a crash.
    QCommandLineOption abortOption("abort-child-for-test");
    abortOption.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions({scenarioOption, outOption, baselineOption, ratioOption, quickOption,
                       scaleOption, shortSlidesOption, peakLimitOption, childOption, abortOption});
    // Ends the process itself for --help or an unknown option, so nothing below has to handle
    // those.
    parser.process(app);

    QList<PerformanceBenchmarkScenarioID> ids;
    // The option may be given several times, and the scenarios run in that order. One unknown name
    // stops everything before any work is done.
    for (const QString& raw : parser.values(scenarioOption)) {
        const auto id = performanceBenchmarkScenarioIDFromRawValue(raw);
        if (!id) {
            std::fprintf(stderr, "Unknown scenario '%s'\n", qPrintable(raw));
            return 2;
        }
        ids.append(*id);
    }
    // No name given means all of them.
    if (ids.isEmpty())
        ids = allPerformanceBenchmarkScenarioIDs();
    bool ratioOk = false;
    const double ratio = parser.value(ratioOption).toDouble(&ratioOk);
    if (!ratioOk) {
        std::fprintf(stderr, "The allowed regression must be a number\n");
        return 2;
    }
    bool scaleOk = false;
    const int scale = parser.value(scaleOption).toInt(&scaleOk);
    if (!scaleOk || scale < 1 || scale > 4) {
        std::fprintf(stderr, "The scale must be a whole number from 1 to 4\n");
        return 2;
    }
    // Stays empty without the option, and the scenario then keeps its own limit.
    std::optional<qint64> peakLimit;
    if (parser.isSet(peakLimitOption)) {
        bool limitOk = false;
        const qint64 megabytes = parser.value(peakLimitOption).toLongLong(&limitOk);
        // The upper bound also keeps the product below within range: 1'000'000 megabytes are 10^12
        // bytes, far less than a qint64 can hold.
        if (!limitOk || megabytes < 1 || megabytes > 1'000'000) {
            std::fprintf(stderr, "The peak limit must be a whole number of megabytes\n");
            return 2;
        }
        peakLimit = megabytes * 1'000'000;
    }
    // Made absolute once, so the parent and its children mean the same folder.
    const QString outDir = QDir(parser.value(outOption)).absolutePath();
    if (!QDir().mkpath(outDir)) {
        std::fprintf(stderr, "The folder '%s' could not be created\n", qPrintable(outDir));
        return 2;
    }

    // Needs both options: the parent only passes the abort on, and the child acts on it before any
    // scenario starts.
    if (parser.isSet(childOption) && parser.isSet(abortOption)) {
        // A core size limit of zero, so the intended abort leaves no core file.
        const rlimit noCore = {0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        std::abort();
    }
    // A child runs one scenario only, the first in its list; the parent passes exactly one.
    if (parser.isSet(childOption))
        return runScenario(ids.first(), outDir,
                           {parser.isSet(quickOption), parser.isSet(shortSlidesOption), scale,
                            peakLimit, parser.value(baselineOption), ratio});

    // Keeps the worst outcome, which works because a higher status is a worse one: children ending
    // with 0, 1 and 0 give 1.
    int status = 0;
    for (const PerformanceBenchmarkScenarioID id : ids) {
        // The ratio is passed on as the text the user typed, so the child parses the same value
        // without a loss from printing the number again.
        QStringList arguments = {"--child",
                                 "--scenario",
                                 rawValue(id),
                                 "--out",
                                 outDir,
                                 "--allowed-regression",
                                 parser.value(ratioOption)};
        if (parser.isSet(quickOption))
            arguments.append("--quick");
        if (parser.isSet(shortSlidesOption))
            arguments.append("--short-slides");
        if (parser.isSet(peakLimitOption))
            arguments << "--peak-limit-mb" << parser.value(peakLimitOption);
        arguments << "--scale" << QString::number(scale);
        if (parser.isSet(baselineOption))
            arguments << "--baseline" << parser.value(baselineOption);
        if (parser.isSet(abortOption))
            arguments.append("--abort-child-for-test");
        // The harness again, for this scenario alone, with the same standard streams.
        const int childStatus =
            BenchmarkSupport::runToEnd(QCoreApplication::applicationFilePath(), arguments);
        if (const QString end = abnormalEnd(childStatus); !end.isEmpty()) {
            std::fprintf(stderr, "[%s] the benchmark process %s\n", qPrintable(rawValue(id)),
                         qPrintable(end));
            // A child that ended without a verdict counts as 2, and the remaining scenarios still
            // run.
            status = std::max(status, 2);
            continue;
        }
        // An ending without a verdict has been handled above, so what is left to read here is the
        // gate's 0 or 1.
        status = std::max(status, WEXITSTATUS(childStatus));
    }
    return status;
}
