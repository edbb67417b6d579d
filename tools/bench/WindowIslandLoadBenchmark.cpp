// Starting to edit a long rich-text paragraph: the canvas island loads a block of 10^6
// characters in 10^4 runs and lays it out, beside loading the same text without runs in the same
// run. Run under the offscreen platform.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include "BrelvoMac/RichTextEditorIsland/RichTextEditorIslandView.h"

namespace {

constexpr int kLength = 1'000'000;
constexpr int kRuns = 10'000;

RichTextBlock longParagraph(bool withRuns)
{
    static const QString words = QStringLiteral("carousel slide story colour weight tracking ");
    QString text;
    text.reserve(kLength + words.size());
    while (text.size() < kLength)
        text += words;
    text.truncate(kLength);
    RichTextBlock block;
    block.id = QStringLiteral("rich-1");
    block.text = text;
    block.frame = {0.05, 0.05, 0.9, 0.9};
    block.baseStyle.fontSize = 30;
    if (!withRuns)
        return block;
    // Every other stretch of 50 characters styled apart from its neighbours.
    const int span = kLength / kRuns;
    for (int r = 0; r < kRuns; ++r) {
        RichTextRunStyle style;
        switch (r % 4) {
        case 0:
            style.fontWeight = 700;
            break;
        case 1:
            style.isItalic = true;
            break;
        case 2:
            style.colorHex = QStringLiteral("#D03030");
            break;
        default:
            style.fontSize = 40;
            break;
        }
        block.runs.append({{qint64(r) * span, span / 2}, style});
    }
    block.runs = RichTextBlock::normalizedRuns(block.text, block.runs);
    return block;
}

void BM_IslandLoadLongParagraph(benchmark::State& state, bool withRuns)
{
    const RichTextBlock block = longParagraph(withRuns);
    RichTextEditorIslandView island;
    island.resize(1000, 800);
    island.show();
    QApplication::processEvents();
    for (auto _ : state) {
        island.reset();
        island.update(block, {10, 60, 980, 730}, {8, 12, 984, 40}, 1000);
        // The whole paragraph laid out, as the view needs it to scroll.
        benchmark::DoNotOptimize(island.textEdit()->document()->documentLayout()->documentSize());
        QApplication::processEvents();
    }
    state.counters["runs"] = double(block.runs.size());
}
BENCHMARK_CAPTURE(BM_IslandLoadLongParagraph, plain, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_IslandLoadLongParagraph, runs, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
