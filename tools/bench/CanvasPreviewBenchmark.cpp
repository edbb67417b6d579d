// The edit canvas of the reference slide shown 540 points wide, beside a renderSlide of the same
// slide at 1080x1350 in the same run: a warm full repaint, a repaint after a live change of one
// shape's frame, and the first, cold repaint. Each canvas figure is reported with its ratio to
// the render ("ofRender").
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QThread>

#include <benchmark/benchmark.h>
#include <memory>

#include "CanvasReferenceProject.h"
#include "canvas/EditTextBackdropStore.h"
#include "canvas/LayeredPreviewPainter.h"
#include "canvas/PreviewAssetStore.h"
#include "canvas/PreviewProjectContext.h"
#include "canvas/StoryboardPreview.h"
#include "rendering/ManagedAssetImageResolver.h"
#include "rendering/SlideRenderer.h"

namespace {

constexpr double kCanvasWidth = 540;

const CanvasReferenceProject& reference()
{
    static const CanvasReferenceProject project = CanvasReferenceProject::make();
    return project;
}

const Slide& referenceSlide()
{
    return reference().project.slides.at(0);
}

double g_renderSeconds = 0;

QSizeF canvasSize()
{
    const Project& project = reference().project;
    return {kCanvasWidth,
            kCanvasWidth * double(project.resolution.height) / double(project.resolution.width)};
}

// A store with every image decoded and a painter whose layers are built.
struct WarmCanvas
{
    PreviewAssetStore store{960};
    LayeredPreviewPainter painter{store};
    QImage target;

    WarmCanvas()
    {
        store.updateManagedFiles(reference().managedFiles);
        store.preheat(reference().project.assets);
        for (int i = 0; i < 2000 && store.loadingCount() > 0; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(1);
        }
        painter.setManagedFiles(reference().managedFiles);
        target = QImage(PreviewCanvasSizing::canvasPixelSize(canvasSize()),
                        QImage::Format_ARGB32_Premultiplied);
        paint(referenceSlide());
        // Frosted text waits for its backdrop render.
        if (EditTextBackdropFingerprint::needsBackdrop(referenceSlide()))
            for (int i = 0; i < 2000 && painter.backdropStore().image().isNull(); ++i) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                QThread::msleep(1);
            }
        paint(referenceSlide());
    }

    void paint(const Slide& slide)
    {
        target.fill(Qt::white);
        QPainter p(&target);
        const PreviewBorderInForce border =
            PreviewBorderInForce::make(slide, reference().project, canvasSize());
        if (border.isBackdropVisible)
            p.fillRect(QRectF(QPointF(0, 0), canvasSize()), border.color);
        p.translate(border.contentRect.topLeft());
        painter.paint(p, slide, reference().project, border.contentRect.size(), 1, 1);
    }
};

void reportRatio(benchmark::State& state, double secondsPerIteration)
{
    if (g_renderSeconds > 0)
        state.counters["ofRender"] = secondsPerIteration / g_renderSeconds;
}

void BM_RenderPreviewReferenceSlide(benchmark::State& state)
{
    const SlideRenderer renderer(
        std::make_shared<ManagedAssetImageResolver>(reference().managedFiles));
    const RenderOptions options = RenderOptions::forExport(1080, 1350);
    (void)renderer.renderSlide(referenceSlide(), reference().project, options);
    QElapsedTimer timer;
    timer.start();
    qint64 runs = 0;
    for (auto _ : state) {
        auto panels = renderer.renderSlide(referenceSlide(), reference().project, options);
        benchmark::DoNotOptimize(panels);
        ++runs;
    }
    g_renderSeconds = double(timer.nsecsElapsed()) / 1e9 / double(std::max<qint64>(runs, 1));
}
BENCHMARK(BM_RenderPreviewReferenceSlide)->Unit(benchmark::kMillisecond);

void BM_EditCanvasFullRepaint(benchmark::State& state)
{
    WarmCanvas canvas;
    QElapsedTimer timer;
    timer.start();
    qint64 runs = 0;
    for (auto _ : state) {
        canvas.paint(referenceSlide());
        benchmark::DoNotOptimize(canvas.target.constBits());
        ++runs;
    }
    reportRatio(state, double(timer.nsecsElapsed()) / 1e9 / double(std::max<qint64>(runs, 1)));
}
BENCHMARK(BM_EditCanvasFullRepaint)->Unit(benchmark::kMillisecond);

void BM_EditCanvasLiveShapeChange(benchmark::State& state)
{
    WarmCanvas canvas;
    Slide slide = referenceSlide();
    QElapsedTimer timer;
    timer.start();
    qint64 runs = 0;
    for (auto _ : state) {
        UnitRect& frame = slide.shapeOverlays[0].frame;
        frame.x = 0.05 + 0.001 * double(runs % 50);
        canvas.paint(slide);
        benchmark::DoNotOptimize(canvas.target.constBits());
        ++runs;
    }
    reportRatio(state, double(timer.nsecsElapsed()) / 1e9 / double(std::max<qint64>(runs, 1)));
}
BENCHMARK(BM_EditCanvasLiveShapeChange)->Unit(benchmark::kMillisecond);

// A new store and painter: the images are not decoded yet, so this is what the first frame
// costs before they arrive.
void BM_EditCanvasColdRepaint(benchmark::State& state)
{
    double total = 0;
    qint64 runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<PreviewAssetStore>(960);
        store->updateManagedFiles(reference().managedFiles);
        auto painter = std::make_unique<LayeredPreviewPainter>(*store);
        QImage target(PreviewCanvasSizing::canvasPixelSize(canvasSize()),
                      QImage::Format_ARGB32_Premultiplied);
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        {
            QPainter p(&target);
            painter->paint(p, referenceSlide(), reference().project, canvasSize(), 1, 1);
        }
        total += double(timer.nsecsElapsed()) / 1e9;
        ++runs;
        state.PauseTiming();
        painter.reset();
        store.reset();
        state.ResumeTiming();
    }
    reportRatio(state, total / double(std::max<qint64>(runs, 1)));
}
BENCHMARK(BM_EditCanvasColdRepaint)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
