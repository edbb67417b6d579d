// The support snapshot of a 30-slide project with 60 embedded photos, beside the validator run
// on the same envelope as the reference (the snapshot includes one such run).
#include <QDateTime>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include "BrelvoMac/SanitizedProjectSnapshot.h"
#include "model/ProjectEnvelope.h"
#include "model/ProjectValidator.h"
#include "tools/bench/BenchmarkSupport.h"

namespace {

constexpr int kSlides = 30;
constexpr int kPhotos = 60;

// Each slide has a photo, a photo background, three text blocks, two shapes and an icon.
const ProjectEnvelope& envelope()
{
    static const ProjectEnvelope made = BenchmarkSupport::embeddedPhotoEnvelope(
        kSlides, kPhotos, [](int seed) { return BenchmarkSupport::blockPhotoJpeg(seed, false); },
        [](Slide& slide, int i) {
            slide.title = QStringLiteral("Slide title number %1").arg(i + 1);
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
        });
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
