// Showing the start assistant beside showing an empty window of its size, and showing the
// largest help page (Transitions & Ken Burns) in the help window. Run under the offscreen
// platform; each iteration builds, lays out and paints what it shows.
#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <memory>

#include "BrelvoMac/Help/BrelvoHelpView.h"
#include "BrelvoMac/StartAssistant/StartAssistantView.h"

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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The assistant reads its launch setting; keep the user's own settings out of the run.
    QTemporaryDir config;
    if (config.isValid())
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
