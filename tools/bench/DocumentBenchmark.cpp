// Opening and saving a 30-slide project with 60 embedded 1080x1350 JPEG photos, beside the
// plain file I/O of the same bytes as the reference.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "model/AssetIdentity.h"
#include "model/ProjectEnvelope.h"
#include "model/ProjectPackageDocument.h"
#include "tools/bench/BenchmarkSupport.h"

namespace {

constexpr int kSlides = 30;
constexpr int kPhotos = 60;

QByteArray photoJpeg(int seed)
{
    QImage image(1080, 1350, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 1080, 1350);
    gradient.setColorAt(0, QColor::fromHsv(seed * 6 % 360, 200, 230));
    gradient.setColorAt(1, QColor::fromHsv(seed * 11 % 360, 120, 90));
    painter.fillRect(image.rect(), gradient);
    for (int i = 0; i < 40; ++i)
        painter.fillRect((i * 97 + seed * 13) % 1000, (i * 61 + seed * 7) % 1300, 80, 50,
                         QColor::fromHsv((i * 37 + seed) % 360, 180, 200));
    painter.end();
    return BenchmarkSupport::encodedImage(image, "JPEG");
}

struct Fixture
{
    QTemporaryDir folder;
    QString flatFile;
    QByteArray flatBytes;
};

const Fixture& fixture()
{
    static Fixture* made = [] {
        auto* f = new Fixture;
        ProjectEnvelope envelope = ProjectEnvelope::emptyProject(QStringLiteral("Benchmark"));
        Project& project = envelope.state.project;
        const Slide model = project.slides.first();
        project.slides.clear();
        for (int i = 0; i < kPhotos; ++i) {
            const QByteArray jpeg = photoJpeg(i);
            Asset asset = BenchmarkSupport::embeddedPhotoAsset(i, jpeg);
            asset.contentHash = AssetIdentity::sha256Hex(jpeg);
            project.assets.append(asset);
        }
        for (int i = 0; i < kSlides; ++i) {
            Slide slide = model;
            slide.id = QStringLiteral("slide-%1").arg(i + 1);
            slide.assetId = QStringLiteral("asset-%1").arg(2 * i);
            slide.background = SlideBackground::asset(QStringLiteral("asset-%1").arg(2 * i + 1));
            project.slides.append(slide);
        }
        f->flatBytes = QJsonDocument(encodeJson(envelope).toObject()).toJson();
        f->flatFile = f->folder.filePath(QStringLiteral("flat.json"));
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
    const QString package = f.folder.filePath(QStringLiteral("bench.brelvo"));
    for (auto _ : state) {
        auto opened = ProjectPackageDocument::read(f.flatFile);
        if (!opened.hasValue()) {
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
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        const qsizetype part = bytes.size() / kPhotos;
        for (int i = 0; i < kPhotos; ++i) {
            QFile out(folder + QStringLiteral("/%1.jpg").arg(i));
            out.open(QIODevice::WriteOnly);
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
