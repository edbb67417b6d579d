// The objects panel of a document window on one slide of many shapes, each case beside its
// reference in the same run: opening the panel on 10,000 shapes beside opening it on 100, with
// the resident memory the open panel adds; and the window's refresh after one shape edit with
// the panel open beside the same refresh with it closed, alternating in one loop. Run under the
// offscreen platform.
#include <QApplication>
#include <QFile>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <unistd.h>

#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/ObjectGroupsFloatingPanel.h"
#include "model/ProjectMutationsSlides.h"
#include "tools/bench/BenchmarkSupport.h"

namespace {

using BenchmarkSupport::Clock;
using BenchmarkSupport::secondsSince;

const QString kSlideId = QStringLiteral("slide-1");

ProjectEnvelope manyShapes(int count)
{
    ProjectEnvelope envelope = ProjectEnvelope::emptyProject(QStringLiteral("Bench"));
    Slide slide = ProjectMutations::newSlide(kSlideId, QStringLiteral("Slide 1"));
    const int side = 100;
    for (int i = 0; i < count; ++i) {
        ShapeOverlay shape;
        shape.id = QStringLiteral("shape-%1").arg(i);
        shape.kind = ShapeOverlayKind::rectangle;
        shape.frame = UnitRect{0.01 * (i % side), 0.01 * (i / side % side), 0.008, 0.008};
        slide.shapeOverlays.append(shape);
    }
    slide.normalizeCanvasObjectOrder();
    envelope.state.project.slides = {slide};
    envelope.state.selectedSlideId = kSlideId;
    return envelope;
}

std::unique_ptr<NativeWorkspaceView> shownWindow(int shapes)
{
    ProjectDocumentContents contents;
    contents.envelope = manyShapes(shapes);
    auto window = std::make_unique<NativeWorkspaceView>(
        std::make_unique<CarouselProjectDocument>(contents, QString(), false));
    window->setInteractive(false);
    window->show();
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    return window;
}

// What this process holds in memory now, in bytes.
double residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) : 0;
}

void closePanel()
{
    ObjectGroupsFloatingPanelController::shared().close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

void BM_OpenObjectsPanel(benchmark::State& state)
{
    const int shapes = int(state.range(0));
    auto window = shownWindow(shapes);
    // The memory the first opening adds, with its first paint.
    const double before = residentBytes();
    window->showObjectGroupsPanel();
    QApplication::processEvents();
    const double after = residentBytes();
    closePanel();
    for (auto _ : state) {
        window->showObjectGroupsPanel();
        QApplication::processEvents(); // the panel's first paint
        state.PauseTiming();
        closePanel();
        state.ResumeTiming();
    }
    state.counters["panelMB"] = (after - before) / (1024.0 * 1024.0);
    window.reset();
}
BENCHMARK(BM_OpenObjectsPanel)
    ->ArgNames({"shapes"})
    ->Arg(100)
    ->Arg(10'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Each iteration times one refresh with the panel hidden (as its close button leaves it), then
// one with it shown, so that load on the machine falls on both alike. The iteration's time is
// the shown one; "x_closed" is shown over hidden, "ms_closed" the hidden one.
void BM_RefreshAfterShapeEdit(benchmark::State& state)
{
    const int shapes = int(state.range(0));
    auto window = shownWindow(shapes);
    ObjectGroupsFloatingPanelController& panel = ObjectGroupsFloatingPanelController::shared();
    ShapeOverlay shape = window->document().project().slides.at(0).shapeOverlays.at(shapes / 2);
    int step = 0;
    const auto edit = [&] {
        shape.opacity = step++ % 2 ? 0.5 : 0.6;
        const auto start = Clock::now();
        window->editor().setShapeOverlay(shape, shape.id, kSlideId);
        QApplication::processEvents();
        return secondsSince(start);
    };
    // Shows or hides the panel, then one refresh untimed, so the timed one is a steady one.
    const auto showPanel = [&](bool shown) {
        if (shown)
            window->showObjectGroupsPanel();
        else
            panel.hidePanel();
        QApplication::processEvents();
        (void)edit();
    };
    const double before = residentBytes();
    showPanel(true);
    for (int i = 0; i < 3; ++i)
        (void)edit();
    const double withPanel = residentBytes();
    double hidden = 0;
    double shown = 0;
    for (auto _ : state) {
        showPanel(false);
        hidden += edit();
        showPanel(true);
        const double one = edit();
        shown += one;
        state.SetIterationTime(one);
    }
    if (window->document().project().slides.at(0).shapeOverlays.at(shapes / 2).opacity !=
        shape.opacity)
        state.SkipWithError("the edit did not reach the document");
    const double iterations = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["ms_closed"] = hidden / iterations * 1e3;
    state.counters["x_closed"] = hidden > 0 ? shown / hidden : 0;
    state.counters["panelMB"] = (withPanel - before) / (1024.0 * 1024.0);
    window.reset();
    closePanel();
}
BENCHMARK(BM_RefreshAfterShapeEdit)
    ->ArgNames({"shapes"})
    ->Arg(10'000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    return BenchmarkSupport::run<QApplication>(argc, argv);
}
