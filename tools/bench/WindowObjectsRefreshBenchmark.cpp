// A document window on one slide of many shapes: one edit of a shape through the document
// editor, then the window's refresh and repaint, with and without the objects panel open. The
// slide of 10,000 shapes beside the slide of 500 in the same run: linear is 20 times. Run under
// the offscreen platform.
#include <QApplication>

#include <benchmark/benchmark.h>
#include <memory>

#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/ObjectGroupsFloatingPanel.h"
#include "model/ProjectMutationsSlides.h"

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

void BM_WindowRefreshAfterShapeEdit(benchmark::State& state)
{
    const int count = int(state.range(0));
    const bool panel = state.range(1) != 0;
    ProjectDocumentContents contents;
    contents.envelope = manyShapes(count);
    auto window = std::make_unique<NativeWorkspaceView>(
        std::make_unique<CarouselProjectDocument>(contents, QString(), false));
    window->setInteractive(false);
    window->show();
    if (panel)
        window->showObjectGroupsPanel();
    ShapeOverlay shape = window->document().project().slides.at(0).shapeOverlays.at(count / 2);
    int step = 0;
    const auto edit = [&] {
        shape.opacity = step++ % 2 ? 0.5 : 0.6;
        window->editor().setShapeOverlay(shape, shape.id, kSlideId);
        QApplication::processEvents();
    };
    // The first build of the views and their deferred work stay out of the timing.
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        edit();
    }
    for (auto _ : state)
        edit();
    if (window->document().project().slides.at(0).shapeOverlays.at(count / 2).opacity !=
        shape.opacity)
        state.SkipWithError("the edit did not reach the document");
    window.reset();
    if (panel)
        ObjectGroupsFloatingPanelController::shared().close();
}
BENCHMARK(BM_WindowRefreshAfterShapeEdit)
    ->ArgNames({"shapes", "panel"})
    ->Args({500, 0})
    ->Args({10'000, 0})
    ->Args({500, 1})
    ->Args({10'000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
