// The objects panel of a document window on one slide of many shapes, each case beside its
// reference in the same run: opening the panel on 10,000 shapes beside opening it on 100, with
// the resident memory the open panel adds; and the window's refresh after one shape edit with
// the panel open beside the same refresh with it closed. Run under the offscreen platform.
#include <QApplication>
#include <QFile>

#include <benchmark/benchmark.h>
#include <memory>
#include <unistd.h>

#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/ObjectGroupsFloatingPanel.h"
#include "model/ProjectMutationsSlides.h"
#include "tools/bench/BenchmarkSupport.h"

namespace {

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

void BM_RefreshAfterShapeEdit(benchmark::State& state)
{
    const int shapes = int(state.range(0));
    const bool panel = state.range(1) != 0;
    auto window = shownWindow(shapes);
    const double before = residentBytes();
    if (panel)
        window->showObjectGroupsPanel();
    QApplication::processEvents();
    ShapeOverlay shape = window->document().project().slides.at(0).shapeOverlays.at(shapes / 2);
    int step = 0;
    const auto edit = [&] {
        shape.opacity = step++ % 2 ? 0.5 : 0.6;
        window->editor().setShapeOverlay(shape, shape.id, kSlideId);
        QApplication::processEvents();
    };
    for (int i = 0; i < 3; ++i)
        edit();
    const double warm = residentBytes();
    for (auto _ : state)
        edit();
    if (window->document().project().slides.at(0).shapeOverlays.at(shapes / 2).opacity !=
        shape.opacity)
        state.SkipWithError("the edit did not reach the document");
    state.counters["windowMB"] = (warm - before) / (1024.0 * 1024.0);
    window.reset();
    if (panel)
        closePanel();
}
BENCHMARK(BM_RefreshAfterShapeEdit)
    ->ArgNames({"shapes", "panel"})
    ->Args({10'000, 0})
    ->Args({10'000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return BenchmarkSupport::run<QApplication>(argc, argv);
}
