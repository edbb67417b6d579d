// brelvo-photo-import-bench: 20 phone photos (12 megapixels, JPEG with Exif, several MB each)
// imported into a project that already holds 60 such photos, beside the same 20 into a project
// that holds none. The two alternate round by round in one run, so that a change of load enters
// both; the cost of a photo must not grow with the photos held, so the ratio is what to read.
//
// BM_ImportEachThroughTheEditor imports the files one by one through the editor, every step of
// an import on the calling thread. BM_ImportAsOneEdit takes the application's road: each file
// read and hashed (on the import's worker thread in the application), then one edit brings all
// of them in on the window's thread; gui_ms is that edit's share of a photo.
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

#include "model/AssetIdentity.h"
#include "model/DocumentUndoCoordinator.h"
#include "model/ProjectDocumentEditor.h"
#include "model/UndoManager.h"
#include "tools/bench/BenchmarkSupport.h"
#include "tools/bench/LargePhotoFiles.h"

namespace {

constexpr int kHeld = 60;
constexpr int kImported = 20;
constexpr int kScenes = 4;
constexpr QSize kPhotoSize{4032, 3024};

struct Fixture
{
    QTemporaryDir folder{BenchmarkSupport::benchFolderTemplate(QStringLiteral("brelvo-import"))};
    QStringList imported;     // the paths of the photos to import
    ProjectEnvelope held;     // a project holding kHeld other photos, as imports left them
    ManagedFileMap heldFiles; // their bytes
    qint64 importedBytes = 0;
    bool ready = false;
};

// Shot i of a trip: one of a few scenes, each shot with its own Exif.
const Fixture& fixture()
{
    static const std::unique_ptr<Fixture> made = [] {
        auto f = std::make_unique<Fixture>();
        if (!f->folder.isValid())
            return f;
        QList<QByteArray> scenes;
        for (int scene = 0; scene < kScenes; ++scene)
            scenes.append(LargePhotoFiles::cameraJpeg(kPhotoSize, scene));
        // Held upright, as the Exif says: the intake must read the turned size.
        const std::optional<MediaPixelDimensions> upright = MediaIntakePolicy::pixelDimensions(
            LargePhotoFiles::withCameraExif(scenes.constFirst(), 0));
        if (!upright || upright->width != kPhotoSize.height() ||
            upright->height != kPhotoSize.width())
            return f;
        f->held = ProjectEnvelope::emptyProject(QStringLiteral("Trip"));
        for (int shot = 0; shot < kHeld + kImported; ++shot) {
            const QByteArray bytes = LargePhotoFiles::withCameraExif(scenes[shot % kScenes], shot);
            const QString name =
                QStringLiteral("IMG_%1.JPG").arg(shot + 1, 4, 10, QLatin1Char('0'));
            if (shot >= kHeld) {
                QFile file(f->folder.filePath(name));
                if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                    return f;
                f->imported.append(file.fileName());
                f->importedBytes += bytes.size();
                continue;
            }
            const QString hash = AssetIdentity::sha256Hex(bytes);
            const QString path = QStringLiteral("Assets/originals/") + name;
            f->heldFiles.insert(path, bytes);
            f->held.state.project.assets.append(Asset::make(
                QStringLiteral("asset-img-%1-").arg(shot + 1, 4, 10, QLatin1Char('0')) +
                    hash.left(12),
                AssetSource::managedFile(path), MediaType::image, name, upright->width,
                upright->height, std::nullopt, std::nullopt, std::nullopt, std::nullopt, hash));
        }
        f->ready = true;
        return f;
    }();
    return *made;
}

// One window's document, editor, coordinator and undo manager.
struct Document
{
    ProjectEnvelope envelope;
    ManagedFileMap files;
    DocumentUndoCoordinator coordinator;
    UndoManager undo;

    ProjectDocumentEditor editor()
    {
        return ProjectDocumentEditor(
            ProjectDocumentBinding{
                [this] { return envelope; }, [this](ProjectEnvelope e) { envelope = std::move(e); },
                [this] { return files; }, [this](ManagedFileMap m) { files = std::move(m); }},
            coordinator, &undo);
    }
};

std::unique_ptr<Document> documentHolding(bool photos)
{
    auto document = std::make_unique<Document>();
    document->envelope =
        photos ? fixture().held : ProjectEnvelope::emptyProject(QStringLiteral("Trip"));
    document->files = photos ? fixture().heldFiles : ManagedFileMap{};
    return document;
}

using BenchmarkSupport::high;
using BenchmarkSupport::low;
using BenchmarkSupport::median;

// Milliseconds per photo of one import of the 20 into a document; negative when one failed.
struct Timing
{
    double total = -1;
    double gui = -1;
};

// Rounds of both imports, the order turned every round; per-photo milliseconds each.
template <class Import> void alternate(benchmark::State& state, const Import& import)
{
    const Fixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("the photos could not be made");
        return;
    }
    const int rounds = int(state.range(0));
    QList<double> intoNone, intoHeld, ratios, guiNone, guiHeld;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            Timing none, held;
            for (const bool holding : {round % 2 == 0, round % 2 != 0}) {
                std::unique_ptr<Document> document = documentHolding(holding);
                const qsizetype before = document->envelope.state.project.assets.size();
                Timing timing = import(*document);
                if (document->envelope.state.project.assets.size() != before + kImported)
                    timing = {};
                (holding ? held : none) = timing;
            }
            if (none.total < 0 || held.total < 0) {
                state.SkipWithError("an import did not add every photo");
                return;
            }
            intoNone.append(none.total);
            intoHeld.append(held.total);
            ratios.append(held.total / none.total);
            guiNone.append(none.gui);
            guiHeld.append(held.gui);
            std::fprintf(stderr,
                         "round %d: into none %.1f ms a photo (window %.2f), into %d photos "
                         "%.1f ms (window %.2f), ratio %.3f\n",
                         round + 1, none.total, none.gui, kHeld, held.total, held.gui,
                         ratios.last());
        }
    }
    state.counters["photo_mb"] = double(f.importedBytes) / kImported / 1e6;
    state.counters["none_ms"] = median(intoNone);
    state.counters["none_min_ms"] = low(intoNone);
    state.counters["none_max_ms"] = high(intoNone);
    state.counters["held_ms"] = median(intoHeld);
    state.counters["held_min_ms"] = low(intoHeld);
    state.counters["held_max_ms"] = high(intoHeld);
    state.counters["gui_none_ms"] = median(guiNone);
    state.counters["gui_held_ms"] = median(guiHeld);
    state.counters["ratio"] = median(ratios);
    state.counters["ratio_min"] = low(ratios);
    state.counters["ratio_max"] = high(ratios);
}

void BM_ImportEachThroughTheEditor(benchmark::State& state)
{
    alternate(state, [](Document& document) {
        const ProjectDocumentEditor editor = document.editor();
        const auto start = BenchmarkSupport::Clock::now();
        for (const QString& path : fixture().imported) {
            if (!editor.importLocalImageAsset(path, std::nullopt, std::nullopt, std::nullopt))
                return Timing{};
        }
        // Every step runs on the window's thread here.
        const double each = BenchmarkSupport::secondsSince(start) * 1000 / kImported;
        return Timing{each, each};
    });
}
BENCHMARK(BM_ImportEachThroughTheEditor)->Arg(6)->Iterations(1)->Unit(benchmark::kSecond);

void BM_ImportAsOneEdit(benchmark::State& state)
{
    alternate(state, [](Document& document) {
        const ProjectDocumentEditor editor = document.editor();
        const auto start = BenchmarkSupport::Clock::now();
        QList<LoadedLocalImage> images;
        for (const QString& path : fixture().imported) {
            std::optional<LoadedLocalImage> image =
                AssetImport::loadLocalImage(path, std::nullopt, std::nullopt, std::nullopt);
            if (!image)
                return Timing{};
            images.append(*std::move(image));
        }
        const auto edit = BenchmarkSupport::Clock::now();
        for (const std::optional<QString>& id : editor.importLocalImages(images)) {
            if (!id)
                return Timing{};
        }
        return Timing{BenchmarkSupport::secondsSince(start) * 1000 / kImported,
                      BenchmarkSupport::secondsSince(edit) * 1000 / kImported};
    });
}
BENCHMARK(BM_ImportAsOneEdit)->Arg(6)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    return BenchmarkSupport::run<QCoreApplication>(argc, argv, [] { return fixture().ready; });
}
