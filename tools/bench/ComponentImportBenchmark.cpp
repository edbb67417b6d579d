// brelvo-component-import-bench: the peak memory of importing a large component package (10^5
// shapes, written compact as a tool would, under the 64 MB cap) through the component library's
// import with its background steps, beside the peak of only reading the package's bytes and
// beside the import as it was before it read the package once (kept here as the reference).
// A process's peak only grows, so each reading is one child process; each round runs the three
// children one after another.

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QThreadPool>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

#include "BrelvoMac/Components/ComponentImportPreflightDialog.h"
#include "BrelvoMac/Components/ComponentLibraryTransfer.h"
#include "model/CanvasComponentPackage.h"
#include "model/ComponentPackagePreflight.h"
#include "model/DocumentUndoCoordinator.h"
#include "model/ProjectDocumentEditor.h"
#include "model/UndoManager.h"
#include "tools/bench/BenchmarkSupport.h"

namespace {

constexpr int kComponents = 1000;
constexpr int kShapesEach = 100;

QList<CanvasComponent> largeLibrary()
{
    QList<CanvasComponent> components;
    components.reserve(kComponents);
    for (int c = 0; c < kComponents; ++c) {
        QList<CanvasComponentObject> objects;
        objects.reserve(kShapesEach);
        for (int s = 0; s < kShapesEach; ++s) {
            ShapeOverlay shape;
            shape.id = QStringLiteral("shape-%1").arg(s);
            shape.objectName = QStringLiteral("Shape %1 of card %2").arg(s).arg(c);
            shape.frame = UnitRect{0.0007 * c, 0.009 * s, 0.1, 0.05};
            shape.strokeColorHex = QStringLiteral("#1F2937");
            shape.strokeWidth = 0.002;
            shape.rotationDegrees = s % 7;
            shape.zIndex = s;
            objects.append(CanvasComponentObject(shape));
        }
        components.append(CanvasComponent{QStringLiteral("component-%1").arg(c),
                                          QStringLiteral("Card %1").arg(c), objects, std::nullopt});
    }
    return components;
}

// The package file, written once per parent process.
const QString& packagePath()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("large.brelvokit"));
        const auto encoded = CanvasComponentPackageCodec::encode(
            CanvasComponentPackage::make(largeLibrary()).value());
        QFile out(file);
        if (!encoded.hasValue() || !out.open(QIODevice::WriteOnly))
            return QString();
        out.write(QJsonDocument::fromJson(encoded.value()).toJson(QJsonDocument::Compact));
        return file;
    }();
    return path;
}

ComponentTransferDialogs dialogs(const QString& path)
{
    ComponentTransferDialogs d;
    d.alerts = WorkspaceAlertPresenter([](const WorkspaceAlert&) { return 0; }, {});
    d.chooseImportFile = [path]() -> std::optional<QString> { return path; };
    d.fontFamilies = [] { return QStringList(); };
    d.environment = [] {
        return ComponentDependencyEnvironment{
            {}, {IconOverlayProvider::lucide}, [](IconOverlayProvider, const QString&) {
                return true;
            }};
    };
    // On the thread pool, as the window's progress runner does, waited for.
    d.runInBackground = [](const QString&, std::function<void(std::stop_token)> work) {
        QThreadPool::globalInstance()->start([work = std::move(work)] { work({}); });
        QThreadPool::globalInstance()->waitForDone();
        return true;
    };
    return d;
}

// The import before it read the package once: the caller's bytes held throughout, a lenient
// read for the preflight and a second, validating decode for the import, each in the
// background, and the decoded package copied for the font mapping.
void referenceImport(const ProjectDocumentEditor& editor, const ComponentTransferDialogs& dialogs)
{
    using Preflight = Expected<ComponentPackagePreflight, CanvasComponentTransferError>;
    using Components = Expected<QList<CanvasComponent>, CanvasComponentTransferError>;
    const auto inBackground = [&](auto step) {
        auto result = std::make_shared<std::optional<decltype(step())>>();
        dialogs.runInBackground({}, [result, step](std::stop_token) { *result = step(); });
        return std::move(*result);
    };
    const auto bytes = CanvasComponentPackageCodec::readFileBytes(*dialogs.chooseImportFile());
    if (!bytes.hasValue())
        return;
    ProjectEnvelope envelope;
    envelope.state.project = editor.currentProject();
    const std::optional<Preflight> preflight =
        inBackground([bytes = bytes.value(), envelope, environment = dialogs.environment()] {
            return ComponentPackagePreflight::make(bytes, envelope, environment);
        });
    if (!preflight || !preflight->hasValue())
        return;
    const ComponentImportPreflightDecision decision =
        ComponentImportPreflightDialog::run(preflight->value(), dialogs);
    if (!decision.shouldImport)
        return;
    const QHash<QString, QString> mappings = decision.fontMappings;
    const std::optional<Components> components =
        inBackground([bytes = bytes.value(), mappings]() -> Components {
            auto decoded = CanvasComponentPackageCodec::decode(bytes);
            if (!decoded.hasValue())
                return Unexpected(decoded.error());
            return ComponentPackagePreflight::components(decoded.value(), mappings);
        });
    if (!components || !components->hasValue())
        return;
    (void)editor.importComponents(components->value(), CanvasComponentImportConflictPolicy::skip);
}

// One reading in this process: prints the peak resident bytes and the library's size after.
int runChild(const QString& mode, const QString& path)
{
    ProjectEnvelope envelope = ProjectEnvelope::emptyProject(QStringLiteral("Import"));
    DocumentUndoCoordinator coordinator;
    UndoManager undo;
    const ProjectDocumentEditor editor(
        ProjectDocumentBinding{[&] { return envelope; },
                               [&](ProjectEnvelope e) { envelope = std::move(e); },
                               [] { return ManagedFileMap(); }, [](ManagedFileMap) {}},
        coordinator, &undo);
    const ComponentTransferDialogs transfer = dialogs(path);
    if (mode == u"bytes") {
        const auto bytes = CanvasComponentPackageCodec::readFileBytes(path);
        if (!bytes.hasValue())
            return 1;
        std::printf("%lld %lld\n", qlonglong(BenchmarkSupport::peakResidentBytesSinceExec()),
                    qlonglong(bytes.value().size()));
        return 0;
    }
    if (mode == u"reference")
        referenceImport(editor, transfer);
    else
        ComponentLibraryTransfer::importComponents(editor, transfer);
    std::printf("%lld %lld\n", qlonglong(BenchmarkSupport::peakResidentBytesSinceExec()),
                qlonglong(envelope.state.project.componentLibrary.components.size()));
    return 0;
}

struct Reading
{
    double peakMB = 0;
    qint64 count = 0;
};

std::optional<Reading> readInChild(const QString& mode)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--child"), mode, packagePath()});
    if (!child.waitForFinished(600'000) || child.exitCode() != 0)
        return std::nullopt;
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() != 2)
        return std::nullopt;
    return Reading{fields.at(0).toDouble() / 1e6, fields.at(1).toLongLong()};
}

using BenchmarkSupport::median;
using BenchmarkSupport::range;

// Rounds of: the bytes alone, the import, the reference import; the medians and ranges of the
// peaks in MB, and the package's size.
void BM_ComponentPackageImportPeak(benchmark::State& state)
{
    const int rounds = int(state.range(0));
    QList<double> bytesPeaks;
    QList<double> importPeaks;
    QList<double> referencePeaks;
    qint64 packageBytes = 0;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            const auto bytes = readInChild(QStringLiteral("bytes"));
            const auto imported = readInChild(QStringLiteral("import"));
            const auto reference = readInChild(QStringLiteral("reference"));
            if (!bytes || !imported || !reference || imported->count != kComponents ||
                reference->count != kComponents) {
                state.SkipWithError("a child failed or imported another number of components");
                return;
            }
            packageBytes = bytes->count;
            bytesPeaks.append(bytes->peakMB);
            importPeaks.append(imported->peakMB);
            referencePeaks.append(reference->peakMB);
            std::fprintf(stderr,
                         "round %d: bytes alone %.0f MB, import %.0f MB, reference %.0f MB\n",
                         round + 1, bytes->peakMB, imported->peakMB, reference->peakMB);
        }
    }
    state.counters["package_mb"] = double(packageBytes) / 1e6;
    state.counters["bytes_alone_peak_mb"] = median(bytesPeaks);
    state.counters["import_peak_mb"] = median(importPeaks);
    state.counters["import_range_mb"] = range(importPeaks);
    state.counters["reference_peak_mb"] = median(referencePeaks);
    state.counters["reference_range_mb"] = range(referencePeaks);
}
BENCHMARK(BM_ComponentPackageImportPeak)->Arg(3)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && qstrcmp(argv[1], "--child") == 0) {
        BenchmarkSupport::isolateEnvironment();
        QApplication application(argc, argv);
        return runChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    return BenchmarkSupport::run<QApplication>(argc, argv, [] { return !packagePath().isEmpty(); });
}
