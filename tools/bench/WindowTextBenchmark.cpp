// Keystrokes in a document window on a slide holding a 2,000-character rich-text block of 20
// runs and a plain text block, each beside a renderSlide of that slide at 1080x1350 measured in
// the same run: one key typed into the canvas island (decode, the host's edit, the inspector and
// canvas refresh, the repaint) and one typed into the inspector's text field of the plain block.
// Keys alternate between a letter and Backspace, so the text keeps its length. The x_render
// counter is the keystroke's share of one render (medians of both). Run under the offscreen
// platform.
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <memory>
#include <vector>

#include "BrelvoMac/Canvas/RichTextIslandHost.h"
#include "BrelvoMac/Canvas/StoryboardView.h"
#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/Inspector/ProjectInspectorView.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/RichTextEditorIsland/RichTextEditorIslandView.h"
#include "BrelvoMac/WorkspaceContentView.h"
#include "model/ProjectMutationsSlides.h"
#include "rendering/SlideRenderer.h"
#include "tools/bench/BenchmarkSupport.h"

namespace {

constexpr int kRichLength = 2000;
constexpr int kRuns = 20;
const QString kSlideId = QStringLiteral("slide-1");
const QString kRichId = QStringLiteral("rich-1");
const QString kTextId = QStringLiteral("text-1");

RichTextBlock richBlock()
{
    static const QStringList words = {QStringLiteral("carousel"), QStringLiteral("slide"),
                                      QStringLiteral("story"),    QStringLiteral("colour"),
                                      QStringLiteral("weight"),   QStringLiteral("tracking")};
    QString text;
    for (int i = 0; text.size() < kRichLength; ++i) {
        text += words[i % words.size()];
        text += i % 23 == 22 ? u'\n' : u' ';
    }
    text.truncate(kRichLength);
    RichTextBlock block;
    block.id = kRichId;
    block.text = text;
    block.frame = {0.06, 0.06, 0.88, 0.7};
    block.baseStyle.fontSize = 30;
    // 20 runs of 100 units, every other one styled differently from its neighbours.
    const int span = kRichLength / kRuns;
    for (int r = 0; r < kRuns; ++r) {
        RichTextRunStyle style;
        switch (r % 4) {
        case 0:
            style.fontWeight = 700;
            break;
        case 1:
            style.isItalic = true;
            style.colorHex = QStringLiteral("#FF8800");
            break;
        case 2:
            style.fontSize = 38;
            style.letterSpacing = 2;
            break;
        default:
            style.fontWeight = 300;
            style.isUnderlined = true;
            break;
        }
        block.runs.append({{r * span, span}, style});
    }
    block.runs = RichTextBlock::normalizedRuns(block.text, block.runs);
    return block;
}

ProjectEnvelope textSlideProject()
{
    ProjectEnvelope envelope = ProjectEnvelope::emptyProject(QStringLiteral("Bench"));
    envelope.state.project.slides.clear();
    Slide slide = ProjectMutations::newSlide(kSlideId, QStringLiteral("Slide 1"));
    slide.richTextBlocks = {richBlock()};
    TextBlock caption;
    caption.id = kTextId;
    caption.text = QStringLiteral("Swipe for the whole story of this carousel");
    caption.frame = {0.1, 0.82, 0.8, 0.1};
    slide.textBlocks = {caption};
    slide.normalizeCanvasObjectOrder();
    envelope.state.project.slides.append(slide);
    envelope.state.selectedSlideId = kSlideId;
    return envelope;
}

using BenchmarkSupport::secondsSince;

// CPU seconds of the calling thread: the keystroke's own work, which a busy machine changes
// less than its wall-clock time.
double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Seconds of one renderSlide of the slide at export size: the median of a few, taken right
// after the keystrokes so that both see the same machine.
double renderSeconds()
{
    const ProjectEnvelope envelope = textSlideProject();
    const Project& project = envelope.state.project;
    const SlideRenderer renderer;
    const RenderOptions options = RenderOptions::forExport(1080, 1350);
    std::vector<double> seconds;
    for (int i = 0; i < 5; ++i) {
        const auto start = std::chrono::steady_clock::now();
        auto panels = renderer.renderSlide(project.slides.first(), project, options);
        benchmark::DoNotOptimize(panels);
        seconds.push_back(secondsSince(start));
    }
    return median(std::move(seconds));
}

std::unique_ptr<NativeWorkspaceView> textWindow()
{
    ProjectDocumentContents contents;
    contents.envelope = textSlideProject();
    auto window = std::make_unique<NativeWorkspaceView>(
        std::make_unique<CarouselProjectDocument>(contents, QString(), false));
    window->setInteractive(false);
    window->show();
    window->editState()->inspectorScopeRawValue = QStringLiteral("text");
    QApplication::processEvents();
    return window;
}

// One key into the widget, then whatever the window does before it is idle again (the undo
// group's end, the repaints).
void type(QWidget* widget, int index)
{
    const bool letter = index % 2 == 0;
    QKeyEvent press(QEvent::KeyPress, letter ? Qt::Key_A : Qt::Key_Backspace, Qt::NoModifier,
                    letter ? QStringLiteral("a") : QString());
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, letter ? Qt::Key_A : Qt::Key_Backspace, Qt::NoModifier,
                      letter ? QStringLiteral("a") : QString());
    QApplication::sendEvent(widget, &release);
    QApplication::processEvents();
}

template <class Edit> void placeCaret(Edit* edit, int position)
{
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(position);
    edit->setTextCursor(cursor);
}

// The counters use medians, so a stall of the shared machine does not decide the ratio.
void timeKeys(benchmark::State& state, QWidget* target)
{
    int index = 0;
    std::vector<double> keys;
    std::vector<double> threadKeys;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double threadStart = threadSeconds();
        type(target, index++);
        keys.push_back(secondsSince(start));
        threadKeys.push_back(threadSeconds() - threadStart);
    }
    const double key = median(std::move(keys));
    state.counters["key_main_cpu_ms"] = median(std::move(threadKeys)) * 1e3;
    const double render = renderSeconds();
    state.counters["key_ms"] = key * 1e3;
    state.counters["render_ms"] = render * 1e3;
    state.counters["x_render"] = render > 0 ? key / render : 0;
}

void BM_IslandKeystroke(benchmark::State& state)
{
    auto window = textWindow();
    {
        auto edit = window->editState();
        edit->setSelectedRichTextBlockId(kRichId);
        edit->editingRichTextBlockId = kRichId;
    }
    QApplication::processEvents();
    auto* island = qobject_cast<RichTextEditorIslandView*>(
        window->contentView()->storyboard()->islandHost()->islandWidget());
    if (!island || !island->isVisible()) {
        state.SkipWithError("the island is not shown");
        return;
    }
    island->textEdit()->setFocus();
    placeCaret(island->textEdit(), kRichLength / 2);
    timeKeys(state, island->textEdit());
}
BENCHMARK(BM_IslandKeystroke)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_InspectorTextKeystroke(benchmark::State& state)
{
    auto window = textWindow();
    window->editState()->setSelectedTextBlockId(kTextId);
    QApplication::processEvents();
    QPlainTextEdit* field = nullptr;
    for (QPlainTextEdit* candidate : window->inspectorView()->findChildren<QPlainTextEdit*>()) {
        if (candidate->accessibleName() == QStringLiteral("Text") && candidate->isVisible())
            field = candidate;
    }
    if (!field) {
        state.SkipWithError("the text field is not shown");
        return;
    }
    field->setFocus();
    placeCaret(field, 5);
    timeKeys(state, field);
}
BENCHMARK(BM_InspectorTextKeystroke)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The reference: rendering the same slide at export size.
void BM_RenderTextSlide(benchmark::State& state)
{
    const ProjectEnvelope envelope = textSlideProject();
    const Project& project = envelope.state.project;
    const SlideRenderer renderer;
    const RenderOptions options = RenderOptions::forExport(1080, 1350);
    for (auto _ : state) {
        auto panels = renderer.renderSlide(project.slides.first(), project, options);
        benchmark::DoNotOptimize(panels);
    }
}
BENCHMARK(BM_RenderTextSlide)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
