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
#include <QProcess>

#include <cstdio>
#include <memory>
#include <sys/resource.h>

#include "export/ImageExporter.h"
#include "export/PerformanceBenchmark.h"
#include "rendering/ManagedAssetImageResolver.h"
#include "rendering/SlideRenderer.h"
#include "tools/bench/BenchmarkScenarioProject.h"
#include "tools/bench/BenchmarkVideoExport.h"

namespace {

qint64 peakResidentBytes()
{
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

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

void progressLine(const QString& scenario, const QString& text)
{
    std::fprintf(stderr, "\r[%s] %-60s", qPrintable(scenario), qPrintable(text));
    std::fflush(stderr);
}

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
        auto snapshot = decodeJson<PerformanceBenchmarkSnapshot>(value);
        if (snapshot && snapshot->scenarioID == id)
            return *snapshot;
    }
    return std::nullopt;
}

int runScenario(PerformanceBenchmarkScenarioID id, const QString& outDir, bool quick,
                const QString& baselinePath, double allowedRegression)
{
    const PerformanceBenchmarkScenario scenario = PerformanceBenchmarkScenario::scenario(id);
    const QString name = rawValue(id);
    const QString folder = QDir(outDir).filePath(name);
    QDir(folder).removeRecursively();
    QDir().mkpath(folder + "/images");

    const BenchmarkScenarioProject fixture = BenchmarkScenarioProject::make(scenario, quick);
    const SlideRenderer renderer(std::make_shared<ManagedAssetImageResolver>(fixture.managedFiles));
    const Project& project = fixture.project;
    const RenderOptions options =
        RenderOptions::forExport(project.resolution.width, project.resolution.height);

    PerformanceBenchmarkSnapshot snapshot;
    snapshot.scenarioID = id;
    QElapsedTimer timer;
    timer.start();
    {
        auto frames = renderer.renderCarouselFrames(
            project, options, [&](const RenderedCarouselProgress& progress) {
                progressLine(name, QStringLiteral("rendering %1 of %2")
                                       .arg(progress.completedFrames)
                                       .arg(progress.totalFrames));
            });
        if (!frames) {
            std::fprintf(stderr, "\n[%s] render failed: %s\n", qPrintable(name),
                         qPrintable(frames.error().description()));
            return 2;
        }
    }
    snapshot.renderSeconds = double(timer.nsecsElapsed()) / 1e9;

    timer.restart();
    const auto images = ImageExporter(renderer).exportProject(
        project, folder + "/images", std::nullopt, std::nullopt,
        [&](const ImageExportProgress& progress) { progressLine(name, progress.message); });
    if (!images) {
        std::fprintf(stderr, "\n[%s] image export failed: %s\n", qPrintable(name),
                     qPrintable(images.error().description()));
        return 2;
    }
    const auto video =
        BenchmarkVideoExport::run(renderer, project, folder + "/carousel.mp4",
                                  [&](const QString& text) { progressLine(name, text); });
    if (!video.error.isEmpty()) {
        std::fprintf(stderr, "\n[%s] video export failed: %s\n", qPrintable(name),
                     qPrintable(video.error));
        return 2;
    }
    snapshot.exportSeconds = double(timer.nsecsElapsed()) / 1e9;
    snapshot.videoFrameCount = video.frameCount;
    snapshot.outputBytes = bytesBelow(folder);
    snapshot.peakFootprintBytes = peakResidentBytes();
    std::fprintf(stderr, "\n");

    QFile out(QDir(outDir).filePath(name + ".json"));
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(QJsonDocument(encodeJson(snapshot).toObject()).toJson(QJsonDocument::Indented)) <
            0) {
        std::fprintf(stderr, "[%s] the snapshot could not be written\n", qPrintable(name));
        return 2;
    }
    out.close();

    const PerformanceBenchmarkGate gate(allowedRegression);
    const auto baseline = baselinePath.isEmpty() ? std::nullopt : readBaseline(baselinePath, id);
    const auto findings = gate.evaluate(snapshot, scenario, baseline);
    std::printf("%s: render %.3f s, export %.3f s, %lld video frames, %lld bytes written, peak "
                "%lld MB\n",
                qPrintable(name), *snapshot.renderSeconds, *snapshot.exportSeconds,
                qlonglong(*snapshot.videoFrameCount), qlonglong(*snapshot.outputBytes),
                qlonglong(*snapshot.peakFootprintBytes / 1'000'000));
    for (const PerformanceBenchmarkGateFinding& finding : findings)
        std::printf("  %s %s: %s\n", qPrintable(rawValue(finding.severity)),
                    qPrintable(finding.metric), qPrintable(finding.message));
    std::fflush(stdout);
    return gate.passes(snapshot, scenario, baseline) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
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
    const QCommandLineOption childOption("child", "Run one scenario in this process.");
    parser.addOptions(
        {scenarioOption, outOption, baselineOption, ratioOption, quickOption, childOption});
    parser.process(app);

    QList<PerformanceBenchmarkScenarioID> ids;
    for (const QString& raw : parser.values(scenarioOption)) {
        const auto id = performanceBenchmarkScenarioIDFromRawValue(raw);
        if (!id) {
            std::fprintf(stderr, "Unknown scenario '%s'\n", qPrintable(raw));
            return 2;
        }
        ids.append(*id);
    }
    if (ids.isEmpty())
        ids = allPerformanceBenchmarkScenarioIDs();
    bool ratioOk = false;
    const double ratio = parser.value(ratioOption).toDouble(&ratioOk);
    if (!ratioOk) {
        std::fprintf(stderr, "The allowed regression must be a number\n");
        return 2;
    }
    const QString outDir = QDir(parser.value(outOption)).absolutePath();
    if (!QDir().mkpath(outDir)) {
        std::fprintf(stderr, "The folder '%s' could not be created\n", qPrintable(outDir));
        return 2;
    }

    if (parser.isSet(childOption))
        return runScenario(ids.first(), outDir, parser.isSet(quickOption),
                           parser.value(baselineOption), ratio);

    int status = 0;
    for (const PerformanceBenchmarkScenarioID id : ids) {
        QStringList arguments = {"--child",
                                 "--scenario",
                                 rawValue(id),
                                 "--out",
                                 outDir,
                                 "--allowed-regression",
                                 parser.value(ratioOption)};
        if (parser.isSet(quickOption))
            arguments.append("--quick");
        if (parser.isSet(baselineOption))
            arguments << "--baseline" << parser.value(baselineOption);
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), arguments);
        if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit) {
            std::fprintf(stderr, "[%s] the benchmark process failed\n", qPrintable(rawValue(id)));
            status = std::max(status, 2);
            continue;
        }
        status = std::max(status, child.exitCode());
    }
    return status;
}
