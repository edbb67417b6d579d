// A document window on one slide of many shapes: one edit of a shape through the document
// editor, then the window's refresh and repaint, with and without the objects panel open. The
// slide of 10,000 shapes beside the slide of 500 in the same run: linear is 20 times. Run under
// the offscreen platform.
#include <QApplication>

#include <benchmark/benchmark.h>
#include <memory>

#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/ObjectGroupsFloatingPanel.h"
#include "tools/bench/ManyShapesWindow.h"

namespace {

void BM_WindowRefreshAfterShapeEdit(benchmark::State& state)
{
    const int count = int(state.range(0));
    const bool panel = state.range(1) != 0;
    auto window = ManyShapesWindow::shown(count);
    if (panel)
        window->showObjectGroupsPanel();
    ManyShapesWindow::ShapeEdit edit(*window);
    // The first build of the views and their deferred work stay out of the timing.
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        edit();
    }
    for (auto _ : state)
        edit();
    if (!edit.reachedDocument())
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
