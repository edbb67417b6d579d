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

#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/ObjectGroupsFloatingPanel.h"
#include "canvas/PreviewTaskScheduler.h"
#include "tools/bench/BenchmarkSupport.h"
#include "tools/bench/ManyShapesWindow.h"

namespace {

using BenchmarkSupport::Clock;
using BenchmarkSupport::secondsSince;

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
    auto window = ManyShapesWindow::shown(shapes);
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
    auto window = ManyShapesWindow::shown(shapes);
    ObjectGroupsFloatingPanelController& panel = ObjectGroupsFloatingPanelController::shared();
    ManyShapesWindow::ShapeEdit shapeEdit(*window);
    const auto edit = [&] {
        const auto start = Clock::now();
        shapeEdit();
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
    if (!shapeEdit.reachedDocument())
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
    return BenchmarkSupport::run<QApplication, PreviewWorkExitGuard>(argc, argv);
}
