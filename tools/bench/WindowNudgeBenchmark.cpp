// A document window on one slide of many shapes: one arrow-key nudge of a selected shape on the
// canvas, from the key event through the edit, the window's refresh and the canvas repaint. The
// slide of 5,000 shapes beside the slide of 50 in the same run, and the first nudge after a new
// selection beside a nudge of a shape that stays selected. Run under the offscreen platform.
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

#include <benchmark/benchmark.h>
#include <memory>

#include "BrelvoMac/Canvas/InteractiveSlideCanvas.h"
#include "BrelvoMac/Canvas/StoryboardView.h"
#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/WorkspaceContentView.h"
#include "BrelvoMac/WorkspaceWindowState.h"
#include "tools/bench/ManyShapesWindow.h"
#include "tools/bench/BenchmarkSupport.h"

namespace {

void pressOnCanvas(InteractiveSlideCanvas& canvas, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&canvas, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&canvas, &release);
    // The window's refresh is deferred; the repaint comes after it.
    QApplication::processEvents();
    canvas.repaint();
}

using BenchmarkSupport::settle;

QString shapeId(const NativeWorkspaceView& window, qsizetype index)
{
    const QList<ShapeOverlay>& shapes = window.document().project().slides.at(0).shapeOverlays;
    return shapes.at(index % shapes.size()).id;
}

void BM_CanvasNudge(benchmark::State& state)
{
    const int count = int(state.range(0));
    const bool reselect = state.range(1) != 0;
    auto window = ManyShapesWindow::shown(count);
    InteractiveSlideCanvas* canvas = window->contentView()->storyboard()->canvas();
    canvas->setFocus();
    const qsizetype middle = count / 2;
    window->state().setSelectedShapeOverlayId(shapeId(*window, middle));
    window->noteStateChanged();
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    int step = 0;
    for (int i = 0; i < 4; ++i)
        pressOnCanvas(*canvas, i % 2 ? Qt::Key_Left : Qt::Key_Right);
    const double before =
        window->document().project().slides.at(0).shapeOverlays.at(middle).frame.x;
    for (auto _ : state) {
        if (reselect) {
            state.PauseTiming();
            window->state().setSelectedShapeOverlayId(shapeId(*window, middle + 1 + step % 2));
            window->noteStateChanged();
            // The user's pause between the click and the key: the selection shows, and what
            // the window does after it has its turn.
            settle(50);
            state.ResumeTiming();
        }
        pressOnCanvas(*canvas, step++ % 2 ? Qt::Key_Left : Qt::Key_Right);
    }
    const double after = window->document().project().slides.at(0).shapeOverlays.at(middle).frame.x;
    if (!reselect && before == after && step % 2 == 1)
        state.SkipWithError("the nudge did not reach the document");
}
BENCHMARK(BM_CanvasNudge)
    ->ArgNames({"shapes", "first"})
    ->Args({50, 0})
    ->Args({5'000, 0})
    ->Args({50, 1})
    ->Args({5'000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
