// The edit canvas of the reference slide shown 540 points wide, beside a renderSlide of the same
// slide at 1080x1350 in the same run: a warm full repaint, a repaint after a live change of one
// shape's frame, the first, cold repaint, and one drag step (a pointer move through the gesture
// router with snapping and the live state) with and without its repaint. Each canvas figure is
// reported with its ratio to the render ("ofRender").
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QThread>

#include <benchmark/benchmark.h>
#include <memory>

#include "CanvasReferenceProject.h"
#include "canvas/CanvasInteractionOverlayPainter.h"
#include "canvas/CanvasObjectGestureRouter.h"
#include "canvas/EditTextBackdropStore.h"
#include "canvas/LayeredPreviewPainter.h"
#include "canvas/PreviewAssetStore.h"
#include "canvas/PreviewCanvasSelection.h"
#include "canvas/PreviewProjectContext.h"
#include "canvas/StoryboardPreview.h"
#include "rendering/ManagedAssetImageResolver.h"
#include "rendering/SlideRenderer.h"

namespace {

constexpr double kCanvasWidth = 540;

// Built on first use and kept until exit, so the painters, stores and gesture scenes below can
// keep referring to it.
const CanvasReferenceProject& reference()
{
    static const CanvasReferenceProject project = CanvasReferenceProject::make();
    return project;
}

// The photo slide, which CanvasReferenceProject::make puts first; moving it would change what is
// measured here.
const Slide& referenceSlide()
{
    return reference().project.slides.at(0);
}

// Set by BM_RenderPreviewReferenceSlide and read by reportRatio. It stays 0 until that benchmark
// has run, so the render is registered first.
double g_renderSeconds = 0;

// Keeps the project's aspect ratio at the fixed width: a resolution of 1080 by 1350 gives 540 *
// 1350 / 1080 = 675 points of height.
QSizeF canvasSize()
{
    const Project& project = reference().project;
    return {kCanvasWidth,
            kCanvasWidth * double(project.resolution.height) / double(project.resolution.width)};
}

// A store with every image decoded and a painter whose layers are built.
struct WarmCanvas
{
    // Declared before the painter, which is constructed from it, so it also outlives the painter
    // on destruction.
    PreviewAssetStore store{960};
    LayeredPreviewPainter painter{store};
    QImage target;

    WarmCanvas()
    {
        store.updateManagedFiles(reference().managedFiles);
        store.preheat(reference().project.assets);
        // Events are processed here so that finished loads can be delivered to this thread. The
        // loop ends when nothing is loading, or after 2000 rounds, so a load that does not finish
        // cannot hang the benchmark.
        for (int i = 0; i < 2000 && store.loadingCount() > 0; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(1);
        }
        painter.setManagedFiles(reference().managedFiles);
        target = QImage(PreviewCanvasSizing::canvasPixelSize(canvasSize()),
                        QImage::Format_ARGB32_Premultiplied);
        // The first paint comes before the wait, the second after it, so a backdrop that arrived
        // in between is already drawn into the layers when timing starts.
        paint(referenceSlide());
        // Frosted text waits for its backdrop render.
        if (EditTextBackdropFingerprint::needsBackdrop(referenceSlide()))
            for (int i = 0; i < 2000 && painter.backdropStore().image().isNull(); ++i) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                QThread::msleep(1);
            }
        paint(referenceSlide());
    }

    // Draws one whole frame: white ground, border colour if visible, the slide inside the border's
    // content rectangle and, with a router, the interaction overlay on top.
    void paint(const Slide& slide, const CanvasObjectGestureRouter* router = nullptr)
    {
        target.fill(Qt::white);
        QPainter p(&target);
        p.setRenderHint(QPainter::Antialiasing);
        const PreviewBorderInForce border =
            PreviewBorderInForce::make(slide, reference().project, canvasSize());
        if (border.isBackdropVisible)
            p.fillRect(QRectF(QPointF(0, 0), canvasSize()), border.color);
        // Moves the origin to the content's corner, since both the slide and the overlay are given
        // only the content size and draw from (0, 0).
        p.translate(border.contentRect.topLeft());
        painter.paint(p, slide, reference().project, border.contentRect.size(), 1, 1);
        // The first live edit's selection is passed to the overlay; before a move has produced an
        // edit, there is none to pass.
        if (router)
            CanvasInteractionOverlayPainter::paint(p, border.contentRect.size(), context, *router,
                                                   router->live().edits.isEmpty()
                                                       ? CanvasSelection::none()
                                                       : router->live().edits[0].selection,
                                                   false, Qt::blue, Qt::black);
    }

    PreviewProjectContext context{reference().project};
};

// A drag of the reference slide's first shape through the canvas's gesture router, snapping on;
// each step is one pointer move along a small loop.
struct DragScene
{
    // Declared before the router, whose bindings read and change it. Those bindings capture this,
    // so a DragScene must stay where it was constructed.
    PreviewCanvasSelectionState selection;
    CanvasObjectGestureRouter router;
    QPointF start;

    DragScene()
        : router(bindings())
    {
        const Project& project = reference().project;
        // The size inside the border, as in WarmCanvas::paint, so gesture points and the painted
        // slide share one coordinate space.
        const QSizeF content =
            PreviewBorderInForce::make(referenceSlide(), project, canvasSize()).contentRect.size();
        router.setSnappingPreference([] { return true; });
        router.setScene(referenceSlide(), content, project, PreviewProjectContext(project));
        start = canvasPointRect(referenceSlide().shapeOverlays.at(0).frame, content).center();
        // The press needs the scene set above to find the shape under its centre. It is not
        // released, so the drag stays open for all the steps.
        router.press({start, Qt::NoModifier});
    }

    CanvasGestureBindings bindings()
    {
        CanvasGestureBindings b;
        b.canvasSelection = [this] { return selection.canvasSelection(referenceSlide().id); };
        b.objectSelectionSet = [this] { return selection.objectSelectionSet; };
        b.selectAlone = [this](const CanvasSelection& s) { selection.selectAlone(s); };
        b.toggleSelection = [this](const CanvasSelection& s) { selection.toggle(s); };
        return b;
    }

    // Offsets are taken from the press point, not the last position: (-20, -10) at i = 0, (25, 20)
    // at i = 15, then back to the first.
    void step(qint64 i)
    {
        const double k = double(i % 16);
        router.move({start + QPointF(3 * k - 20, 2 * k - 10), Qt::NoModifier});
    }
};

// Leaves the counter out when no render has been timed, for example when a filter skips that
// benchmark, instead of dividing by zero.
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
    // The library may call this function several times with growing iteration counts; the last
    // call's mean is the one that stays.
    g_renderSeconds = double(timer.nsecsElapsed()) / 1e9 / double(std::max<qint64>(runs, 1));
}
BENCHMARK(BM_RenderPreviewReferenceSlide)->Unit(benchmark::kMillisecond);

// Repaints an unchanged slide, so the painter can use whatever it kept from the warm-up.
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
        // Moves the shape on each frame so that consecutive frames differ: x runs from 0.05 to
        // 0.099 in steps of 0.001 and returns to 0.05 at the 51st frame. The slide is a copy, so
        // the shared reference stays as it was.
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
            // The inner scope ends the QPainter before the clock is read, so finishing the paint
            // is counted.
            QPainter p(&target);
            painter->paint(p, referenceSlide(), reference().project, canvasSize(), 1, 1);
        }
        total += double(timer.nsecsElapsed()) / 1e9;
        ++runs;
        state.PauseTiming();
        // The painter goes first because it was constructed from the store. Both are released
        // while timing is paused.
        painter.reset();
        store.reset();
        state.ResumeTiming();
    }
    reportRatio(state, total / double(std::max<qint64>(runs, 1)));
}
// A fixed count of five cold frames, each with a new store and painter, instead of repeating until
// a minimum time is reached.
BENCHMARK(BM_EditCanvasColdRepaint)->Unit(benchmark::kMillisecond)->Iterations(5);

// Builds one drag and passes it to step with a rising move index. The scene's construction and the
// press stay outside the timing.
template <class Step> void runDrag(benchmark::State& state, const Step& step)
{
    DragScene drag;
    // Without an open drag the moves would shift nothing and give a misleadingly small figure, so
    // the run is reported as an error.
    if (!drag.router.activeDrag()) {
        state.SkipWithError("the press started no drag");
        return;
    }
    QElapsedTimer timer;
    timer.start();
    qint64 runs = 0;
    for (auto _ : state)
        step(drag, runs++);
    // Both counters describe the state after the last move, so they depend on which of the 16
    // positions the loop ended on.
    state.counters["edits"] = double(drag.router.live().edits.size());
    state.counters["guides"] = double(drag.router.live().snapGuides.size());
    reportRatio(state, double(timer.nsecsElapsed()) / 1e9 / double(std::max<qint64>(runs, 1)));
}

void BM_CanvasDragStep(benchmark::State& state)
{
    runDrag(state, [](DragScene& drag, qint64 i) {
        drag.step(i);
        benchmark::DoNotOptimize(drag.router.live());
    });
}
BENCHMARK(BM_CanvasDragStep)->Unit(benchmark::kMicrosecond);

// The canvas is warmed before the drag starts and captured by reference, so its layers carry over
// from step to step. Each step paints the router's live slide with the overlay.
void BM_CanvasDragStepWithRepaint(benchmark::State& state)
{
    WarmCanvas canvas;
    runDrag(state, [&canvas](DragScene& drag, qint64 i) {
        drag.step(i);
        canvas.paint(drag.router.liveSlide(), &drag.router);
        benchmark::DoNotOptimize(canvas.target.constBits());
    });
}
BENCHMARK(BM_CanvasDragStepWithRepaint)->Unit(benchmark::kMillisecond);

} // namespace
