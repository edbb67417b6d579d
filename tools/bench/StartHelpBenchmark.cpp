// Showing the start assistant beside showing an empty window of its size, and showing the
// largest help page (Transitions & Ken Burns) in the help window. Run under the offscreen
// platform; each iteration builds, lays out and paints what it shows.
#include <QApplication>

#include <benchmark/benchmark.h>
#include <memory>

#include "BrelvoMac/Help/BrelvoHelpView.h"
#include "BrelvoMac/StartAssistant/StartAssistantView.h"
#include "canvas/PreviewTaskScheduler.h"
#include "tools/bench/BenchmarkSupport.h"

namespace {

void showAndPaint(QWidget& widget)
{
    widget.show();
    widget.repaint();
    QApplication::processEvents();
}

// The reference: a plain window of the assistant's size.
void BM_ShowEmptyWindow(benchmark::State& state)
{
    for (auto _ : state) {
        QWidget window;
        window.setFixedSize(StartAssistantView::kWidth, StartAssistantView::kHeight);
        showAndPaint(window);
    }
}
BENCHMARK(BM_ShowEmptyWindow)->Unit(benchmark::kMicrosecond);

void BM_ShowStartAssistant(benchmark::State& state)
{
    const QStringList recent{
        "/home/user/Projects/Launch Week.brelvo", "/home/user/Projects/Spring Lookbook.brelvo",
        "/home/user/Projects/Recipe Cards.brelvo", "/home/user/Projects/Team Intro.brelvo",
        "/home/user/Projects/Case Study.brelvo"};
    for (auto _ : state) {
        StartAssistantView view(recent, {});
        showAndPaint(view);
    }
}
BENCHMARK(BM_ShowStartAssistant)->Unit(benchmark::kMicrosecond);

void BM_ShowLargestHelpTopic(benchmark::State& state)
{
    BrelvoHelpView view;
    showAndPaint(view);
    for (auto _ : state) {
        view.selectTopic(HelpTopic::transitions);
        view.topicPage()->repaint();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ShowLargestHelpTopic)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // The assistant reads its launch setting; the run keeps the user's own settings out.
    return BenchmarkSupport::run<QApplication, PreviewWorkExitGuard>(argc, argv);
}
