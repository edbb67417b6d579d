// Icon drawing: 1,000 vector icons rendered from their definitions, beside 1,000 fills of one
// prebuilt QPainterPath (the floor: painting alone, no parsing); catalog look-ups by name; the
// first load of the largest set (Phosphor, about 4.5 MB of JSON); cached overlay images.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include "icons/IconVectorCatalog.h"
#include "icons/IconVectorEmbeddedData.h"
#include "icons/IconVectorRenderer.h"
#include "icons/IconVectorResources.h"
#include "icons/IconVectorTable.h"
#include "icons/SVGPathParser.h"
#include "rendering/IconOverlayImageRenderer.h"
#include "tools/bench/BenchmarkSupport.h"

namespace {

constexpr int kIcons = 1000;
constexpr int kSide = 48;

QList<IconVectorDefinition> firstLucideIcons()
{
    QList<IconVectorDefinition> all = IconVectorCatalog::definitions(IconOverlayProvider::lucide);
    all.resize(std::min<qsizetype>(all.size(), kIcons));
    return all;
}

QImage target()
{
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void BM_DrawVectorIcons(benchmark::State& state)
{
    const QList<IconVectorDefinition> icons = firstLucideIcons();
    QImage image = target();
    for (auto _ : state) {
        QPainter painter(&image);
        for (const IconVectorDefinition& icon : icons)
            IconVectorRenderer::draw(icon, QColor(20, 60, 200), painter, QSizeF(kSide, kSide));
        painter.end();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * icons.size());
}

// kIcons draws of one path parsed up front, with the transform the icons are drawn with.
template <class Draw> void drawPrebuiltPath(benchmark::State& state, const Draw& draw)
{
    const QPainterPath path =
        SVGPathParser::parse(u"M12 2a10 10 0 1 0 0 20 10 10 0 1 0 0-20z M8 12h8 M12 8l4 4-4 4");
    QImage image = target();
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(kSide / 24.0, kSide / 24.0);
        for (int i = 0; i < kIcons; ++i)
            draw(painter, path);
        painter.end();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kIcons);
}

// The same number of fills of one path.
void BM_FillPrebuiltPath(benchmark::State& state)
{
    drawPrebuiltPath(state, [](QPainter& painter, const QPainterPath& path) {
        painter.fillPath(path, QColor(20, 60, 200));
    });
}

// For scale: the same path stroked 2 units wide with round caps, as Lucide icons are drawn.
void BM_StrokePrebuiltPath(benchmark::State& state)
{
    const QPen pen(QColor(20, 60, 200), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    drawPrebuiltPath(
        state, [&](QPainter& painter, const QPainterPath& path) { painter.strokePath(path, pen); });
}

void BM_RenderedIconImages(benchmark::State& state)
{
    const QList<IconVectorDefinition> icons = firstLucideIcons();
    for (auto _ : state) {
        for (const IconVectorDefinition& icon : icons)
            benchmark::DoNotOptimize(
                IconVectorRenderer::renderedImage(icon, QColor(20, 60, 200), QSizeF(kSide, kSide)));
    }
    state.SetItemsProcessed(state.iterations() * icons.size());
}

// Geometry only: the parsing share of drawing.
void BM_ParseIconPaths(benchmark::State& state)
{
    const QList<IconVectorDefinition> icons = firstLucideIcons();
    for (auto _ : state)
        for (const IconVectorDefinition& icon : icons)
            for (const IconVectorNode& node : icon.nodes)
                benchmark::DoNotOptimize(IconVectorRenderer::nodePath(node));
    state.SetItemsProcessed(state.iterations() * icons.size());
}

void BM_CatalogLookupByName(benchmark::State& state)
{
    const QStringList names = IconVectorCatalog::iconNames(IconOverlayProvider::phosphorIcons);
    qsizetype i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            IconVectorCatalog::definition(IconOverlayProvider::phosphorIcons, names[i]));
        i = (i + 7919) % names.size();
    }
}

// A fresh table set per iteration: what the first Phosphor query of the process costs.
void BM_FirstPhosphorLoad(benchmark::State& state)
{
    const QByteArrayView base64(IconVectorResources::phosphorNodesBase64,
                                qsizetype(IconVectorResources::phosphorNodesBase64Length));
    for (auto _ : state) {
        const IconVectorTableSet tables(
            {{IconOverlayProvider::phosphorIcons, base64,
              qsizetype(IconVectorCatalog::phosphorNodeResourceBytes), 256}});
        benchmark::DoNotOptimize(tables.table(IconOverlayProvider::phosphorIcons));
    }
}

// Its first step alone: Base64 decoding and inflation into the 4.5 MB buffer.
void BM_PhosphorInflateOnly(benchmark::State& state)
{
    const QByteArrayView base64(IconVectorResources::phosphorNodesBase64,
                                qsizetype(IconVectorResources::phosphorNodesBase64Length));
    for (auto _ : state)
        benchmark::DoNotOptimize(IconVectorEmbeddedData::inflatedData(
            base64, qsizetype(IconVectorCatalog::phosphorNodeResourceBytes)));
}

void BM_CachedOverlayImage(benchmark::State& state)
{
    IconOverlay icon;
    icon.provider = IconOverlayProvider::lucide;
    icon.symbolName = "star";
    IconOverlayImageRenderer::renderedImage(icon, QSizeF(kSide, kSide));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            IconOverlayImageRenderer::renderedImage(icon, QSizeF(kSide, kSide)));
}

} // namespace

BENCHMARK(BM_DrawVectorIcons)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillPrebuiltPath)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrokePrebuiltPath)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderedIconImages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseIconPaths)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatalogLookupByName);
BENCHMARK(BM_FirstPhosphorLoad)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PhosphorInflateOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CachedOverlayImage);

int main(int argc, char** argv)
{
    return BenchmarkSupport::run<QGuiApplication>(argc, argv);
}
