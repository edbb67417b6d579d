/*
 * Sends simulated key presses to a live workspace window and checks which command runs, where the
 * focus lands and what undo restores. The workspace tests build a window over a small in-memory
 * project, drive it with QTest and read the outcome from the document, the window state or
 * QApplication::focusWidget(). Keys follow the focus, so the workspace windows are shown,
 * activated and waited for first, and events are processed wherever a result may arrive later. The
 * window services and the typing clock are set through static calls and outlive a single window,
 * so the tests that replace them reset them at the end.
 */
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "BrelvoMac/Canvas/InteractiveSlideCanvas.h"
#include "BrelvoMac/Canvas/StoryboardView.h"
#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/CommandMenuMnemonics.h"
#include "BrelvoMac/DocumentMenuBar.h"
#include "BrelvoMac/DocumentMenuModel.h"
#include "BrelvoMac/Inspector/ProjectInspectorView.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/Sidebar/AssetsDestinationView.h"
#include "BrelvoMac/Sidebar/ProjectSidebarView.h"
#include "BrelvoMac/TypingUndoKeystroke.h"
#include "BrelvoMac/WorkspaceAlertDialogs.h"
#include "BrelvoMac/WorkspaceContentView.h"
#include "tests/app/AppTestSupport.h"

namespace {

// A shown, active window over three slides.
std::unique_ptr<NativeWorkspaceView> shownWindow()
{
    ProjectDocumentContents contents;
    contents.envelope = envelopeWithSlides(3);
    auto window = std::make_unique<NativeWorkspaceView>(
        std::make_unique<CarouselProjectDocument>(contents, QString(), false));
    window->setInteractive(false);
    window->resize(1440, 900);
    window->show();
    window->activateWindow();
    // An ASSERT macro needs a function that returns void, so a failed wait is recorded here and
    // the window is still handed back.
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QApplication::processEvents();
    return window;
}

// A field that claims every chord for itself, as a line edit does with Ctrl+E (end of line)
// where the desktop's key scheme has it.
class GreedyLineEdit : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;
    // Counts ShortcutOverride events, not finished key presses, so a test compares it before and
    // after a key rather than with a fixed total.
    int claimedKeys = 0;

protected:
    // Qt offers a key to the focused widget as a ShortcutOverride before it looks for a matching
    // shortcut. Accepting the event asks for the key to arrive as ordinary input, which would
    // normally keep a menu shortcut from firing. Other events go to QLineEdit unchanged.
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride) {
            ++claimedKeys;
            event->accept();
            return true;
        }
        return QLineEdit::event(event);
    }
};

// Finds the field by its placeholder text and returns null when no field in the sidebar carries
// it, so a test that types into the result asserts on it first.
QLineEdit* slideSearch(NativeWorkspaceView& window)
{
    for (QLineEdit* field : window.sidebarView()->findChildren<QLineEdit*>()) {
        if (field->placeholderText() == QStringLiteral("Search Slides"))
            return field;
    }
    return nullptr;
}

} // namespace

TEST(KeyboardUse, WindowOpensWithFocusOnTheCanvas)
{
    const auto window = shownWindow();
    InteractiveSlideCanvas* canvas = window->contentView()->storyboard()->canvas();
    ASSERT_TRUE(canvas);
    // The canvas must hold the focus itself; a child or a neighbour with the focus fails the
    // comparison.
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(canvas));
    EXPECT_NE(QApplication::focusWidget(), static_cast<QWidget*>(slideSearch(*window)));
}

TEST(KeyboardUse, MenuShortcutsWinOverTheFocusedFieldsOwnBindings)
{
    int exports = 0;
    // The services are shared through static calls, so the current set is copied, one callback is
    // replaced in the copy, and the saved set goes back at the end.
    const NativeWorkspaceView::Services saved = NativeWorkspaceView::services();
    NativeWorkspaceView::Services services = saved;
    services.exportCarouselImages = [&exports](NativeWorkspaceView&) { ++exports; };
    NativeWorkspaceView::setServices(services);
    {
        // The inner block destroys the window before the saved services return, so this window
        // lives entirely with the counting callback.
        const auto window = shownWindow();
        QLineEdit* search = slideSearch(*window);
        ASSERT_TRUE(search);
        search->setFocus();
        QTest::keyClicks(search, QStringLiteral("slide"));
        // Typing left the cursor at 5. From 0, an "end of line" reaction to Ctrl+E would move it
        // to 5, so a position still at 0 shows that the field did not act on the chord.
        search->setCursorPosition(0);
        // Ctrl+E is "end of line" to a line edit on this desktop, and Export Carousel Images.
        QTest::keyClick(search, Qt::Key_E, Qt::ControlModifier);
        EXPECT_EQ(exports, 1);
        EXPECT_EQ(search->cursorPosition(), 0);
        // The field keeps its select all and its typing.
        QTest::keyClick(search, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(search->selectedText(), QStringLiteral("slide"));
        // Ctrl+A selected "slide", so the typed x replaces the whole text and leaves "x"; without
        // the selection it would have been added to the word.
        QTest::keyClick(search, Qt::Key_X);
        EXPECT_EQ(search->text(), QStringLiteral("x"));

        // The sidebar view is the parent, so the field sits inside the window whose shortcuts are
        // tested and is deleted along with it.
        auto* greedy = new GreedyLineEdit(window->sidebarView());
        greedy->show();
        greedy->setFocus();
        QTest::keyClick(greedy, Qt::Key_E, Qt::ControlModifier);
        // The count goes from 1 to 2 although the field accepts each ShortcutOverride it receives,
        // so the export wins even over a widget that claims the chord.
        EXPECT_EQ(exports, 2);
        // Its own chords stay its own.
        const int claimed = greedy->claimedKeys;
        // Ctrl+A must still reach the field as a ShortcutOverride, so its count rises while the
        // export count stays at 2.
        QTest::keyClick(greedy, Qt::Key_A, Qt::ControlModifier);
        EXPECT_GT(greedy->claimedKeys, claimed);
        EXPECT_EQ(exports, 2);
    }
    NativeWorkspaceView::setServices(saved);
}

// Checks the rule directly, without a window: textFieldKeepsKey() answers true for a key the field
// handles itself and false for one left to the menus.
TEST(KeyboardUse, TextFieldKeepsItsOwnChordsOnly)
{
    struct KeyCase
    {
        QKeyCombination key;
        bool fieldKeeps;
    };
    // Typing, cursor movement, selection, clipboard and undo keys stay with the field; the listed
    // command chords and Alt+F do not. Modifiers alone don't decide it: Ctrl+Shift+Z is kept while
    // Ctrl+Shift+E is not.
    const KeyCase cases[] = {
        {Qt::Key_A, true},
        {Qt::SHIFT | Qt::Key_A, true},
        {Qt::Key_Backspace, true},
        {Qt::Key_Left, true},
        {Qt::SHIFT | Qt::Key_End, true},
        {Qt::CTRL | Qt::Key_C, true},
        {Qt::CTRL | Qt::Key_V, true},
        {Qt::CTRL | Qt::Key_X, true},
        {Qt::CTRL | Qt::Key_A, true},
        {Qt::CTRL | Qt::Key_Z, true},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Z, true},
        {Qt::CTRL | Qt::Key_Left, true},
        {Qt::CTRL | Qt::Key_Backspace, true},
        {Qt::CTRL | Qt::Key_E, false},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_E, false},
        {Qt::CTRL | Qt::Key_D, false},
        {Qt::CTRL | Qt::Key_K, false},
        {Qt::CTRL | Qt::Key_S, false},
        {Qt::ALT | Qt::Key_F, false},
    };
    for (const KeyCase& c : cases) {
        // Names the chord in a failure message, since the cases share one expectation.
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        EXPECT_EQ(DocumentMenuModel::textFieldKeepsKey(c.key), c.fieldKeeps);
    }
}

TEST(KeyboardUse, AlertOpensWithFocusOnItsDefaultButton)
{
    const auto window = shownWindow();
    WorkspaceAlert alert = WorkspaceAlert::confirmation(
        WorkspaceAlert::Icon::information, QStringLiteral("Saved to Global Library"), {},
        QStringLiteral("Show Library"), WorkspaceAlert::Role::accept, false);
    ASSERT_EQ(alert.defaultButton, 1); // not the first button: the box alone would focus that
    const QString defaultTitle = alert.buttons.at(alert.defaultButton).title;
    QString focusedTitle;
    // exec() blocks until the box closes, so the check is queued beforehand and runs inside the
    // event loop that exec() starts.
    QTimer::singleShot(0, window.get(), [&] {
        // Gives the box time to appear and take the focus before the focus is read.
        QTest::qWait(50);
        // If something other than a push button has the focus, the title stays empty and the
        // comparison after exec() fails.
        if (auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget()))
            focusedTitle = button->text();
        // Closing the box is what lets exec() return; without it the test would wait for an
        // answer.
        if (auto* box = window->findChild<QMessageBox*>())
            box->reject();
    });
    WorkspaceAlertDialogs::exec(alert, window.get());
    // Button texts carry a mnemonic mark, as "&Save" does for "Save", so the mark is taken off
    // before the text is compared with the alert's plain title.
    EXPECT_EQ(CommandMenuMnemonics::plain(focusedTitle), defaultTitle);
}

TEST(KeyboardUse, UndoShowsTheSlideItChanged)
{
    const auto window = shownWindow();
    window->editor().setSlideTitle(QStringLiteral("Edited"), QStringLiteral("slide-3"));
    // Closes the current undo event, so the title edit is a finished step before the selection
    // moves.
    window->undoManager().endEvent();
    // Moves away from the edited slide, so that finding slide-3 selected after the undo proves
    // that undo went there.
    window->selectSlide(QStringLiteral("slide-1"));
    ASSERT_EQ(window->state().resolvedSelectedSlideId(), QStringLiteral("slide-1"));

    window->undo();
    EXPECT_EQ(window->document().project().slides.at(2).title, QStringLiteral("Slide 3"));
    EXPECT_EQ(window->state().resolvedSelectedSlideId(), QStringLiteral("slide-3"));

    // Undo has already selected slide-3, so the selection moves away again; otherwise the check
    // after redo would pass without redo doing anything.
    window->selectSlide(QStringLiteral("slide-1"));
    window->redo();
    EXPECT_EQ(window->state().resolvedSelectedSlideId(), QStringLiteral("slide-3"));
}

// Covers the moment after a button has removed its own reason to be used: the focus must land on a
// widget in the page from which Ctrl+Z reaches the document's undo.
TEST(KeyboardUse, DeleteUnusedLeavesTheFocusWhereCtrlZUndoesIt)
{
    ProjectDocumentContents contents;
    contents.envelope = envelopeWithSlides(2);
    // The project needs an asset that can be deleted as unused, so this test builds its own window
    // instead of calling shownWindow().
    contents.envelope.state.project.assets.append(
        Asset::make(QStringLiteral("spare"),
                    AssetSource::managedFile(QStringLiteral("Assets/originals/spare.png")),
                    MediaType::image, QStringLiteral("spare.png")));
    NativeWorkspaceView window(
        std::make_unique<CarouselProjectDocument>(contents, QString(), false));
    window.setInteractive(false);
    window.resize(1440, 900);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.editState()->setSidebarSelection(WorkspaceSidebarSelection::assets());
    QApplication::processEvents();

    QPushButton* deleteUnused = nullptr;
    for (QPushButton* button : window.contentView()->assetsPage()->findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("Delete Unused"))
            deleteUnused = button;
    }
    // A disabled button ignores Space, so its state is checked here, where a failure points at the
    // setup rather than at the deletion.
    ASSERT_TRUE(deleteUnused && deleteUnused->isEnabled());
    deleteUnused->setFocus(Qt::TabFocusReason);
    QTest::keyClick(deleteUnused, Qt::Key_Space);
    QApplication::processEvents();
    ASSERT_TRUE(window.document().project().assets.isEmpty());

    // The focus is read again after the deletion, because the test is about where it went and not
    // about the button that was pressed.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    // A text input keeps Ctrl+Z for its own undo, so the asset would not come back from there.
    EXPECT_FALSE(DocumentMenuBar::isTextInputWidget(focus)) << focus->metaObject()->className();
    EXPECT_TRUE(window.contentView()->assetsPage()->isAncestorOf(focus));
    // The key goes to whichever widget has the focus, as a user's would, and the asset count must
    // return from 0 to 1.
    QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(window.document().project().assets.size(), 1);
}

TEST(KeyboardUse, InspectorTypingIsOneUndoStepPerBurst)
{
    qint64 now = 0;
    // The clock reads a local variable by reference, so the test controls time in milliseconds and
    // must remove the clock before that variable goes out of scope.
    TypingUndoKeystroke::setClockForTesting([&now] { return now; });
    const auto window = shownWindow();
    // The scope is written straight into the edit state; processing events afterwards lets the
    // inspector show the project's fields before they are searched.
    window->editState()->inspectorScopeRawValue = QStringLiteral("project");
    QApplication::processEvents();
    QLineEdit* title = nullptr;
    for (QLineEdit* field : window->inspectorView()->findChildren<QLineEdit*>()) {
        // The name alone may not be enough to tell fields apart, so the one on screen is taken.
        if (field->accessibleName() == QStringLiteral("Title") && field->isVisible())
            title = field;
    }
    ASSERT_TRUE(title);
    title->setFocus();
    // Puts the cursor at the end without selecting, so that typing extends "Test" instead of
    // replacing it.
    title->end(false);
    UndoManager& undo = window->undoManager();
    // Later counts are measured from here, so steps already on the stack don't matter.
    const qsizetype before = undo.undoCount();
    // Types one character at a time, handling events after each and moving the clock on by 100 ms,
    // so keys within a burst are close together but not simultaneous.
    const auto type = [&](const char* text) {
        for (const char* c = text; *c; ++c) {
            QTest::keyClick(title, *c);
            QApplication::processEvents();
            now += 100;
        }
    };
    // Three keys make one step: the title becomes "Testabc" while the undo count rises by 1, not
    // 3.
    type("abc");
    EXPECT_EQ(window->document().project().title, QStringLiteral("Testabc"));
    EXPECT_EQ(undo.undoCount(), before + 1);
    QTest::keyClick(title, Qt::Key_Backspace);
    QApplication::processEvents();
    EXPECT_EQ(undo.undoCount(), before + 1) << "Backspace goes on with the burst";

    // Leaving the field ends the burst.
    window->contentView()->storyboard()->canvas()->setFocus();
    title->setFocus();
    // The clock has moved only by the 100 ms steps, so the new undo step comes from the focus
    // change and not from a pause. The title is now "Testabd".
    type("d");
    EXPECT_EQ(undo.undoCount(), before + 2);
    // The first undo removes just the "d" and gives "Testab"; the second takes back "abc" together
    // with its Backspace and gives "Test".
    window->undo();
    EXPECT_EQ(window->document().project().title, QStringLiteral("Testab"));
    window->undo();
    EXPECT_EQ(window->document().project().title, QStringLiteral("Test"));
    TypingUndoKeystroke::setClockForTesting({});
}

// The Text field's own Ctrl+Z undoes one burst: a pause or leaving the field ends it.
TEST(KeyboardUse, TheTextFieldsOwnUndoEndsAtAPauseOrAFocusChange)
{
    qint64 now = 0;
    TypingUndoKeystroke::setClockForTesting([&now] { return now; });
    ProjectDocumentContents contents;
    contents.envelope = envelopeWithSlides(1);
    TextBlock block;
    block.id = QStringLiteral("t");
    block.text = QStringLiteral("Hi");
    contents.envelope.state.project.slides[0].textBlocks = {block};
    contents.envelope.state.project.slides[0].normalizeCanvasObjectOrder();
    NativeWorkspaceView window(
        std::make_unique<CarouselProjectDocument>(contents, QString(), false));
    window.setInteractive(false);
    window.resize(1440, 900);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Selects the text block on the canvas, so that the inspector's Text field edits this block.
    window.editState()->setPrimaryCanvasSelection(CanvasSelection::object(
        CanvasObjectReferenceKind::textBlock, QStringLiteral("slide-1"), QStringLiteral("t")));
    window.editState()->inspectorScopeRawValue = QStringLiteral("text");
    QApplication::processEvents();
    QPlainTextEdit* field = nullptr;
    for (QPlainTextEdit* edit : window.inspectorView()->findChildren<QPlainTextEdit*>())
        if (edit->accessibleName() == QStringLiteral("Text") && edit->isVisible())
            field = edit;
    ASSERT_TRUE(field);
    field->setFocus();
    field->moveCursor(QTextCursor::End);
    const auto type = [&](const char* text) {
        for (const char* c = text; *c; ++c) {
            QTest::keyClick(field, *c);
            QApplication::processEvents();
            now += 100;
        }
    };
    // Reads the text from the document, so the checks show that the field's own undo also reaches
    // the stored project and does not merely change what is displayed.
    const auto stored = [&window] {
        return window.document().project().slides[0].textBlocks[0].text;
    };
    type("ab");
    // The jump separates "ab" from "cd", so one Ctrl+Z turns "Hiabcd" into "Hiab" rather than
    // "Hi".
    now += 120'000; // two minutes
    type("cd");
    ASSERT_EQ(stored(), QStringLiteral("Hiabcd"));
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(field->toPlainText(), QStringLiteral("Hiab"));
    EXPECT_EQ(stored(), QStringLiteral("Hiab"));

    // Here the focus change is the boundary: "ef" is typed, the canvas takes the focus, then "gh"
    // follows with no long pause. Undo therefore turns "Hiabefgh" into "Hiabef".
    type("ef");
    window.contentView()->storyboard()->canvas()->setFocus();
    field->setFocus();
    type("gh");
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(field->toPlainText(), QStringLiteral("Hiabef"));
    TypingUndoKeystroke::setClockForTesting({});
}

// Delete on a row of the Slides list deletes that slide, as Delete Slide does, and never the
// objects selected on the canvas.
TEST(KeyboardUse, DeleteOnASlideRowDeletesTheSlide)
{
    const auto window = shownWindow();
    window->selectSlide(QStringLiteral("slide-2"));
    QApplication::processEvents();
    QListWidget* slides = window->sidebarView()->slideList();
    slides->setFocus(Qt::TabFocusReason);
    // Rows count from 0, so row 1 is slide-2, the slide selected above.
    slides->setCurrentRow(1);
    QApplication::processEvents();
    // The two passes take the project from three slides to two and then to one, which sets up the
    // last-slide check below.
    for (const Qt::Key key : {Qt::Key_Delete, Qt::Key_Backspace}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        const qsizetype before = window->document().project().slides.size();
        // The focus is looked up for each key, so the second press also shows that the first
        // deletion left the focus where deleting still works.
        QTest::keyClick(QApplication::focusWidget(), key);
        QApplication::processEvents();
        EXPECT_EQ(window->document().project().slides.size(), before - 1);
        EXPECT_EQ(window->undoManager().undoActionName(), QStringLiteral("Delete Slide"));
        // Ends the undo event, so the next deletion is not part of this one.
        window->undoManager().endEvent();
    }
    // The last slide stays, as the toolbar's command keeps it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_EQ(window->document().project().slides.size(), 1);
}

TEST(KeyboardUse, ReturnAndSpaceOpenTheSidebarRowWithFocus)
{
    const auto window = shownWindow();
    ProjectSidebarView* sidebar = window->sidebarView();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        // Each pass starts from a selected slide; otherwise the sidebar selection left by the
        // previous key could satisfy the checks.
        window->selectSlide(QStringLiteral("slide-2"));
        QApplication::processEvents();
        // Overview is alone in its list: focus makes it current, no arrow can choose it.
        QListWidget* project = sidebar->projectList();
        project->setFocus(Qt::TabFocusReason);
        // NoUpdate makes the row current without selecting it, so opening the row is left to the
        // key press.
        project->setCurrentRow(0, QItemSelectionModel::NoUpdate);
        QTest::keyClick(project, key);
        QApplication::processEvents();
        EXPECT_EQ(window->state().resolvedSidebarSelection(),
                  WorkspaceSidebarSelection::projectOverview());

        QListWidget* libraries = sidebar->libraryList();
        libraries->setFocus(Qt::TabFocusReason);
        libraries->setCurrentRow(0, QItemSelectionModel::NoUpdate);
        QTest::keyClick(libraries, key);
        QApplication::processEvents();
        EXPECT_NE(window->state().resolvedSidebarSelection(),
                  WorkspaceSidebarSelection::projectOverview());
        // Compares the selection with the value stored on the row itself, so the test depends on
        // the first library row but not on which library it is.
        EXPECT_EQ(window->state().resolvedSidebarSelection().storageValue(),
                  libraries->item(0)->data(Qt::UserRole + 1).toString());
    }
}

TEST(KeyboardUse, ReturnPressesAFocusedButtonOutsideADialogOnly)
{
    QWidget panel;
    auto* push = new QPushButton(QStringLiteral("Push"), &panel);
    auto* tool = new QToolButton(&panel);
    tool->setText(QStringLiteral("Tool"));
    auto* check = new QCheckBox(QStringLiteral("Check"), &panel);
    auto* layout = new QVBoxLayout(&panel);
    // The pointers have three different types, so the list type is spelled out; the compiler could
    // not deduce a common one.
    for (QWidget* w : std::initializer_list<QWidget*>{push, tool, check})
        layout->addWidget(w);
    panel.show();
    panel.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    int pushes = 0;
    int tools = 0;
    QObject::connect(push, &QPushButton::clicked, [&] { ++pushes; });
    QObject::connect(tool, &QToolButton::clicked, [&] { ++tools; });
    push->setFocus();
    QTest::keyClick(push, Qt::Key_Return);
    // Enter on the keypad arrives as its own key with the keypad modifier and must count as a
    // press, unlike the Ctrl chord that follows. Return and Enter together give the expected 2.
    QTest::keyClick(push, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(push, Qt::Key_Return, Qt::ControlModifier); // a chord is not a press
    EXPECT_EQ(pushes, 2);
    tool->setFocus();
    QTest::keyClick(tool, Qt::Key_Return);
    EXPECT_EQ(tools, 1);
    check->setFocus();
    QTest::keyClick(check, Qt::Key_Return);
    EXPECT_FALSE(check->isChecked()); // Space alone toggles a check box

    // In a dialog Return keeps choosing the default button.
    QDialog dialog;
    auto* other = new QPushButton(QStringLiteral("Other"), &dialog);
    auto* accept = new QPushButton(QStringLiteral("OK"), &dialog);
    auto* dialogLayout = new QVBoxLayout(&dialog);
    dialogLayout->addWidget(other);
    dialogLayout->addWidget(accept);
    accept->setDefault(true);
    int others = 0;
    QObject::connect(other, &QPushButton::clicked, [&] { ++others; });
    QObject::connect(accept, &QPushButton::clicked, &dialog, &QDialog::accept);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Inside a dialog, a focused auto-default button becomes the default one. Turning this off
    // keeps OK as the default while Other has the focus, which is the case to be tested.
    other->setAutoDefault(false);
    other->setFocus();
    QTest::keyClick(other, Qt::Key_Return);
    // Other has the focus yet gets no click, and the dialog ends as accepted, so Return went to
    // the default button.
    EXPECT_EQ(others, 0);
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
}

TEST(KeyboardUse, F10OpensTheFirstMenu)
{
    const auto window = shownWindow();
    QMenuBar* bar = window->menuBar();
    ASSERT_FALSE(bar->actions().isEmpty());
    QMenu* first = bar->actions().constFirst()->menu();
    ASSERT_TRUE(first);
    int shown = 0;
    QObject::connect(first, &QMenu::aboutToShow, [&] { ++shown; });
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    // The key goes to the focused widget and not to the menu bar, so it has to find its way to the
    // bar as it would for a user.
    QTest::keyClick(focus, Qt::Key_F10);
    QApplication::processEvents();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(bar->activeAction(), bar->actions().constFirst());
    // Closes the popup so that it does not stay open past the checks.
    first->close();
}

TEST(KeyboardUse, AlertButtonsAnswerToTheirMnemonics)
{
    const auto window = shownWindow();
    // The same key can mean different buttons: Alt+D picks "Don't Save" at index 1 in the first
    // case and "Delete" at index 0 in the last.
    const struct
    {
        QStringList titles;
        QStringList marked;
        Qt::Key key;
        int chosen;
    } cases[] = {
        {{"Save", "Don't Save", "Cancel"}, {"&Save", "&Don't Save", "&Cancel"}, Qt::Key_D, 1},
        {{"Delete", "Cancel"}, {"&Delete", "&Cancel"}, Qt::Key_C, 1},
        {{"Delete", "Cancel"}, {"&Delete", "&Cancel"}, Qt::Key_D, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.titles.join(u'/').toStdString());
        WorkspaceAlert alert;
        alert.title = QStringLiteral("Question");
        // The last title gets the reject role and the others accept, so Cancel is the rejecting
        // button in all three cases.
        for (qsizetype i = 0; i < c.titles.size(); ++i)
            alert.buttons.append({c.titles[i], i + 1 == c.titles.size()
                                                   ? WorkspaceAlert::Role::reject
                                                   : WorkspaceAlert::Role::accept});
        alert.defaultButton = 0;
        alert.escapeButton = int(c.titles.size() - 1);
        QStringList shown;
        // Queued before exec() for the same reason as in the default-button test: the box exists
        // only while exec() is running.
        QTimer::singleShot(0, window.get(), [&] {
            QTest::qWait(20);
            auto* box = window->findChild<QMessageBox*>();
            if (!box)
                return;
            // Mnemonics answer in the active window.
            box->activateWindow();
            QTest::qWaitForWindowActive(box);
            for (QAbstractButton* button : box->buttons())
                shown.append(button->text());
            // The texts are read before this key because it should close the box. The wait that
            // follows is bounded at 100 rounds of 10 ms, and a box still open is then rejected so
            // that exec() can return.
            QTest::keyClick(box, c.key, Qt::AltModifier);
            // The button presses itself as a click would, a moment later.
            for (int i = 0; i < 100 && box->isVisible(); ++i)
                QTest::qWait(10);
            if (box->isVisible())
                box->reject();
        });
        EXPECT_EQ(WorkspaceAlertDialogs::exec(alert, window.get()), c.chosen);
        // Both lists are sorted, so the marked titles are compared without depending on the order
        // in which the box returns its buttons.
        shown.sort();
        QStringList expected = c.marked;
        expected.sort();
        EXPECT_EQ(shown, expected);
    }
}

TEST(KeyboardUse, TabWalksTheWindowFromTopLeftToBottomRightThroughNamedVisibleStopsOnly)
{
    const auto window = shownWindow();
    QWidget* start = window->sidebarView()->slideList();
    start->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QList<QWidget*> stops;
    // The walk normally ends when Tab comes back to the first stop; the limit of 80 ends it if
    // that never happens.
    for (int i = 0; i < 80; ++i) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        if (!stops.isEmpty() && focus == stops.constFirst())
            break;
        stops.append(focus);
        QTest::keyClick(focus, Qt::Key_Tab);
        QApplication::processEvents();
    }
    ASSERT_GT(stops.size(), 5);
    QStringList walked;
    for (QWidget* stop : stops)
        walked.append(QString::fromLatin1(stop->metaObject()->className()) + u':' +
                      QAccessible::queryAccessibleInterface(stop)->text(QAccessible::Name));
    SCOPED_TRACE(walked.join(u" > ").toStdString());
    // The toolbar along the top, then the sidebar, the middle and the inspector: once round the
    // window, the areas fall back only where Tab wraps from the inspector to the toolbar.
    const QToolBar* toolbar = window->findChild<QToolBar*>();
    ASSERT_TRUE(toolbar);
    // Numbers the areas in the expected walking order. Anything outside the toolbar, the sidebar
    // and the inspector counts as the middle.
    const auto areaOf = [&window, toolbar](QWidget* stop) {
        if (toolbar->isAncestorOf(stop))
            return 0;
        if (window->sidebarView()->isAncestorOf(stop))
            return 1;
        return window->inspectorView()->isAncestorOf(stop) ? 3 : 2;
    };
    int wraps = 0;
    QSet<int> seen;
    for (qsizetype i = 0; i < stops.size(); ++i) {
        QWidget* stop = stops[i];
        SCOPED_TRACE(walked[i].toStdString());
        seen.insert(areaOf(stop));
        // Compares each stop with the one before it, in a circle: with 10 stops, index 0 is
        // compared with index 9. Areas 1, 1, 2, 3, 0 fall once, from 3 to 0, while a walk of 1, 2,
        // 1, 3, 0 falls twice and fails.
        if (areaOf(stop) < areaOf(stops[(i + stops.size() - 1) % stops.size()]))
            ++wraps;
        EXPECT_TRUE(stop->isVisible());
        // Item views and text inputs are scroll areas too, but they take keys themselves, so they
        // are allowed as stops.
        EXPECT_FALSE(qobject_cast<QAbstractScrollArea*>(stop) &&
                     !qobject_cast<QAbstractItemView*>(stop) &&
                     !DocumentMenuBar::isTextInputWidget(stop))
            << "a scroll area is no stop of its own";
        EXPECT_FALSE(
            QAccessible::queryAccessibleInterface(stop)->text(QAccessible::Name).isEmpty());
    }
    EXPECT_EQ(wraps, 1);
    // A walk that skips an area can still wrap exactly once, as 1, 2, 0 does, so all four areas
    // must also have been visited.
    EXPECT_EQ(seen, (QSet<int>{0, 1, 2, 3}));
}
