// Rendering a 1080x1350 slide (photo, six text blocks, four shapes, two media overlays) and a
// 12-slide carousel, each beside a plain fill and copy of the same pixels: the memory-bandwidth
// floor. Every render benchmark measures its floor in the same run and reports the ratio.
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>

#include "rendering/ImageLookRenderer.h"
#include "rendering/ManagedAssetImageResolver.h"
#include "rendering/SlideRenderer.h"

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1350;
constexpr int kCarouselSlides = 12;

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 90);
    return bytes;
}

QByteArray photoJpeg(int seed)
{
    QImage image(1600, 2000, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 1600, 2000);
    gradient.setColorAt(0, QColor::fromHsv(seed * 29 % 360, 200, 230));
    gradient.setColorAt(1, QColor::fromHsv(seed * 11 % 360, 120, 90));
    painter.fillRect(image.rect(), gradient);
    for (int i = 0; i < 60; ++i)
        painter.fillRect((i * 97 + seed * 13) % 1500, (i * 61 + seed * 7) % 1900, 90, 60,
                         QColor::fromHsv((i * 37 + seed) % 360, 180, 200));
    painter.end();
    return encoded(image, "JPEG");
}

QByteArray stickerPng(int seed)
{
    QImage image(400, 400, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor::fromHsv(seed * 53 % 360, 200, 240));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(40, 40, 320, 320));
    painter.end();
    return encoded(image, "PNG");
}

Asset managedAsset(const QString& id, const QString& path)
{
    Asset asset;
    asset.id = id;
    asset.source = AssetSource::managedFile(path);
    return asset;
}

Slide benchmarkSlide(int index, bool withLook)
{
    Slide slide;
    slide.id = QStringLiteral("slide-%1").arg(index);
    slide.layout = SlideLayout::singleImage;
    slide.assetId = QStringLiteral("photo-%1").arg(index);
    slide.background = SlideBackground::solid(QStringLiteral("#101820"));
    if (withLook) {
        slide.imageLook.filterPreset = QStringLiteral("x-pro-ii");
        slide.imageLook.filterIntensity = 80;
        slide.imageLook.vignette = 20;
        slide.imageLook.grainAmount = 25;
    }
    for (int i = 0; i < 6; ++i) {
        TextBlock block;
        block.id = QStringLiteral("text-%1").arg(i);
        block.text = i == 0 ? QStringLiteral("Six ideas for a calmer morning routine")
                            : QStringLiteral("Line %1 of supporting copy for this slide").arg(i);
        block.frame = UnitRect{0.08, 0.08 + 0.13 * i, 0.84, 0.1};
        block.style.fontSize = i == 0 ? 64 : 34;
        block.style.fontWeight = i == 0 ? 800 : 500;
        block.style.colorHex = QStringLiteral("#FFFFFF");
        slide.textBlocks.append(block);
    }
    const ShapeOverlayKind kinds[] = {ShapeOverlayKind::roundedRectangle, ShapeOverlayKind::circle,
                                      ShapeOverlayKind::star, ShapeOverlayKind::heart};
    for (int i = 0; i < 4; ++i) {
        ShapeOverlay shape;
        shape.id = QStringLiteral("shape-%1").arg(i);
        shape.kind = kinds[i];
        shape.frame = UnitRect{0.05 + 0.23 * i, 0.82, 0.18, 0.12};
        shape.fillColorHex = QStringLiteral("#FF5A36");
        shape.shadow = ShapeShadow{QStringLiteral("#000000"), 0.3, 0.01, 0.004, 0.006};
        slide.shapeOverlays.append(shape);
    }
    for (int i = 0; i < 2; ++i) {
        MediaOverlay overlay;
        overlay.id = QStringLiteral("media-%1").arg(i);
        overlay.assetId = QStringLiteral("sticker-%1").arg(i);
        overlay.kind = MediaOverlayKind::sticker;
        overlay.frame = UnitRect{0.6 + 0.18 * i, 0.62, 0.16, 0.13};
        slide.mediaOverlays.append(overlay);
    }
    slide.normalizeCanvasObjectOrder();
    return slide;
}

struct Fixture
{
    Project project;
    std::shared_ptr<ManagedAssetImageResolver> resolver;
};

Fixture makeFixture(int slides, bool withLook)
{
    Fixture fixture;
    ManagedFileMap files;
    for (int i = 0; i < slides; ++i) {
        const QString photo = QStringLiteral("Assets/photo-%1.jpg").arg(i);
        files.insert(photo, photoJpeg(i));
        fixture.project.assets.append(managedAsset(QStringLiteral("photo-%1").arg(i), photo));
        fixture.project.slides.append(benchmarkSlide(i, withLook));
    }
    for (int i = 0; i < 2; ++i) {
        const QString sticker = QStringLiteral("Assets/sticker-%1.png").arg(i);
        files.insert(sticker, stickerPng(i));
        fixture.project.assets.append(managedAsset(QStringLiteral("sticker-%1").arg(i), sticker));
    }
    fixture.resolver = std::make_shared<ManagedAssetImageResolver>(files);
    return fixture;
}

// Seconds per frame of filling one panel-sized image and copying it.
double floorSecondsPerFrame()
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    const int rounds = 40;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
        image.fill(QColor::fromRgb(i, 20, 30));
        QImage copy = image.copy();
        benchmark::DoNotOptimize(copy.constBits());
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
}

// The loop's own seconds per iteration beside the floor of as many frames, as counters.
void reportAgainstFloor(benchmark::State& state, double loopSeconds, int framesPerIteration)
{
    const double floor = floorSecondsPerFrame() * framesPerIteration;
    const double perIteration =
        loopSeconds / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["floor_ms"] = floor * 1e3;
    state.counters["x_floor"] = perIteration / floor;
}

void BM_FillAndCopyFloor(benchmark::State& state)
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    int round = 0;
    for (auto _ : state) {
        image.fill(QColor::fromRgb(++round % 256, 20, 30));
        QImage copy = image.copy();
        benchmark::DoNotOptimize(copy.constBits());
    }
}

void renderSlideBenchmark(benchmark::State& state, bool withLook, double sharpening)
{
    Fixture fixture = makeFixture(1, withLook);
    fixture.project.sharpening = sharpening;
    const SlideRenderer renderer(fixture.resolver);
    const Slide& slide = fixture.project.slides.first();
    const RenderOptions options = RenderOptions::forExport(kWidth, kHeight);
    if (!renderer.renderSlide(slide, fixture.project, options)) // warms the asset caches
        state.SkipWithError("render failed");
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        auto panels = renderer.renderSlide(slide, fixture.project, options);
        benchmark::DoNotOptimize(panels);
    }
    reportAgainstFloor(
        state, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1);
}

void BM_RenderSlide(benchmark::State& state)
{
    renderSlideBenchmark(state, false, 0.28);
}

void BM_RenderSlideNoSharpening(benchmark::State& state)
{
    renderSlideBenchmark(state, false, 0);
}

void BM_RenderSlideWithLook(benchmark::State& state)
{
    renderSlideBenchmark(state, true, 0.28);
}

// The project sharpening alone, over a rendered panel: the largest single stage of a slide.
void BM_ProjectSharpening(benchmark::State& state)
{
    Fixture fixture = makeFixture(1, false);
    fixture.project.sharpening = 0;
    const SlideRenderer renderer(fixture.resolver);
    const auto panels = renderer.renderSlide(fixture.project.slides.first(), fixture.project,
                                             RenderOptions::forExport(kWidth, kHeight));
    if (!panels || panels->isEmpty()) {
        state.SkipWithError("render failed");
        return;
    }
    const QImage panel = panels->first().image;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        QImage sharpened = ImageLookRenderer::imageByApplyingProjectSharpening(0.28, panel);
        benchmark::DoNotOptimize(sharpened.constBits());
    }
    reportAgainstFloor(
        state, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1);
}

void BM_RenderCarouselFrames(benchmark::State& state)
{
    Fixture fixture = makeFixture(kCarouselSlides, false);
    const SlideRenderer renderer(fixture.resolver);
    const RenderOptions options = RenderOptions::forExport(kWidth, kHeight);
    if (!renderer.renderCarouselFrames(fixture.project, options))
        state.SkipWithError("render failed");
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        auto frames = renderer.renderCarouselFrames(fixture.project, options);
        benchmark::DoNotOptimize(frames);
    }
    reportAgainstFloor(
        state, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
        kCarouselSlides);
}

BENCHMARK(BM_FillAndCopyFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderSlide)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderSlideNoSharpening)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderSlideWithLook)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ProjectSharpening)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderCarouselFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
