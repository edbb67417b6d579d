// Opening and saving a 30-slide project with 60 embedded 1080x1350 JPEG photos, beside the
// plain file I/O of the same bytes as the reference.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "model/ProjectEnvelope.h"
#include "model/ProjectPackageDocument.h"
#include "tools/bench/BenchmarkSupport.h"

namespace {

// Times a project's round trip through ProjectPackageDocument beside bare reads and writes of
// similar volume. Both benchmarks draw on one fixture, which builds the photo project once and
// stores it as flat JSON in a temporary folder. Each writes to its own path there, so the flat
// file stays as it was for every pass.
constexpr int kSlides = 30;
constexpr int kPhotos = 60;

struct Fixture
{
    QTemporaryDir folder;
    QString flatFile;
    QByteArray flatBytes;
};

const Fixture& fixture()
{
    // Both benchmarks ask for the fixture before their loop, so making the photos and encoding the
    // JSON is not timed.
    static Fixture* made = [] {
        auto* f = new Fixture;
        const ProjectEnvelope envelope =
            BenchmarkSupport::embeddedPhotoEnvelope(kSlides, kPhotos, [](int seed) {
                return BenchmarkSupport::blockPhotoJpeg(seed, true);
            });
        f->flatBytes = QJsonDocument(encodeJson(envelope).toObject()).toJson();
        f->flatFile = f->folder.filePath(QStringLiteral("flat.json"));
        // Closed when the lambda returns, so the whole file is written out before a benchmark
        // opens it.
        QFile file(f->flatFile);
        file.open(QIODevice::WriteOnly);
        file.write(f->flatBytes);
        return f;
    }();
    return *made;
}

// Open the flat file, save it as a package (embedded media become managed files), open the
// package again.
void BM_OpenAndSaveProject(benchmark::State& state)
{
    const Fixture& f = fixture();
    // The path is the same in each pass, so after the first one the save meets an existing
    // package.
    const QString package = f.folder.filePath(QStringLiteral("bench.brelvo"));
    for (auto _ : state) {
        auto opened = ProjectPackageDocument::read(f.flatFile);
        if (!opened.hasValue()) {
            // SkipWithError does not leave the loop by itself, hence the return after it.
            state.SkipWithError("cannot open the flat project");
            return;
        }
        if (!ProjectPackageDocument::writePackage(opened.value(), package).hasValue()) {
            state.SkipWithError("cannot save the package");
            return;
        }
        auto reopened = ProjectPackageDocument::read(package);
        benchmark::DoNotOptimize(reopened);
    }
    // Counts the flat file's size once per pass, although the package is written and read as well.
    state.SetBytesProcessed(state.iterations() * f.flatBytes.size());
}
BENCHMARK(BM_OpenAndSaveProject)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Reference: the file I/O alone: read the flat file, write the media out, read them back.
void BM_ReferenceFileIO(benchmark::State& state)
{
    const Fixture& f = fixture();
    const QString folder = f.folder.filePath(QStringLiteral("reference"));
    for (auto _ : state) {
        QFile in(f.flatFile);
        in.open(QIODevice::ReadOnly);
        const QByteArray bytes = in.readAll();
        // Clears the last pass's files so that each pass creates all of them anew.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        const qsizetype part = bytes.size() / kPhotos;
        for (int i = 0; i < kPhotos; ++i) {
            QFile out(folder + QStringLiteral("/%1.jpg").arg(i));
            out.open(QIODevice::WriteOnly);
            // Base64 spends four characters on three bytes, so three quarters of each share stands
            // for the decoded photo: a share of 1,000,000 gives a file of 750,000 bytes.
            out.write(bytes.mid(i * part, part * 3 / 4));
        }
        for (int i = 0; i < kPhotos; ++i) {
            QFile back(folder + QStringLiteral("/%1.jpg").arg(i));
            back.open(QIODevice::ReadOnly);
            benchmark::DoNotOptimize(back.readAll());
        }
    }
}
BENCHMARK(BM_ReferenceFileIO)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv)
{
    return BenchmarkSupport::run<QGuiApplication>(argc, argv);
}
