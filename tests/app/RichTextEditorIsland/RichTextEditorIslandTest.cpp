#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

#include <cmath>
#include <gtest/gtest.h>

#include "BrelvoMac/RichTextEditorIsland/RichTextEditorIslandView.h"
#include "BrelvoMac/RichTextEditorIsland/RichTextIslandDocument.h"
#include "BrelvoMac/RichTextEditorIsland/RichTextIslandToolbar.h"
#include "model/ProjectMutationsText.h"
#include "tests/app/EditorTestWindow.h"

namespace {

const QString kSlide = QStringLiteral("slide-1");
constexpr double kWidth = 400; // the slide on screen, so model size 20 draws at 7.4 points

RichTextBlock sampleBlock()
{
    RichTextBlock block;
    block.id = QStringLiteral("rich-1");
    block.text = QStringLiteral("Light \U0001F600 size\nblack end");
    block.baseStyle.fontSize = 48;
    block.baseStyle.fontWeight = 400;
    block.runs = {
        {{0, 5}, {.fontWeight = 300.0}},
        {{6, 2}, {.fontSize = 20.0}},                  // the emoji, under the 8-point floor
        {{9, 4}, {.fontSize = 6.0, .isItalic = true}}, // "size"
        {{14, 5}, {.fontWeight = 900.0, .colorHex = QStringLiteral("#FF8800")}},
    };
    block.runs = RichTextBlock::normalizedRuns(block.text, block.runs);
    return block;
}

// An island over a document: every edit goes through the editor, as the canvas host does, and
// the stored block comes back to the island.
struct IslandOverDocument
{
    EditorTestWindow window;
    RichTextEditorIslandView island;
    int commits = 0;

    explicit IslandOverDocument(const RichTextBlock& block)
    {
        window.envelope.state.project.slides[0].richTextBlocks = {block};
        island.resize(602, 300);
        island.onRichTextBlockChange = [this](const RichTextBlock& edited) {
            ++commits;
            window.editor().setRichTextBlock(edited, edited.id, kSlide);
            window.undo.endEvent();
            refresh();
        };
        island.show();
        refresh();
    }

    RichTextBlock stored() const { return window.project().slides[0].richTextBlocks[0]; }
    void refresh() { island.update(stored(), {10, 60, 400, 200}, {8, 12, 586, 40}, kWidth); }
    void select(int from, int to)
    {
        QTextCursor cursor(island.textEdit()->document());
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        island.textEdit()->setTextCursor(cursor);
    }
};

} // namespace

TEST(RichTextIslandDocument, BlockThroughTheEditorAndBackIsUnchanged)
{
    const RichTextBlock block = sampleBlock();
    QTextDocument document;
    RichTextIslandDocument::load(document, block, kWidth);
    EXPECT_EQ(document.toPlainText(), block.text);
    const RichTextBlock read = RichTextIslandDocument::read(document, block, kWidth);
    EXPECT_EQ(read.text, block.text);
    EXPECT_EQ(read.runs, block.runs);

    RichTextBlock plain = block;
    plain.runs.clear();
    plain.baseStyle.fontSize = 5; // the base itself under the floor
    plain.baseStyle.fontName = QStringLiteral("system");
    RichTextIslandDocument::load(document, plain, kWidth);
    EXPECT_EQ(RichTextIslandDocument::read(document, plain, kWidth).runs, QList<RichTextRun>{});
}

// The view lays a loaded block out once: one change of the document for all its runs.
TEST(RichTextIslandDocument, ManyRunsLoadAsOneChange)
{
    RichTextBlock block;
    block.id = QStringLiteral("rich-1");
    block.text = QString(QStringLiteral("word ")).repeated(400);
    block.baseStyle.fontSize = 30;
    for (int r = 0; r < 200; r += 2)
        block.runs.append({{r * 10, 10}, {.fontWeight = r % 4 ? 900.0 : 300.0}});
    block.runs = RichTextBlock::normalizedRuns(block.text, block.runs);
    ASSERT_EQ(block.runs.size(), 100);

    RichTextEditorIslandView island;
    QTextDocument& document = *island.textEdit()->document();
    RichTextIslandDocument::load(document, sampleBlock(), kWidth);
    int changes = 0;
    QObject::connect(&document, &QTextDocument::contentsChange, [&] { ++changes; });
    RichTextIslandDocument::load(document, block, kWidth);
    EXPECT_LE(changes, 3); // the clearing and the new text, not a change per run
    const RichTextBlock read = RichTextIslandDocument::read(document, block, kWidth);
    EXPECT_EQ(read.text, block.text);
    EXPECT_EQ(read.runs, block.runs);
}

TEST(RichTextIslandDocument, CommandsKeepWhatTheyDoNotSet)
{
    const RichTextBlock block = sampleBlock();
    QTextDocument document;
    RichTextIslandDocument::load(document, block, kWidth);
    QTextCursor all(&document);
    all.select(QTextCursor::Document);
    RichTextIslandDocument::apply(all, RichTextInlineStyleCommand::underline(true), kWidth);
    RichTextIslandDocument::apply(all, RichTextInlineStyleCommand::colorHex("00ff00"), kWidth);
    const RichTextBlock read = RichTextIslandDocument::read(document, block, kWidth);
    const auto styleAt = [&read](qint64 index) {
        for (const RichTextEffectiveStyleSegment& segment :
             RichTextInlineStyleEngine::effectiveStyleSegments(read)) {
            if (index >= segment.range.location &&
                index < segment.range.location + segment.range.length)
                return segment.style;
        }
        return RichTextResolvedStyle{};
    };
    EXPECT_EQ(styleAt(0).fontWeight, 300);
    EXPECT_EQ(styleAt(6).fontSize, 20);
    EXPECT_EQ(styleAt(9).fontSize, 6);
    EXPECT_TRUE(styleAt(9).isItalic);
    EXPECT_EQ(styleAt(14).fontWeight, 900);
    for (qint64 i : {0, 6, 9, 14}) {
        EXPECT_TRUE(styleAt(i).isUnderlined) << i;
        EXPECT_EQ(styleAt(i).colorHex, QStringLiteral("#00FF00")) << i;
    }

    // A caret changes nothing; a colour that is not six hex digits neither.
    QTextCursor caret(&document);
    caret.setPosition(3);
    RichTextIslandDocument::apply(caret, RichTextInlineStyleCommand::fontSize(99), kWidth);
    RichTextIslandDocument::apply(all, RichTextInlineStyleCommand::colorHex("-00ff00"), kWidth);
    EXPECT_EQ(RichTextIslandDocument::read(document, block, kWidth), read);
}

TEST(RichTextEditorIsland, TypingAndBoldOnAnEmojiAreDocumentEditsThatUndo)
{
    RichTextBlock block;
    block.id = QStringLiteral("rich-1");
    block.text = QStringLiteral("Hi \U0001F600");
    block.baseStyle.fontWeight = 400;
    IslandOverDocument fixture(block);

    fixture.select(5, 5);
    QTest::keyClicks(fixture.island.textEdit(), QStringLiteral("!"));
    EXPECT_EQ(fixture.stored().text, QStringLiteral("Hi \U0001F600!"));
    EXPECT_EQ(fixture.commits, 1);

    fixture.select(3, 5); // the emoji: two UTF-16 units
    QTest::mouseClick(fixture.island.toolbar()->boldButton(), Qt::LeftButton);
    EXPECT_EQ(fixture.stored().runs, (QList<RichTextRun>{{{3, 2}, {.fontWeight = 700.0}}}));
    EXPECT_EQ(fixture.window.undo.undoActionName(), QStringLiteral("Edit Rich Text Block"));
    const QTextCursor kept = fixture.island.textEdit()->textCursor();
    EXPECT_EQ(kept.selectionStart(), 3);
    EXPECT_EQ(kept.selectionEnd(), 5);

    // Ctrl+Z is the document's; the island follows the stored block.
    fixture.island.textEdit()->onUndo = [&fixture] {
        fixture.window.undo.undo();
        fixture.refresh();
    };
    QTest::keyClick(fixture.island.textEdit(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(fixture.stored().runs.isEmpty());
    EXPECT_EQ(RichTextIslandDocument::read(*fixture.island.textEdit()->document(), fixture.stored(),
                                           kWidth)
                  .runs,
              QList<RichTextRun>{});
    QTest::keyClick(fixture.island.textEdit(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(fixture.island.textEdit()->toPlainText(), block.text);
}

TEST(RichTextEditorIsland, CtrlBOverAPartlyBoldSelectionMakesItAllBoldThenPlain)
{
    RichTextBlock block;
    block.id = QStringLiteral("rich-1");
    block.text = QStringLiteral("Big sale today");
    block.baseStyle.fontWeight = 400;
    block.runs = {{{0, 3}, {.fontWeight = 700.0, .isItalic = true}}};
    IslandOverDocument fixture(block);
    QTextEdit* text = fixture.island.textEdit();
    text->setFocus();
    // Bold and italic first, plain after: a toggle first styles the whole selection.
    fixture.select(0, 8);
    EXPECT_FALSE(fixture.island.toolbar()->boldButton()->isChecked());
    QTest::keyClick(text, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(fixture.stored().runs,
              (QList<RichTextRun>{{{0, 3}, {.fontWeight = 700.0, .isItalic = true}},
                                  {{3, 5}, {.fontWeight = 700.0}}}));
    EXPECT_TRUE(fixture.island.toolbar()->boldButton()->isChecked());
    QTest::keyClick(text, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(fixture.stored().runs,
              (QList<RichTextRun>{{{0, 8}, {.fontWeight = 700.0, .isItalic = true}}}));
    // All bold now: the next one takes it away.
    QTest::keyClick(text, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(fixture.stored().runs, (QList<RichTextRun>{{{0, 8}, {.isItalic = true}}}));
}

TEST(RichTextEditorIsland, TextIsAsLargeOnScreenAsOnTheCanvas)
{
    // The canvas draws at 72 dpi: model size 108 on a slide 400 wide is 40 pixels there, and
    // must be 40 pixels in the text view too, whatever the screen's dpi.
    RichTextBlock block;
    block.id = QStringLiteral("rich-1");
    block.text = QStringLiteral("Size");
    block.baseStyle.fontSize = 108;
    IslandOverDocument fixture(block);
    QTextCursor probe(fixture.island.textEdit()->document());
    probe.setPosition(1);
    const QFont drawn = probe.charFormat().font();
    EXPECT_NEAR(QFontInfo(drawn).pixelSize(), 40, 1);
    EXPECT_EQ(fixture.island.toolbar()->sizeField()->text(), QStringLiteral("108"));
}

TEST(RichTextEditorIsland, PasteIsPlainTextInTheCurrentFormat)
{
    RichTextBlock block;
    block.id = QStringLiteral("rich-1");
    block.text = QStringLiteral("ab");
    block.runs = {{{0, 2}, {.fontWeight = 300.0}}};
    IslandOverDocument fixture(block);
    fixture.select(1, 1);
    auto* mime = new QMimeData;
    mime->setHtml(
        QStringLiteral("<b style='font-size:90px'>X</b><img src='file:///etc/hostname'>"));
    mime->setText(QStringLiteral("X"));
    QApplication::clipboard()->setMimeData(mime);
    fixture.island.textEdit()->paste();
    EXPECT_EQ(fixture.stored().text, QStringLiteral("aXb"));
    EXPECT_EQ(fixture.stored().runs, (QList<RichTextRun>{{{0, 3}, {.fontWeight = 300.0}}}));
}

TEST(RichTextEditorIsland, HostClampIsFollowed)
{
    RichTextBlock block;
    block.id = QStringLiteral("rich-1");
    block.text = QStringLiteral("abc");
    IslandOverDocument fixture(block);
    // The host keeps sizes at most 320: the island shows what was stored, not what it sent.
    fixture.island.onRichTextBlockChange = [&fixture](RichTextBlock edited) {
        for (RichTextRun& run : edited.runs) {
            if (run.style.fontSize)
                run.style.fontSize = std::min(*run.style.fontSize, 320.0);
        }
        fixture.window.editor().setRichTextBlock(edited, edited.id, kSlide);
        fixture.refresh();
    };
    fixture.select(0, 3);
    fixture.island.apply(RichTextInlineStyleCommand::fontSize(500));
    EXPECT_EQ(fixture.stored().runs, (QList<RichTextRun>{{{0, 3}, {.fontSize = 320.0}}}));
    EXPECT_FALSE(fixture.island.sync().pendingFingerprint());
    EXPECT_EQ(fixture.island.toolbar()->sizeField()->text(), QStringLiteral("320"));
    QTest::keyClicks(fixture.island.textEdit(), QStringLiteral("z"));
    EXPECT_EQ(fixture.stored().text, QStringLiteral("z"));
}

TEST(RichTextIslandToolbar, FamiliesAndClamps)
{
    EXPECT_EQ(RichTextIslandToolbar::fontFamilies({"beta", "System", "Alpha", " ", "SYSTEM"}),
              (QStringList{"System", "Alpha", "beta"}));
    // Folded by family as the inspector lists them: no foundry suffix can be chosen and stored.
    EXPECT_EQ(RichTextIslandToolbar::fontFamilies({"C059 [urw]", "Alpha", "C059 [other]"}),
              (QStringList{"System", "Alpha", "C059"}));
    const RichTextIslandToolbar installed;
    for (int i = 0; i < installed.fontPopup()->count(); ++i)
        EXPECT_FALSE(installed.fontPopup()->itemText(i).endsWith(u']'))
            << installed.fontPopup()->itemText(i).toStdString();
    RichTextIslandToolbar toolbar;
    QList<RichTextInlineStyleCommand> sent;
    toolbar.onCommand = [&sent](const RichTextInlineStyleCommand& c) { sent.append(c); };
    const auto type = [](QLineEdit* field, const QString& text) {
        field->setText(text);
        field->setModified(true);
        emit field->editingFinished();
    };
    type(toolbar.sizeField(), "400");
    type(toolbar.sizeField(), "2");
    type(toolbar.trackingField(), "-50");
    type(toolbar.sizeField(), "nan");
    type(toolbar.trackingField(), "inf");
    EXPECT_EQ(sent, (QList<RichTextInlineStyleCommand>{
                        RichTextInlineStyleCommand::fontSize(320),
                        RichTextInlineStyleCommand::fontSize(8),
                        RichTextInlineStyleCommand::letterSpacing(-20),
                        RichTextInlineStyleCommand::fontSize(8), // refused: the shown size again
                        RichTextInlineStyleCommand::letterSpacing(-20),
                    }));
    EXPECT_EQ(toolbar.sizeField()->text(), QStringLiteral("8"));

    sent.clear();
    RichTextResolvedStyle style;
    style.fontName = QStringLiteral("No Such Family 1234");
    style.fontWeight = 450;
    toolbar.showStyle(style);
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(toolbar.selectedFontTitle(), QStringLiteral("System"));
    // The nearest listed weight, never the first item for a weight off the hundreds.
    EXPECT_EQ(toolbar.weightPopup()->currentText(), QStringLiteral("500"));
    EXPECT_FALSE(toolbar.boldButton()->isChecked());
    const struct
    {
        double weight;
        const char* shown;
    } weights[] = {{860, "900"}, {840, "800"},  {400, "400"},
                   {40, "100"},  {1000, "900"}, {std::nan(""), "400"}};
    for (const auto& w : weights) {
        style.fontWeight = w.weight;
        toolbar.showStyle(style);
        EXPECT_EQ(toolbar.weightPopup()->currentText(), QString::fromLatin1(w.shown)) << w.weight;
    }
    EXPECT_TRUE(sent.isEmpty());
    style.fontWeight = 650;
    toolbar.showStyle(style);
    EXPECT_TRUE(toolbar.boldButton()->isChecked());
    toolbar.boldButton()->click(); // unbold
    EXPECT_EQ(sent, QList<RichTextInlineStyleCommand>{RichTextInlineStyleCommand::fontWeight(400)});
}

// On a canvas narrower than the island, the bar keeps to the part of the canvas the viewport
// shows: it narrows, then wraps onto two rows growing upwards, never cutting a control.
TEST(RichTextIslandToolbar, StaysOverTheVisibleCanvas)
{
    const struct
    {
        double canvasWidth;
        int viewportWidth; // the island's parent, which clips it
        int width;
        int height;
    } cases[] = {
        {800, 900, 586, 40}, // room enough: the regular bar
        {500, 900, 484, 40}, // narrower, on one row
        {380, 900, 364, 72}, // wrapped
        {500, 400, 384, 72}, // the viewport shows less than the canvas
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.canvasWidth);
        QWidget viewport;
        viewport.resize(c.viewportWidth, 600);
        RichTextEditorIslandView island(&viewport);
        const double islandWidth = std::max(c.canvasWidth, 602.0);
        const double overhang = (islandWidth - c.canvasWidth) / 2;
        // The canvas centred in the viewport, the island centred on the canvas.
        const double canvasX = (c.viewportWidth - c.canvasWidth) / 2;
        island.setGeometry(QRectF(canvasX - overhang, 0, islandWidth, 500).toAlignedRect());
        island.setToolbarRoom(QRectF(overhang, 0, c.canvasWidth, 500));
        viewport.show();
        const QRectF requested((islandWidth - 586) / 2, 200, 586, 40);
        island.update(sampleBlock(), {overhang + 20, 248, 200, 60}, requested, kWidth);
        const QRect bar = island.toolbarGeometry();
        EXPECT_EQ(bar.width(), c.width);
        EXPECT_EQ(bar.height(), c.height);
        EXPECT_EQ(bar.bottom(), QRectF(requested).toAlignedRect().bottom()); // bottom kept
        const QRect shown = QRect(island.mapFromParent(QPoint(0, 0)), viewport.size())
                                .intersected(QRectF(overhang, 0, c.canvasWidth, 500).toRect());
        EXPECT_TRUE(shown.contains(bar)) << bar.x() << " " << bar.right();
        QList<QRect> placed;
        for (QWidget* control : island.toolbar()->focusableControls()) {
            const QRect r = control->geometry();
            EXPECT_TRUE(island.toolbar()->rect().contains(r))
                << control->accessibleName().toStdString();
            for (const QRect& other : placed)
                EXPECT_FALSE(other.intersects(r)) << control->accessibleName().toStdString();
            placed.append(r);
        }
    }
}

// Every control of the bar, the stepper arrows among them, has a name a reader can say.
TEST(RichTextIslandToolbar, EveryControlHasAName)
{
    RichTextIslandToolbar toolbar;
    QStringList names;
    for (QWidget* control : toolbar.findChildren<QWidget*>()) {
        if (!qobject_cast<QAbstractButton*>(control) && !qobject_cast<QComboBox*>(control) &&
            !qobject_cast<QLineEdit*>(control))
            continue;
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(node, nullptr);
        EXPECT_FALSE(node->text(QAccessible::Name).isEmpty()) << control->metaObject()->className();
        names.append(node->text(QAccessible::Name));
    }
    for (const char* name :
         {"Increase font size", "Decrease font size", "Increase tracking", "Decrease tracking"})
        EXPECT_TRUE(names.contains(QLatin1String(name))) << name;
}
