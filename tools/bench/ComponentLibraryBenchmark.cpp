// Component thumbnails: the cache key of a component that references a 20 MB managed image
// beside rendering that thumbnail, and scrolling 200 global components with cached thumbnails
// beside the same page drawn with placeholders.
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QScrollBar>
#include <QThread>

#include <benchmark/benchmark.h>

#include "BrelvoMac/Components/GlobalComponentsControlSurface.h"
#include "canvas/ComponentThumbnailImageCache.h"
#include "canvas/PreviewTaskScheduler.h"
#include "model/ComponentThumbnailLayout.h"
#include "model/ProjectEnvelope.h"
#include "tools/bench/BenchmarkSupport.h"

namespace {

// Measures how cheaply a component thumbnail can be looked up compared with rendering it, and how
// fast a long component list scrolls and opens. The key, fingerprint and render benchmarks work on
// one photo component, and all but the fingerprint one also take a project and file map that lead
// to the same large image, so their times can be set side by side. The list benchmarks share 200
// generated components and a real scroll area; flags choose whether thumbnails are cached first
// and which form of the list is built. Setup stays ahead of the timed loop except when opening is
// itself the thing measured.
const QString kPath = QStringLiteral("Assets/photo.png");

// Noise compresses badly, so a 2600 x 2600 PNG holds about 20 MB.
const QByteArray& largeImageBytes()
{
    // Built on the first call and reused afterwards, so the slow encoding happens once for all
    // benchmarks. The fixed seed gives the same pixels in every run.
    static const QByteArray bytes = [] {
        QImage image(2600, 2600, QImage::Format_RGB32);
        QRandomGenerator random(7);
        for (int y = 0; y < image.height(); ++y) {
            // An RGB32 pixel takes four bytes, so a scan line can be filled as 32-bit words.
            auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = random.generate();
        }
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        // Quality 0 asks Qt for the smallest PNG, but random colours do not shrink: 2600 * 2600 *
        // 3 is 20,280,000 bytes.
        image.save(&buffer, "PNG", 0);
        return data;
    }();
    return bytes;
}

Project projectWithPhoto()
{
    Project project = ProjectEnvelope::emptyProject("Bench").state.project;
    // The photo is reached in two steps: the shape's fillAssetId names this asset's id, and the
    // asset's path is the key in the benchmarks' file map. Change one of them alone and the link
    // to the image is lost.
    project.assets = {Asset::make("asset-1", AssetSource::managedFile(kPath), MediaType::image,
                                  QString("photo.png"), 2600, 2600)};
    return project;
}

// The headline is the only part that varies, which lets a caller make two versions with equal ids
// but different content.
CanvasComponent photoComponent(const QString& headline = QStringLiteral("Headline"))
{
    ShapeOverlay shape;
    shape.id = "shape-1";
    shape.frame = UnitRect{0.1, 0.1, 0.8, 0.6};
    shape.fillMode = ShapeOverlayFillMode::image;
    shape.fillAssetId = "asset-1";
    TextBlock text;
    text.id = "text-1";
    text.text = headline;
    text.frame = UnitRect{0.1, 0.72, 0.8, 0.1};
    return CanvasComponent{"c",
                           "Photo Card",
                           {CanvasComponentObject(shape), CanvasComponentObject(text)},
                           std::nullopt};
}

void BM_ThumbnailKeyWith20MBImage(benchmark::State& state)
{
    const Project project = projectWithPhoto();
    const ManagedFileMap files{{kPath, largeImageBytes()}};
    const CanvasComponent component = photoComponent();
    // The same component object is passed each time, so whatever the cache remembers between calls
    // lowers this figure.
    for (auto _ : state)
        benchmark::DoNotOptimize(ComponentThumbnailImageCache::cacheKey(
            component, project, ComponentThumbnailLayout::kRenderSize, files));
    // Dividing by 1 << 20 gives mebibytes, so about 20.3 million bytes shows as roughly 19.3.
    state.counters["fileMB"] = double(largeImageBytes().size()) / (1 << 20);
}
BENCHMARK(BM_ThumbnailKeyWith20MBImage)->Unit(benchmark::kMicrosecond);

// Takes neither project nor files, so it shows the share of the key's cost that comes from the
// component's objects alone.
void BM_ThumbnailObjectsFingerprint(benchmark::State& state)
{
    const CanvasComponent component = photoComponent();
    for (auto _ : state)
        benchmark::DoNotOptimize(ComponentThumbnailImageCache::objectsFingerprint(component));
}
BENCHMARK(BM_ThumbnailObjectsFingerprint)->Unit(benchmark::kMicrosecond);

// Two versions of one component in turn, so no fingerprint is remembered: the cost after an
// edit.
void BM_ThumbnailKeyWith20MBImageAfterEdit(benchmark::State& state)
{
    const Project project = projectWithPhoto();
    const ManagedFileMap files{{kPath, largeImageBytes()}};
    const CanvasComponent versions[] = {photoComponent(), photoComponent("Edited")};
    int turn = 0;
    // The index runs 0, 1, 0, 1, so each call sees a different headline from the call before it.
    for (auto _ : state)
        benchmark::DoNotOptimize(ComponentThumbnailImageCache::cacheKey(
            versions[turn++ % 2], project, ComponentThumbnailLayout::kRenderSize, files));
}
BENCHMARK(BM_ThumbnailKeyWith20MBImageAfterEdit)->Unit(benchmark::kMicrosecond);

// The reference: the render the key saves.
void BM_ThumbnailRenderWith20MBImage(benchmark::State& state)
{
    const Project project = projectWithPhoto();
    const ManagedFileMap files{{kPath, largeImageBytes()}};
    const CanvasComponent component = photoComponent();
    // The slide is laid out once before the loop, which keeps layout time out of the render
    // figure.
    const Slide slide = ComponentThumbnailLayout::slide(
        component, ComponentThumbnailLayout::sourceCanvasSize(project),
        ComponentThumbnailLayout::kRenderSize);
    for (auto _ : state)
        benchmark::DoNotOptimize(ComponentThumbnailImageCache::renderImage(
            project, slide, ComponentThumbnailLayout::kRenderSize, files));
}
BENCHMARK(BM_ThumbnailRenderWith20MBImage)->Unit(benchmark::kMicrosecond);

QList<CanvasComponent> globalComponents(bool withObjects)
{
    QList<CanvasComponent> components;
    for (int i = 0; i < 200; ++i) {
        ShapeOverlay shape;
        // The object ids repeat in all 200 components; only the component ids, global-component-1
        // to global-component-200, tell them apart.
        shape.id = "shape-1";
        // The left edge cycles through seven positions from 0.1 to 0.4, so neighbouring thumbnails
        // differ while the shape stays inside the unit square.
        shape.frame = UnitRect{0.1 + (i % 7) * 0.05, 0.2, 0.4, 0.3};
        TextBlock text;
        text.id = "text-1";
        text.text = QString("Item %1").arg(i);
        text.frame = UnitRect{0.1, 0.6, 0.7, 0.1};
        CanvasComponent component{QString("global-component-%1").arg(i + 1),
                                  QString("Component %1").arg(i + 1),
                                  {},
                                  std::nullopt};
        // Without this step the component keeps an empty object list, which is what the
        // placeholder and list-opening runs use.
        if (withObjects)
            component.objects = {CanvasComponentObject(shape), CanvasComponentObject(text)};
        components.append(component);
    }
    return components;
}

void scrollPage(benchmark::State& state, bool withThumbnails)
{
    const Project project = ProjectEnvelope::emptyProject("Bench").state.project;
    const QList<CanvasComponent> components = globalComponents(withThumbnails);
    QScrollArea scroll;
    scroll.setWidgetResizable(true);
    // The scroll area takes ownership in setWidget, so the surface is not deleted by hand while it
    // is installed.
    auto* surface = new GlobalComponentsControlSurface(false, {});
    scroll.setWidget(surface);
    scroll.resize(900, 700);
    surface->refresh(project, components, {});
    scroll.show();
    if (withThumbnails) {
        // Fill the cache, then rebuild so every row starts from a hit.
        for (const CanvasComponent& component : components) {
            const QSizeF size = ComponentThumbnailLayout::kRenderSize;
            const auto image = ComponentThumbnailImageCache::renderImage(
                project,
                ComponentThumbnailLayout::slide(
                    component, ComponentThumbnailLayout::sourceCanvasSize(project), size),
                size, {});
            // The key must be built from the same component, project, size and files as the
            // render, or a row would look under another key. The last argument is the image's
            // pixel count, widened to 64 bits before the multiplication.
            ComponentThumbnailImageCache::shared().store(
                *image, ComponentThumbnailImageCache::cacheKey(component, project, size, {}),
                qint64(image->width()) * image->height());
        }
        // takeWidget hands ownership back to the caller, so the old surface has to be deleted here
        // before the new one goes in.
        delete scroll.takeWidget();
        surface = new GlobalComponentsControlSurface(false, {});
        scroll.setWidget(surface);
        surface->refresh(project, components, {});
    }
    // Handles the pending show and layout events first, because the viewport size and the scroll
    // bar's maximum are read just below.
    QApplication::processEvents();
    QImage target(scroll.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar* bar = scroll.verticalScrollBar();
    int step = 0;
    for (auto _ : state) {
        // Moves 97 units per pass and wraps at the maximum: with a maximum of 1000 the values run
        // 0, 97, up to 970, then 67, so a new lap lands on other offsets. The lower bound of 1
        // avoids a division by zero when the page does not scroll.
        bar->setValue((step++ * 97) % std::max(bar->maximum(), 1));
        // render paints at once into the image, so the drawing falls inside the timed pass instead
        // of waiting for a paint event.
        scroll.viewport()->render(&target);
    }
}

void BM_ScrollGlobalPageWithCachedThumbnails(benchmark::State& state)
{
    scrollPage(state, true);
}
BENCHMARK(BM_ScrollGlobalPageWithCachedThumbnails)->Unit(benchmark::kMicrosecond);

// The reference: the same 200 rows drawn with placeholders.
void BM_ScrollGlobalPageWithPlaceholders(benchmark::State& state)
{
    scrollPage(state, false);
}
BENCHMARK(BM_ScrollGlobalPageWithPlaceholders)->Unit(benchmark::kMicrosecond);

// Opening a list of 200 components: built, filled and drawn once at the panel's size.
void openList(benchmark::State& state, bool isCompact)
{
    const Project project = ProjectEnvelope::emptyProject("Bench").state.project;
    const QList<CanvasComponent> components = globalComponents(false);
    for (auto _ : state) {
        // Declared inside the loop, so building and destroying the area and its surface both count
        // in the time of a pass.
        QScrollArea scroll;
        scroll.setWidgetResizable(true);
        auto* surface = new GlobalComponentsControlSurface(isCompact, {});
        scroll.setWidget(surface);
        scroll.resize(340, 700);
        surface->refresh(project, components, {});
        scroll.show();
        QApplication::processEvents();
        QImage target(scroll.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        scroll.viewport()->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}

// The objects panel's list: one view and delegate for every row.
void BM_OpenCompactGlobalList(benchmark::State& state)
{
    openList(state, true);
}
BENCHMARK(BM_OpenCompactGlobalList)->Unit(benchmark::kMillisecond);

// The reference: the sidebar page's widget per row.
void BM_OpenWidgetRowGlobalList(benchmark::State& state)
{
    openList(state, false);
}
BENCHMARK(BM_OpenWidgetRowGlobalList)->Unit(benchmark::kMillisecond);

} // namespace

// The benchmarks create widgets, which need a QApplication; a QGuiApplication would not do.
int main(int argc, char** argv)
{
    return BenchmarkSupport::run<QApplication, PreviewWorkExitGuard>(argc, argv);
}
