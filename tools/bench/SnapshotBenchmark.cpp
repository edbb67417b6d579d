// The support snapshot of a 30-slide project with 60 embedded photos, beside the validator run
// on the same envelope as the reference (the snapshot includes one such run).
#include <QDateTime>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include "BrelvoMac/SanitizedProjectSnapshot.h"
#include "model/AssetIdentity.h"
#include "model/ProjectEnvelope.h"
#include "model/ProjectValidator.h"
#include "tools/bench/BenchmarkSupport.h"

namespace {

constexpr int kSlides = 30;
constexpr int kPhotos = 60;

QByteArray photoJpeg(int seed)
{
    QImage image(1080, 1350, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor::fromHsv(seed * 6 % 360, 200, 230));
    for (int i = 0; i < 40; ++i)
        painter.fillRect((i * 97 + seed * 13) % 1000, (i * 61 + seed * 7) % 1300, 80, 50,
                         QColor::fromHsv((i * 37 + seed) % 360, 180, 200));
    painter.end();
    return BenchmarkSupport::encodedImage(image, "JPEG");
}

// Each slide has a photo, a photo background, three text blocks, two shapes and an icon.
const ProjectEnvelope& envelope()
{
    static const ProjectEnvelope made = [] {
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
            slide.title = QStringLiteral("Slide title number %1").arg(i + 1);
            slide.assetId = QStringLiteral("asset-%1").arg(2 * i);
            slide.background = SlideBackground::asset(QStringLiteral("asset-%1").arg(2 * i + 1));
            for (int t = 0; t < 3; ++t) {
                TextBlock text;
                text.id = QStringLiteral("text-%1").arg(t + 1);
                text.text =
                    QStringLiteral("A line of body copy with a few words, number %1").arg(t);
                slide.textBlocks.append(text);
            }
            for (int s = 0; s < 2; ++s) {
                ShapeOverlay shape;
                shape.id = QStringLiteral("shape-%1").arg(s + 1);
                slide.shapeOverlays.append(shape);
            }
            IconOverlay icon;
            icon.id = QStringLiteral("icon-1");
            slide.iconOverlays.append(icon);
            slide.normalizeCanvasObjectOrder();
            project.slides.append(slide);
        }
        return envelope;
    }();
    return made;
}

void BM_SanitizedSnapshot(benchmark::State& state)
{
    const ProjectEnvelope& e = envelope();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (auto _ : state) {
        const SanitizedProjectSnapshot snapshot = SanitizedProjectSnapshot::build(e, now);
        benchmark::DoNotOptimize(snapshot.slides.size());
    }
}
BENCHMARK(BM_SanitizedSnapshot)->Unit(benchmark::kMillisecond);

void BM_ReferenceValidate(benchmark::State& state)
{
    const ProjectEnvelope& e = envelope();
    const ProjectValidator validator;
    for (auto _ : state) {
        const auto result = validator.validate(e);
        benchmark::DoNotOptimize(result.hasValue());
    }
}
BENCHMARK(BM_ReferenceValidate)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The reference must measure a full, passing run.
    return BenchmarkSupport::run<QGuiApplication>(
        argc, argv, [] { return ProjectValidator().validate(envelope()).hasValue(); });
}
