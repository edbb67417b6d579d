// Switching slides in a document window of a 30-slide project: the window's own work (state,
// change handlers, sidebar, toolbar, the menu's command record) beside drawing the selected
// slide's preview, which the window leaves to a debounced timer. Then the inspector on the
// render benchmark's reference slide: refreshing it for another shape, and one step of an
// Opacity drag (the edit, the inspector and the canvas), each beside a render of that slide;
// their counters "x_render" and "x_render_cpu" are the ratios. Run under the offscreen platform.
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>

#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <memory>

#include "BrelvoMac/Canvas/InteractiveSlideCanvas.h"
#include "BrelvoMac/Canvas/StoryboardView.h"
#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/Inspector/InspectorSlider.h"
#include "BrelvoMac/Inspector/ProjectInspectorView.h"
#include "BrelvoMac/Inspector/ShapeOverlaysInspectorSection.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/SlidePreviewRendering.h"
#include "BrelvoMac/WorkspaceCommandWiring.h"
#include "BrelvoMac/WorkspaceContentView.h"
#include "ReferenceSlideFixture.h"
#include "canvas/PreviewTaskScheduler.h"
#include "model/ProjectMutationsOverlays.h"
#include "model/ProjectMutationsSlides.h"
#include "model/ProjectMutationsText.h"
#include "model/UndoManager.h"
#include "rendering/SlideRenderer.h"
#include "tools/bench/BenchmarkSupport.h"

namespace {

constexpr int kSlides = 30;
// The content column's size in a default window.
const QSize kPreviewBounds(760, 820);

ProjectEnvelope thirtySlideProject()
{
    ProjectEnvelope envelope = ProjectEnvelope::emptyProject(QStringLiteral("Bench"));
    envelope.state.project.slides.clear();
    for (int i = 1; i <= kSlides; ++i) {
        const QString id = QStringLiteral("slide-%1").arg(i);
        envelope.state.project.slides.append(
            ProjectMutations::newSlide(id, QStringLiteral("Slide %1").arg(i)));
        for (int t = 0; t < 4; ++t)
            ProjectMutations::appendTextBlock(id, envelope);
        for (int s = 0; s < 3; ++s)
            ProjectMutations::appendShapeOverlay(ShapeOverlayKind::roundedRectangle, id, envelope);
    }
    envelope.state.selectedSlideId = QStringLiteral("slide-1");
    return envelope;
}

std::unique_ptr<NativeWorkspaceView> benchWindow()
{
    ProjectDocumentContents contents;
    contents.envelope = thirtySlideProject();
    auto window = std::make_unique<NativeWorkspaceView>(
        std::make_unique<CarouselProjectDocument>(contents, QString(), false));
    window->setInteractive(false);
    window->show();
    QApplication::processEvents();
    return window;
}

void BM_WindowSelectSlide(benchmark::State& state)
{
    auto window = benchWindow();
    int next = 0;
    for (auto _ : state) {
        const QString id = QStringLiteral("slide-%1").arg(next++ % kSlides + 1);
        window->state().selectSlide(id);
        window->noteStateChanged();
        // What the menus read when they open.
        benchmark::DoNotOptimize(WorkspaceCommandWiring::workspaceCommandActions(*window));
    }
}
BENCHMARK(BM_WindowSelectSlide)->Unit(benchmark::kMicrosecond);

// The reference: drawing the preview of a slide of the same project at the content's size.
void BM_SlidePreviewRender(benchmark::State& state)
{
    const ProjectEnvelope envelope = thirtySlideProject();
    const Project& project = envelope.state.project;
    int next = 0;
    for (auto _ : state) {
        const Slide& slide = project.slides.at(next++ % kSlides);
        auto image = SlidePreviewRendering::render(slide, project, {}, kPreviewBounds);
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_SlidePreviewRender)->Unit(benchmark::kMicrosecond);

// The inspector cases: a window on the reference slide of the render benchmark.

constexpr int kReferenceWidth = 1080;
constexpr int kReferenceHeight = 1350;

using BenchmarkSupport::settle;

// Wall-clock, process CPU (all threads) and calling-thread CPU seconds, read together.
struct Clocks
{
    double wall = 0;
    double cpu = 0;
    double threadCpu = 0;

    static Clocks now()
    {
        timespec cpu{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
        timespec thread{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &thread);
        return {std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
                    .count(),
                double(cpu.tv_sec) + double(cpu.tv_nsec) * 1e-9,
                double(thread.tv_sec) + double(thread.tv_nsec) * 1e-9};
    }
    Clocks operator-(const Clocks& other) const
    {
        return {wall - other.wall, cpu - other.cpu, threadCpu - other.threadCpu};
    }
};

// One `renderSlide` of the reference slide at export size, caches warm.
Clocks referenceRender(const ReferenceSlideFixture::Fixture& fixture)
{
    const SlideRenderer renderer(fixture.resolver);
    const RenderOptions options = RenderOptions::forExport(kReferenceWidth, kReferenceHeight);
    const Slide& slide = fixture.project.slides.first();
    benchmark::DoNotOptimize(renderer.renderSlide(slide, fixture.project, options));
    const int rounds = 8;
    const Clocks start = Clocks::now();
    for (int i = 0; i < rounds; ++i) {
        auto panels = renderer.renderSlide(slide, fixture.project, options);
        benchmark::DoNotOptimize(panels);
    }
    const Clocks spent = Clocks::now() - start;
    return {spent.wall / rounds, spent.cpu / rounds};
}

// The loop's time per iteration beside the render's, as ratios of wall-clock time
// ("x_render") and of CPU time over all threads ("x_render_cpu"): the render spreads over the
// cores, so on a busy machine its wall-clock time grows more than a main-thread edit's.
void reportAgainstRender(benchmark::State& state, const Clocks& loop,
                         const ReferenceSlideFixture::Fixture& fixture)
{
    const Clocks render = referenceRender(fixture);
    const double iterations = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["render_ms"] = render.wall * 1e3;
    state.counters["render_cpu_ms"] = render.cpu * 1e3;
    state.counters["x_render"] = loop.wall / iterations / render.wall;
    state.counters["x_render_cpu"] = loop.cpu / iterations / render.cpu;
    // The main thread's own share of an iteration, the edit path's work.
    state.counters["main_cpu_ms"] = loop.threadCpu / iterations * 1e3;
}

// Counts the canvas's paint events, to show that a case includes the canvas repaint.
class PaintCounter final : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

struct ReferenceWindow
{
    ReferenceSlideFixture::Fixture fixture = ReferenceSlideFixture::makeFixture(1, false);
    std::unique_ptr<NativeWorkspaceView> window;

    ReferenceWindow()
    {
        ProjectDocumentContents contents;
        contents.envelope = ProjectEnvelope::emptyProject(QStringLiteral("Bench"));
        contents.envelope.state.project = fixture.project;
        contents.envelope.state.selectedSlideId = slide().id;
        contents.managedFiles = fixture.files;
        window = std::make_unique<NativeWorkspaceView>(
            std::make_unique<CarouselProjectDocument>(contents, QString(), false));
        window->setInteractive(false);
        window->show();
        settle(300);
        // A shape selected on the canvas opens the media scope.
        window->editState()->setSelectedShapeOverlayId(shapeId(0));
        settle(1000);
    }

    const Slide& slide() const { return fixture.project.slides.first(); }
    QString shapeId(int index) const
    {
        return slide().shapeOverlays.at(index % slide().shapeOverlays.size()).id;
    }
    InteractiveSlideCanvas* canvas() const { return window->contentView()->storyboard()->canvas(); }
};

// The selection moves to another shape: the inspector refreshes (in place) and lays out and
// paints what changed. The rest of the window's refresh is not part of it.
void BM_InspectorRefreshForAnotherShape(benchmark::State& state)
{
    ReferenceWindow reference;
    int next = 1;
    const Clocks start = Clocks::now();
    for (auto _ : state) {
        reference.window->state().setSelectedShapeOverlayId(reference.shapeId(next++));
        reference.window->refreshInspector();
        QApplication::processEvents();
    }
    reportAgainstRender(state, Clocks::now() - start, reference.fixture);
    if (reference.window->inspectorView()->currentScope() != InspectorScope::media)
        state.SkipWithError("the inspector left the media scope");
}
BENCHMARK(BM_InspectorRefreshForAnotherShape)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One step of a drag on the shape's Opacity slider, as the pointer delivers it: the edit's
// transaction through the document editor, then the window's deferred refresh (inspector,
// canvas and the other views) and the repaint.
void BM_InspectorOpacitySliderStep(benchmark::State& state)
{
    ReferenceWindow reference;
    auto* shapes = reference.window->inspectorView()->findChild<ShapeOverlaysInspectorSection*>();
    InspectorSlider* opacity = shapes ? shapes->slider(QStringLiteral("Opacity")) : nullptr;
    if (!opacity || !opacity->isVisible()) {
        state.SkipWithError("no Opacity slider");
        return;
    }
    InspectorSliderTrack* track = opacity->track();
    const int width = track->width();
    const auto send = [track](QEvent::Type type, int x) {
        const QPoint point(x, track->height() / 2);
        QMouseEvent event(type, point, track->mapToGlobal(point),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, {});
        QCoreApplication::sendEvent(track, &event);
    };
    PaintCounter counter;
    reference.canvas()->installEventFilter(&counter);
    send(QEvent::MouseButtonPress, width / 2);
    QApplication::processEvents();
    counter.paints = 0;
    // Two points a few steps apart, so every move writes a new value.
    const int xs[] = {width * 4 / 10, width * 6 / 10};
    int step = 0;
    const Clocks start = Clocks::now();
    for (auto _ : state) {
        send(QEvent::MouseMove, xs[step++ % 2]);
        QApplication::processEvents();
    }
    const Clocks spent = Clocks::now() - start;
    state.counters["canvas_paints"] =
        double(counter.paints) / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    send(QEvent::MouseButtonRelease, xs[(step + 1) % 2]);
    QApplication::processEvents();
    reportAgainstRender(state, spent, reference.fixture);
    if (reference.window->undoManager().undoMenuItemTitle() != QStringLiteral("Undo Edit Shape"))
        state.SkipWithError("the drag was not one \"Edit Shape\" step");
}
BENCHMARK(BM_InspectorOpacitySliderStep)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The reference of both: one render of the reference slide at export size.
void BM_RenderReferenceSlide(benchmark::State& state)
{
    const ReferenceSlideFixture::Fixture fixture = ReferenceSlideFixture::makeFixture(1, false);
    const SlideRenderer renderer(fixture.resolver);
    const RenderOptions options = RenderOptions::forExport(kReferenceWidth, kReferenceHeight);
    const Slide& slide = fixture.project.slides.first();
    if (!renderer.renderSlide(slide, fixture.project, options)) // warms the asset caches
        state.SkipWithError("render failed");
    for (auto _ : state) {
        auto panels = renderer.renderSlide(slide, fixture.project, options);
        benchmark::DoNotOptimize(panels);
    }
}
BENCHMARK(BM_RenderReferenceSlide)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return BenchmarkSupport::run<QApplication, PreviewWorkExitGuard>(argc, argv);
}
