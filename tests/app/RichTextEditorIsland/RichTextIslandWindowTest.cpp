#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "BrelvoMac/Canvas/RichTextIslandHost.h"
#include "BrelvoMac/Canvas/StoryboardView.h"
#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/Inspector/ProjectInspectorView.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/RichTextEditorIsland/RichTextEditorIslandView.h"
#include "BrelvoMac/RichTextEditorIsland/RichTextIslandToolbar.h"
#include "BrelvoMac/TypingUndoKeystroke.h"
#include "BrelvoMac/WorkspaceContentView.h"
#include "tests/app/AppTestSupport.h"

namespace {

const QString kBlock = QStringLiteral("rich-1");

// A shown window over one slide with two rich-text blocks, the first edited on the canvas
// through the inspector's "Edit on Canvas".
struct EditingWindow
{
    std::unique_ptr<NativeWorkspaceView> window;

    explicit EditingWindow(bool finalPreviewFirst = false)
    {
        ProjectEnvelope envelope = envelopeWithSlides(1);
        for (const QString& id : {kBlock, QStringLiteral("rich-2")}) {
            RichTextBlock block;
            block.id = id;
            block.text = QStringLiteral("Hi \U0001F600 there");
            block.frame = {0.1, id == kBlock ? 0.3 : 0.7, 0.6, 0.12};
            envelope.state.project.slides[0].richTextBlocks.append(block);
        }
        envelope.state.project.slides[0].normalizeCanvasObjectOrder();
        ProjectDocumentContents contents;
        contents.envelope = envelope;
        window = std::make_unique<NativeWorkspaceView>(
            std::make_unique<CarouselProjectDocument>(contents, QString(), false));
        window->setInteractive(false);
        // Confirms every alert (the delete question).
        window->setAlertPresenter(
            WorkspaceAlertPresenter([](const WorkspaceAlert&) { return 0; }, {}));
        window->resize(1440, 900);
        window->show();
        {
            auto edit = window->editState();
            edit->inspectorScopeRawValue = QStringLiteral("text");
            edit->setSelectedRichTextBlockId(kBlock);
        }
        if (finalPreviewFirst)
            window->contentView()->storyboard()->setPreviewMode(StoryboardPreviewMode::final);
        QApplication::processEvents();
        click<QPushButton>(QStringLiteral("Edit on Canvas"));
        QApplication::processEvents(); // the island takes focus and selects all a turn later
    }

    template <class Button> void click(const QString& text)
    {
        for (Button* button : window->inspectorView()->findChildren<Button*>()) {
            if ((button->text() == text || button->accessibleName() == text) &&
                button->isVisible()) {
                button->click();
                return;
            }
        }
        ADD_FAILURE() << "no visible button " << text.toStdString();
    }

    RichTextIslandHost& host() const { return *window->contentView()->storyboard()->islandHost(); }
    RichTextEditorIslandView* island() const
    {
        return qobject_cast<RichTextEditorIslandView*>(host().islandWidget());
    }
    const WorkspaceWindowState& state() const { return window->state(); }
    const RichTextBlock& stored() const
    {
        return window->document().project().slides.at(0).richTextBlocks.at(0);
    }
    void select(int from, int to) const
    {
        QTextCursor cursor(island()->textEdit()->document());
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        island()->textEdit()->setTextCursor(cursor);
    }
};

QColorDialog* shownColorDialog()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QColorDialog*>(top); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

} // namespace

TEST(RichTextIslandWindow, TypingEditsTheDocumentAndTheSelectionReachesTheWindow)
{
    EditingWindow w;
    ASSERT_TRUE(w.host().isEditing());
    ASSERT_TRUE(w.island() && w.island()->isVisible());
    EXPECT_EQ(w.state().editingRichTextBlockId, kBlock);
    const qint64 length = w.stored().text.size();
    EXPECT_EQ(w.state().richTextInlineSelection,
              (RichTextInlineSelection{kBlock, {0, length}})); // selected on arrival

    w.select(3, 5); // the emoji
    EXPECT_EQ(w.state().richTextInlineSelection, (RichTextInlineSelection{kBlock, {3, 2}}));
    QTest::keyClicks(w.island()->textEdit(), QStringLiteral("yo"));
    QApplication::processEvents();
    EXPECT_EQ(w.stored().text, QStringLiteral("Hi yo there"));
    EXPECT_EQ(w.window->undoManager().undoActionName(), QStringLiteral("Edit Rich Text Block"));
    EXPECT_FALSE(w.state().richTextInlineSelection); // a caret is no selection

    // Ctrl+Z in the island undoes in the document, and the island follows it.
    QTest::keyClick(w.island()->textEdit(), Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_NE(w.stored().text, QStringLiteral("Hi yo there"));
    EXPECT_EQ(w.island()->textEdit()->toPlainText(), w.stored().text);

    // After a reload the clamped selection is the window's; ending editing clears it.
    w.select(0, 2);
    ASSERT_TRUE(w.state().richTextInlineSelection);
    w.host().requestEndEditing();
    QApplication::processEvents();
    EXPECT_FALSE(w.state().editingRichTextBlockId);
    EXPECT_FALSE(w.state().richTextInlineSelection);
    w.select(1, 3); // the hidden island no longer writes
    EXPECT_FALSE(w.state().richTextInlineSelection);
}

// A value the store clamps shows as stored, also when the clamp leaves the document as it was
// and so brings no refresh; on a caret nothing is stored and the field shows the text's size.
TEST(RichTextIslandWindow, FieldsShowTheStoredValueAfterAnEdit)
{
    EditingWindow w;
    ASSERT_TRUE(w.island());
    RichTextIslandToolbar* toolbar = w.island()->toolbar();
    const auto type = [](QLineEdit* field, const QString& text) {
        field->setText(text);
        field->setModified(true);
        emit field->editingFinished();
    };
    const auto storedSize = [&w] {
        for (const RichTextRun& run : w.stored().runs) {
            if (run.range.location == 0 && run.style.fontSize)
                return *run.style.fontSize;
        }
        return w.stored().baseStyle.fontSize;
    };
    w.select(0, 2);
    for (const char* typed : {"9", "9", "11"}) {
        SCOPED_TRACE(typed);
        type(toolbar->sizeField(), QString::fromLatin1(typed));
        EXPECT_EQ(storedSize(), 12);
        EXPECT_EQ(toolbar->sizeField()->text(), QStringLiteral("12"));
        QApplication::processEvents();
        EXPECT_EQ(toolbar->sizeField()->text(), QStringLiteral("12"));
        EXPECT_FALSE(w.island()->sync().pendingFingerprint());
    }

    w.select(1, 1);
    type(toolbar->sizeField(), QStringLiteral("200"));
    EXPECT_EQ(storedSize(), 12);
    EXPECT_EQ(toolbar->sizeField()->text(), QStringLiteral("12"));
}

TEST(RichTextIslandWindow, DeletingTheEditedBlockEndsEditing)
{
    const std::vector<std::pair<const char*, std::function<void(EditingWindow&)>>> paths = {
        {"inspector", [](EditingWindow& w) { w.click<QToolButton>("Delete Rich Text"); }},
        {"menu",
         [](EditingWindow& w) {
             // As the user opens the menu: its items are enabled then.
             for (QMenu* menu : w.window->menuBar()->findChildren<QMenu*>())
                 emit menu->aboutToShow();
             for (QAction* action : w.window->menuBar()->findChildren<QAction*>()) {
                 if (action->text().remove(u'&') == QStringLiteral("Delete Object")) {
                     action->trigger();
                     return;
                 }
             }
             ADD_FAILURE() << "no Delete Object command";
         }},
    };
    for (const auto& [name, remove] : paths) {
        EditingWindow w;
        ASSERT_TRUE(w.host().isEditing()) << name;
        remove(w);
        EXPECT_EQ(w.window->document().project().slides[0].richTextBlocks.size(), 1) << name;
        EXPECT_FALSE(w.state().editingRichTextBlockId) << name;
        EXPECT_FALSE(w.state().richTextInlineSelection) << name;
        // Undo brings the block back but not the editing.
        w.window->undo();
        QApplication::processEvents();
        EXPECT_EQ(w.window->document().project().slides[0].richTextBlocks.size(), 2) << name;
        EXPECT_FALSE(w.host().isEditing()) << name;
    }
}

TEST(RichTextIslandWindow, TypingIsOneUndoStepPerBurst)
{
    qint64 now = 0;
    TypingUndoKeystroke::setClockForTesting([&now] { return now; });
    EditingWindow w;
    const QString original = w.stored().text;
    const int end = int(original.size());
    w.select(end, end);
    UndoManager& undo = w.window->undoManager();
    const qsizetype before = undo.undoCount();
    // Key by key, each its own user event, as typed.
    const auto type = [&](const QString& text) {
        for (const QChar c : text) {
            QTest::keyClick(w.island()->textEdit(), c.toLatin1());
            QApplication::processEvents();
            now += 120;
        }
    };
    type(QStringLiteral("hello"));
    EXPECT_EQ(w.stored().text, original + QStringLiteral("hello"));
    EXPECT_EQ(undo.undoCount(), before + 1);
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Edit Rich Text Block"));

    now += 1500; // a pause
    type(QStringLiteral("!"));
    EXPECT_EQ(undo.undoCount(), before + 2);
    w.select(0, 0); // the caret moves elsewhere
    type(QStringLiteral("A"));
    EXPECT_EQ(undo.undoCount(), before + 3);

    QTest::keyClick(w.island()->textEdit(), Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(w.stored().text, original + QStringLiteral("hello!"));
    QTest::keyClick(w.island()->textEdit(), Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(w.stored().text, original + QStringLiteral("hello"));
    QTest::keyClick(w.island()->textEdit(), Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(w.stored().text, original);
    TypingUndoKeystroke::setClockForTesting({});
}

TEST(RichTextIslandWindow, EditOnCanvasFromTheFinalPreviewSwitchesToEdit)
{
    EditingWindow w(true);
    EXPECT_EQ(w.window->contentView()->storyboard()->previewMode(), StoryboardPreviewMode::edit);
    EXPECT_EQ(w.state().editingRichTextBlockId, kBlock);
    ASSERT_TRUE(w.host().isEditing());
    EXPECT_TRUE(w.island() && w.island()->isVisible());

    // Ending editing leaves the mode as it is; the final preview chosen again stays.
    w.window->contentView()->storyboard()->setPreviewMode(StoryboardPreviewMode::final);
    w.host().requestEndEditing();
    QApplication::processEvents();
    EXPECT_EQ(w.window->contentView()->storyboard()->previewMode(), StoryboardPreviewMode::final);
}

TEST(RichTextIslandWindow, ColorDialogCancelAndEscapePutTheColoursBack)
{
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "escape" : "cancel");
        EditingWindow w;
        ASSERT_TRUE(w.island());
        w.select(0, 2);
        const RichTextBlock before = w.stored();
        w.island()->toolbar()->colorButton()->click();
        QColorDialog* dialog = shownColorDialog();
        ASSERT_TRUE(dialog);
        QStringList buttons;
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->isVisible())
                buttons.append(button->text().remove(u'&'));
        EXPECT_TRUE(buttons.contains(QStringLiteral("OK"))) << buttons.join(u',').toStdString();
        EXPECT_TRUE(buttons.contains(QStringLiteral("Cancel"))) << buttons.join(u',').toStdString();

        dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
        dialog->setCurrentColor(QColor(0xAB, 0xCD, 0xEF));
        QApplication::processEvents();
        ASSERT_NE(w.stored().runs, before.runs);
        if (escape)
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            dialog->reject();
        QApplication::processEvents();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(w.stored().runs, before.runs);
        EXPECT_EQ(w.stored().text, before.text);
    }

    // OK keeps the colour picked.
    EditingWindow w;
    w.select(0, 2);
    w.island()->toolbar()->colorButton()->click();
    QColorDialog* dialog = shownColorDialog();
    ASSERT_TRUE(dialog);
    dialog->setCurrentColor(QColor(0xAB, 0xCD, 0xEF));
    dialog->accept();
    QApplication::processEvents();
    ASSERT_FALSE(w.stored().runs.isEmpty());
    EXPECT_EQ(w.stored().runs.at(0).style.colorHex, QStringLiteral("#ABCDEF"));
}

namespace {

// The style of the stored block at one character.
RichTextResolvedStyle storedStyleAt(const RichTextBlock& block, qint64 at)
{
    const QList<RichTextEffectiveStyleSegment> segments =
        RichTextInlineStyleEngine::effectiveStyleSegments(block, RichTextRange{at, 1});
    return segments.isEmpty() ? RichTextResolvedStyle{} : segments.first().style;
}

// What a reader is told about the focused control: that it is focused, and its name (a pop-up
// is named by the application's own interface for combo boxes).
bool announcedAsFocused(QWidget* control)
{
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(control);
    if (!node || !node->state().focused)
        return false;
    return qobject_cast<QComboBox*>(control) ||
           node->text(QAccessible::Name) == control->accessibleName();
}

} // namespace

// Ctrl+B, Ctrl+I and Ctrl+U style the selected words, from the text and from the bar, and
// Ctrl+I never reaches the menu's Import Image while the island has focus.
TEST(RichTextIslandWindow, StyleChordsToggleTheSelectionAndBeatTheMenu)
{
    EditingWindow w;
    ASSERT_TRUE(w.island());
    w.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.window.get()));
    QApplication::processEvents();
    int imports = 0;
    for (QAction* action : w.window->findChildren<QAction*>())
        if (action->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_I))
            QObject::connect(action, &QAction::triggered, [&imports] { ++imports; });
    RichTextIslandTextEdit* text = w.island()->textEdit();
    ASSERT_EQ(QApplication::focusWidget(), text);
    w.select(0, 2);
    // A new block's text is bold: the first Ctrl+B takes it off the selected words.
    const double base = storedStyleAt(w.stored(), 0).fontWeight;
    const double toggled = base >= 650 ? 400 : 700;

    QTest::keyClick(text, Qt::Key_B, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(storedStyleAt(w.stored(), 0).fontWeight, toggled);
    EXPECT_EQ(storedStyleAt(w.stored(), 5).fontWeight, base); // outside the selection
    EXPECT_EQ(w.window->undoManager().undoActionName(), QStringLiteral("Edit Rich Text Block"));
    QTest::keyClick(text, Qt::Key_B, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(storedStyleAt(w.stored(), 0).fontWeight, base >= 650 ? 700 : 400);

    QTest::keyClick(text, Qt::Key_I, Qt::ControlModifier);
    QTest::keyClick(text, Qt::Key_U, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_TRUE(storedStyleAt(w.stored(), 1).isItalic);
    EXPECT_TRUE(storedStyleAt(w.stored(), 1).isUnderlined);
    EXPECT_FALSE(storedStyleAt(w.stored(), 5).isItalic);
    EXPECT_EQ(text->textCursor().selectionStart(), 0);
    EXPECT_EQ(text->textCursor().selectionEnd(), 2);

    // From the bar the chords act on the text's selection too.
    QTest::keyClick(text, Qt::Key_F6);
    ASSERT_TRUE(w.island()->toolbar()->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_FALSE(storedStyleAt(w.stored(), 1).isItalic);
    EXPECT_EQ(imports, 0);
    EXPECT_TRUE(w.host().isEditing());

    // Outside the island the menu's chord works as before.
    w.window->inspectorView()->setFocus();
    QTest::keyClick(w.window->inspectorView(), Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(imports, 1);
}

// F6 and Ctrl+Tab go into the bar and back; Tab goes round the bar's controls, each taking
// focus from the keyboard only and announced to readers as it does.
TEST(RichTextIslandWindow, F6AndCtrlTabMoveBetweenTextAndBar)
{
    EditingWindow w;
    ASSERT_TRUE(w.island());
    w.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.window.get()));
    QApplication::processEvents();
    RichTextIslandTextEdit* text = w.island()->textEdit();
    RichTextIslandToolbar* toolbar = w.island()->toolbar();
    ASSERT_EQ(QApplication::focusWidget(), text);
    w.select(1, 4);
    const QList<QWidget*> controls = toolbar->focusableControls();
    ASSERT_EQ(controls.size(), 8);
    for (QWidget* control : controls) {
        EXPECT_TRUE(control->focusPolicy() & Qt::TabFocus)
            << control->accessibleName().toStdString();
        EXPECT_FALSE(control->accessibleName().isEmpty());
    }
    // A click on a pop-up or a segment leaves focus in the text.
    EXPECT_FALSE(toolbar->fontPopup()->focusPolicy() & Qt::ClickFocus);
    EXPECT_FALSE(toolbar->boldButton()->focusPolicy() & Qt::ClickFocus);

    QTest::keyClick(text, Qt::Key_F6);
    EXPECT_EQ(QApplication::focusWidget(), toolbar->fontPopup());
    EXPECT_TRUE(announcedAsFocused(toolbar->fontPopup()));
    for (int i = 1; i <= int(controls.size()); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* expected = controls.at(i % controls.size());
        EXPECT_EQ(QApplication::focusWidget(), expected) << i;
        EXPECT_TRUE(announcedAsFocused(expected)) << i;
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), controls.last());

    // Back to the text with its selection kept, and in again with Ctrl+Tab; Escape leaves too.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    EXPECT_EQ(QApplication::focusWidget(), text);
    EXPECT_EQ(text->textCursor().selectionStart(), 1);
    EXPECT_EQ(text->textCursor().selectionEnd(), 4);
    QTest::keyClick(text, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), toolbar->fontPopup());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), text);
    QTest::keyClick(text, Qt::Key_F6);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), text);
    EXPECT_TRUE(w.host().isEditing());
    EXPECT_EQ(w.stored().text, QStringLiteral("Hi \U0001F600 there")); // no key was typed

    // Up and Down in the size field step the selected text's size.
    QTest::keyClick(text, Qt::Key_F6);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), toolbar->sizeField());
    const double size = storedStyleAt(w.stored(), 1).fontSize;
    QTest::keyClick(toolbar->sizeField(), Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_EQ(storedStyleAt(w.stored(), 1).fontSize, size + 1);
    EXPECT_EQ(storedStyleAt(w.stored(), 0).fontSize, size);
}
