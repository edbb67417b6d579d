/*
 * Drives the objects panel of a real document window with clicks, key presses, drops and
 * accessibility calls, then checks the slide, the shared canvas selection and the undo history.
 * Most tests open a PanelWindow on a small slide, act on a list through its rows, call settle() so
 * that deferred edits arrive, and read the results back from the window. The panel itself belongs
 * to one shared controller, whose visibility, saved frame and last fitted size outlive a single
 * call. The controller tests therefore clear the saved frame before and after themselves, and the
 * component test removes what it put in the shared library.
 */
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <gtest/gtest.h>

#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/CommandMenuMnemonics.h"
#include "BrelvoMac/Components/ComponentLibraryRow.h"
#include "BrelvoMac/Components/ComponentsControlSurface.h"
#include "BrelvoMac/Components/GlobalComponentsControlSurface.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/ObjectGroupsFloatingPanel.h"
#include "BrelvoMac/ObjectsPanel/ComponentListView.h"
#include "BrelvoMac/ObjectsPanel/ObjectGroupListView.h"
#include "BrelvoMac/ObjectsPanel/ObjectGroupsControlSurface.h"
#include "BrelvoMac/ObjectsPanel/ObjectGroupsFloatingPanelView.h"
#include "BrelvoMac/ObjectsPanel/SlideObjectListModel.h"
#include "BrelvoMac/ObjectsPanel/SlideObjectListView.h"
#include "BrelvoMac/WorkspaceAlertDialogs.h"
#include "model/GlobalComponentLibraryStore.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/ObjectsPanel/ObjectsPanelFixture.h"
#include "tests/app/ObjectsPanel/ObjectsPanelWindowFixture.h"

using namespace ObjectsPanelWindowFixture;

// Each drop is paired with its own drag data, as in a real drag. The second drop is made on the
// list as the first one left it, so it also shows that rows and stored order stay in step.
TEST(ObjectsPanelView, ARowDropReordersInOneUndoStep)
{
    // The rows run front-most first while order() runs back-most first, so the two lists read in
    // opposite directions: rows icon, star, text stand for the order a, b, c.
    PanelWindow panel(threeObjectSlide());
    ASSERT_NE(panel.view, nullptr);
    SlideObjectListView* list = panel.view->objectList();
    ASSERT_EQ(list->listModel()->rowCount(), 3);

    // The top row dropped on the lower half of the bottom row becomes the back-most object.
    QMimeData* data = panel.view->beginObjectDrag(itemOf(list, kC));
    // The offset 30 falls in the lower half of the row and means "below it". The icon ends under
    // the back-most row, so it becomes the first entry of the order: c, a, b.
    EXPECT_TRUE(dropOn(list, data, rowPoint(list, kA, 30)));
    // The test owns the mime data, since no drag object is there to take it over.
    delete data;
    panel.settle();
    EXPECT_EQ(panel.order(), (QList<CanvasObjectReference>{refC, refA, refB}));
    EXPECT_EQ(panel.window->undoManager().undoActionName(), QStringLiteral("Reorder Objects"));
    // A finished drop must also forget the dragged row, or later foreign data could be taken for
    // part of the same drag.
    EXPECT_FALSE(panel.view->draggedObjectReference().has_value());
    // The rows follow, front-most on top.
    EXPECT_LT(list->rowRect(kB).top(), list->rowRect(kA).top());
    EXPECT_LT(list->rowRect(kA).top(), list->rowRect(kC).top());

    // The upper half of a row puts the dragged row above it.
    data = panel.view->beginObjectDrag(itemOf(list, kC));
    // The rows are now star, text, icon. Offset 10 is in the star's upper half, so the icon goes
    // above it, giving icon, star, text, which is a, b, c from the back.
    EXPECT_TRUE(dropOn(list, data, rowPoint(list, kB, 10)));
    delete data;
    panel.settle();
    EXPECT_EQ(panel.order(), (QList<CanvasObjectReference>{refA, refB, refC}));
    panel.window->undo();
    // Two drops take two undos: the first brings back c, a, b and the second a, b, c. The expected
    // order equals the one before the undos, so only both steps together end here.
    panel.window->undo();
    EXPECT_EQ(panel.order(), (QList<CanvasObjectReference>{refA, refB, refC}));
}

// A drop counts as a reorder only when its data carries the panel's private type and names a row
// of the slide shown. Matching plain text is not enough, even while a row drag is recorded.
TEST(ObjectsPanelView, PlainTextFromElsewhereNeverReorders)
{
    PanelWindow panel(threeObjectSlide());
    SlideObjectListView* list = panel.view->objectList();
    // A text that looks like a row id, while a row drag of this panel is still recorded.
    delete panel.view->beginObjectDrag(itemOf(list, kC));
    QMimeData foreign;
    foreign.setText(kC);
    EXPECT_FALSE(panel.view->acceptsDrop(&foreign, nullptr));
    EXPECT_FALSE(dropOn(list, &foreign, rowPoint(list, kA, 30)));
    panel.settle();
    EXPECT_EQ(panel.order(), (QList<CanvasObjectReference>{refA, refB, refC}));
    // The unchanged order alone would not show a reorder that moved the row to its own place, so
    // the history must be empty too.
    EXPECT_FALSE(panel.window->undoManager().canUndo());

    // The private type naming a row of another slide is refused as well.
    QMimeData other;
    other.setText(kC);
    // The payload is the slide id, a line break and the row id. The row id matches a row here, but
    // the panel shows "slide-1", so the slide part has to cause the refusal.
    other.setData(ObjectGroupsFloatingPanelView::rowMimeType(), "slide-9\niconOverlay:c");
    EXPECT_FALSE(panel.view->acceptsDrop(&other, nullptr));
    // No drop succeeded in this test, so the drag recorded at the top has to be ended by hand.
    panel.view->endObjectDrag();
    EXPECT_FALSE(panel.view->draggedObjectReference().has_value());
}

// The name editor is opened three times in a row on the same object: once to store a name, once to
// clear it and once to abandon it. The undo count goes 1, 2, 2, as only the first two change the
// slide.
TEST(ObjectsPanelView, F2RenamesAndReturnCommitsOnce)
{
    PanelWindow panel(threeObjectSlide());
    SlideObjectListView* list = panel.view->objectList();
    list->setFocus();
    click(list, kB);
    QTest::keyClick(list, Qt::Key_F2);
    // The editor exists only while a row is being renamed, so it is looked up again after each
    // opening instead of keeping the old pointer.
    auto* field = nameEditor(list, QStringLiteral("objectRowName"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QStringLiteral("Star"));
    EXPECT_EQ(field->placeholderText(), QStringLiteral("Object name"));
    // Selecting everything first makes the typed text replace "Star" instead of being added to it.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral(" Badge "));
    QTest::keyClick(field, Qt::Key_Return);
    panel.settle();
    // The blanks around " Badge " are trimmed before the name is stored.
    EXPECT_EQ(panel.slide().shapeOverlays[0].objectName, QStringLiteral("Badge"));
    // A line edit can finish both on Return and on losing the focus. The count of 1 shows that the
    // two together still store the name once.
    EXPECT_EQ(panel.window->undoManager().undoCount(), 1);
    EXPECT_EQ(panel.window->undoManager().undoActionName(), QStringLiteral("Edit Shape"));
    EXPECT_EQ(SlideObjectListModel::detailText(itemOf(list, kB)),
              QStringLiteral("Shape - Custom name"));

    // Return opens the editor too; clearing the name brings the default title back and never
    // stores it as a name.
    QTest::keyClick(list, Qt::Key_Return);
    field = nameEditor(list, QStringLiteral("objectRowName"));
    ASSERT_NE(field, nullptr);
    field->clear();
    QTest::keyClick(field, Qt::Key_Return);
    panel.settle();
    // The name must be absent, not an empty string. The title then falls back to the default,
    // "Star".
    EXPECT_FALSE(panel.slide().shapeOverlays[0].objectName.has_value());
    EXPECT_EQ(itemOf(list, kB).title, QStringLiteral("Star"));
    EXPECT_EQ(panel.window->undoManager().undoCount(), 2);

    // Escape in the editor gives the name up and leaves the panel open.
    QTest::keyClick(list, Qt::Key_F2);
    field = nameEditor(list, QStringLiteral("objectRowName"));
    ASSERT_NE(field, nullptr);
    QTest::keyClicks(field, QStringLiteral("Dropped"));
    QTest::keyClick(field, Qt::Key_Escape);
    panel.settle();
    EXPECT_FALSE(panel.slide().shapeOverlays[0].objectName.has_value());
    // Escape pressed in the list closes the panel, so the editor has to keep the key to itself
    // while a name is being typed.
    EXPECT_TRUE(ObjectGroupsFloatingPanelController::shared().isPanelVisible());
    EXPECT_EQ(panel.window->undoManager().undoCount(), 2);
}

// The list holds no selection of its own: clicks and keys write to the window's selection set, and
// the rows show whatever that set contains. Each step starts from the selection the step before it
// left.
TEST(ObjectsPanelView, ClicksAndKeysShareTheCanvasSelection)
{
    PanelWindow panel(threeObjectSlide());
    const QString slideId = QStringLiteral("slide-1");
    SlideObjectListView* list = panel.view->objectList();
    click(list, kC);
    // The rows from top to bottom are icon, star, text, so the Shift-click takes in the star
    // between the two clicked rows.
    click(list, kA, Qt::ShiftModifier);
    // The set keeps the order of the range from the anchor to the clicked row, and its first entry
    // doubles as the single canvas selection.
    const QList<CanvasSelection> expected = {CanvasSelection::object(refC, slideId),
                                             CanvasSelection::object(refB, slideId),
                                             CanvasSelection::object(refA, slideId)};
    EXPECT_EQ(panel.window->state().activeObjectSelectionSet(), expected);
    EXPECT_EQ(panel.window->state().canvasSelection(), expected.first());
    EXPECT_TRUE(rowSelected(list, kB));

    // Ctrl-click removes one; a canvas selection shows in the rows.
    click(list, kA, Qt::ControlModifier);
    EXPECT_FALSE(rowSelected(list, kA));
    // This replaces the set from the canvas side, without touching the list, so the rows must
    // follow a change they did not start.
    panel.window->editState()->setCanvasObjectSelectionSet(
        {CanvasSelection::object(refA, slideId)});
    EXPECT_TRUE(rowSelected(list, kA));
    EXPECT_FALSE(rowSelected(list, kC));

    // The arrows move and select from there; Shift+arrow makes a range from the anchor.
    list->setFocus();
    // The text row is selected and at the bottom, so Up goes to the star and selects it alone.
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(panel.window->state().activeObjectSelectionSet(),
              QList<CanvasSelection>{CanvasSelection::object(refB, slideId)});
    // The star is the anchor; Shift+Up stretches the range to the icon above it, which makes two.
    QTest::keyClick(list, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(panel.window->state().activeObjectSelectionSet().size(), 2);
    EXPECT_TRUE(rowSelected(list, kC));
    EXPECT_TRUE(rowSelected(list, kB));
    // Ctrl+arrow moves alone, Ctrl+Space adds the row it reached.
    QTest::keyClick(list, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(panel.window->state().activeObjectSelectionSet().size(), 2);
    QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(panel.window->state().activeObjectSelectionSet().size(), 3);

    // With two selected, a group is made and the name field is emptied.
    panel.window->editState()->setCanvasObjectSelectionSet(
        {CanvasSelection::object(refA, slideId), CanvasSelection::object(refB, slideId)});
    // Creating a group needs a selection of objects, so the button's state is checked first; a
    // click on a disabled button would do nothing.
    ASSERT_TRUE(panel.view->createGroupButton()->isEnabled());
    panel.view->newGroupNameField()->setText(QStringLiteral(" Hero "));
    QTest::mouseClick(panel.view->createGroupButton(), Qt::LeftButton);
    ASSERT_EQ(panel.slide().objectGroups.size(), 1);
    // The name is trimmed like an object name: " Hero " becomes "Hero".
    EXPECT_EQ(panel.slide().objectGroups[0].name, QStringLiteral("Hero"));
    EXPECT_TRUE(panel.view->newGroupNameField()->text().isEmpty());
}

// Row buttons act on the row they belong to and need no selection, while the keys act on the row
// the list has reached. Both go through the window's undo history, where the step is named after
// the kind of object changed.
TEST(ObjectsPanelView, RowButtonsAndTheirKeys)
{
    PanelWindow panel(threeObjectSlide());
    SlideObjectListView* list = panel.view->objectList();
    clickButton(list, kB, SlideObjectListView::Button::visibility);
    panel.settle();
    EXPECT_FALSE(panel.slide().shapeOverlays[0].isVisible);
    EXPECT_EQ(panel.window->undoManager().undoActionName(), QStringLiteral("Edit Shape"));
    // The button's text is worked out from the row's present state, so once the star is hidden it
    // offers the opposite action.
    EXPECT_EQ(
        SlideObjectRowDelegate::text(itemOf(list, kB), SlideObjectListView::Button::visibility),
        QStringLiteral("Show Object"));
    // The front-most row cannot move forward: its button does nothing.
    clickButton(list, kC, SlideObjectListView::Button::moveForward);
    // The count still stands at 1 from hiding the star, so the disabled button has recorded
    // nothing.
    EXPECT_EQ(panel.window->undoManager().undoCount(), 1);
    // A button click leaves the selection alone.
    EXPECT_TRUE(panel.window->state().activeObjectSelectionSet().isEmpty());

    // With the list focused, the Object menu's layer keys move the current row.
    list->setFocus();
    click(list, kA);
    // The text is back-most, so one step forward takes it past the star alone: a, b, c becomes b,
    // a, c.
    QTest::keyClick(list, Qt::Key_BracketRight, Qt::ControlModifier);
    panel.settle();
    EXPECT_EQ(panel.order(), (QList<CanvasObjectReference>{refB, refA, refC}));
    EXPECT_EQ(panel.window->undoManager().undoActionName(), QStringLiteral("Arrange Object"));
    // The key goes back the same way without another click, so the list must stay on the text row
    // after that row has moved.
    QTest::keyClick(list, Qt::Key_BracketLeft, Qt::ControlModifier);
    panel.settle();
    EXPECT_EQ(panel.order(), (QList<CanvasObjectReference>{refA, refB, refC}));
    QTest::keyClick(list, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    panel.settle();
    EXPECT_TRUE(panel.slide().textBlocks[0].isLocked);
    EXPECT_EQ(panel.window->undoManager().undoActionName(), QStringLiteral("Edit Text Block"));
}

// Deletion is tried by a row's button, by the Delete key and by a button whose question is
// declined. The alerts are recorded instead of shown, so their wording and number can be checked.
TEST(ObjectsPanelView, DeleteAsksFirstAndRepairsTheAnchor)
{
    PanelWindow panel(threeObjectSlide());
    SlideObjectListView* list = panel.view->objectList();
    AlertLog alerts;
    // The log takes the place of the dialogs and answers so that the deletion goes ahead; no
    // window waits for input.
    alerts.install(*panel.window);
    click(list, kB);
    click(list, kC, Qt::ControlModifier);
    // A row's button deletes its own row; the anchor moves on to what stays selected.
    clickButton(list, kC, SlideObjectListView::Button::deleteObject);
    panel.settle();
    ASSERT_EQ(alerts.asked.size(), 1);
    EXPECT_EQ(alerts.asked[0].title, QStringLiteral("Delete Object?"));
    EXPECT_EQ(alerts.asked[0].informativeText,
              QStringLiteral("This will remove Icon from the slide."));
    EXPECT_TRUE(panel.slide().iconOverlays.isEmpty());
    EXPECT_EQ(panel.window->undoManager().undoActionName(), QStringLiteral("Delete Object"));
    // A row that is gone is reported as -1. The list has to drop it along with the slide's object.
    EXPECT_EQ(list->listModel()->rowOf(kC), -1);
    EXPECT_EQ(panel.view->selectionAnchor(),
              CanvasSelection::object(refB, QStringLiteral("slide-1")));

    // The key deletes the selected row, wherever the keyboard's place is.
    list->setFocus();
    // With Ctrl the arrow moves the keyboard's place but not the selection. The star stays the
    // selected row, and it is the star that Delete must take, not the row reached.
    QTest::keyClick(list, Qt::Key_Down, Qt::ControlModifier);
    // Emptied so that the next count covers only the question raised by the key.
    alerts.asked.clear();
    QTest::keyClick(list, Qt::Key_Delete);
    panel.settle();
    ASSERT_EQ(alerts.asked.size(), 1);
    EXPECT_EQ(alerts.asked[0].informativeText,
              QStringLiteral("This will remove Star from the slide."));
    EXPECT_TRUE(panel.slide().shapeOverlays.isEmpty());
    EXPECT_EQ(panel.slide().textBlocks.size(), 1);
    // Nothing is selected any more, so the anchor must be empty; one naming the deleted star would
    // start the next range from a row that does not exist.
    EXPECT_FALSE(panel.view->selectionAnchor().has_value());

    // The button asks as well; "Cancel" keeps the object.
    panel.window->setAlertPresenter(WorkspaceAlertPresenter(
        [&](const WorkspaceAlert& alert) {
            alerts.asked.append(alert);
            return alert.escapeButton;
        },
        {}));
    clickButton(list, kA, SlideObjectListView::Button::deleteObject);
    EXPECT_EQ(alerts.asked.size(), 2);
    EXPECT_EQ(panel.slide().textBlocks.size(), 1);
}

namespace {

// A slide of `count` shapes "s0", "s1", ..., drawn in that order.
Slide shapesSlide(int count)
{
    // Each shape is appended to the overlays and to the drawing order in the same pass, so every
    // shape has its place in the order. With a count of 3 the order is s0, s1, s2 from back to
    // front, and the rows show s2 on top.
    Slide slide;
    slide.id = QStringLiteral("slide-1");
    for (int i = 0; i < count; ++i) {
        ShapeOverlay shape;
        shape.id = QStringLiteral("s%1").arg(i);
        slide.shapeOverlays.append(shape);
        slide.canvasObjectOrder.append({CanvasObjectReferenceKind::shapeOverlay, shape.id});
    }
    return slide;
}

} // namespace

// Runs each key on twelve selected rows in a fresh window, so that a step recorded per row would
// give a count of 12 instead of 1. Deleting must also ask once for all the rows, while locking and
// hiding must not ask.
TEST(ObjectsPanelView, RowKeysActOnEverySelectedRowInOneUndoStep)
{
    // One row of the table: the key to press and how to tell that a shape was changed by it. The
    // checks are plain function pointers, so the lambdas given for them must capture nothing.
    struct KeyCase
    {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool (*changed)(const ShapeOverlay&); // none: the key deletes
    };
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    const KeyCase cases[] = {
        {"Delete", Qt::Key_Delete, {}, nullptr},
        {"Backspace", Qt::Key_Backspace, {}, nullptr},
        {"lock", Qt::Key_L, ctrlShift, [](const ShapeOverlay& s) { return s.isLocked; }},
        {"hide", Qt::Key_H, ctrlShift, [](const ShapeOverlay& s) { return !s.isVisible; }},
    };
    // Shared by all cases and never changed, so it also serves as the expected state after the
    // undo.
    const Slide original = shapesSlide(12);
    for (const KeyCase& c : cases) {
        // Adds the case's name to a failure, which would otherwise not tell which key it came
        // from.
        SCOPED_TRACE(c.name);
        PanelWindow panel(original);
        AlertLog alerts;
        alerts.install(*panel.window);
        SlideObjectListView* list = panel.view->objectList();
        // Gives the list a current row in the middle before Ctrl+A. A key that acted on the
        // current row alone would then change only s5.
        click(list, QStringLiteral("shapeOverlay:s5"));
        list->setFocus();
        QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
        ASSERT_EQ(panel.window->state().activeObjectSelectionSet().size(), 12);

        QTest::keyClick(list, c.key, c.modifiers);
        panel.settle();
        // Twelve changed objects must leave one step in the history.
        EXPECT_EQ(panel.window->undoManager().undoCount(), 1);
        if (!c.changed) {
            ASSERT_EQ(alerts.asked.size(), 1);
            EXPECT_EQ(alerts.asked[0].title, QStringLiteral("Delete Selected Objects?"));
            EXPECT_EQ(alerts.asked[0].informativeText,
                      QStringLiteral("This will remove 12 selected objects from the slide."));
            EXPECT_TRUE(panel.slide().shapeOverlays.isEmpty());
            EXPECT_TRUE(panel.window->state().activeObjectSelectionSet().isEmpty());
        } else {
            EXPECT_TRUE(alerts.asked.isEmpty());
            for (const ShapeOverlay& shape : panel.slide().shapeOverlays)
                EXPECT_TRUE(c.changed(shape)) << shape.id.toStdString();
            // Locked and hidden objects still exist, so they stay selected, unlike the deleted
            // ones.
            EXPECT_EQ(panel.window->state().activeObjectSelectionSet().size(), 12);
        }
        panel.window->undo();
        panel.settle();
        // Compares the whole overlays, so a single undo has to bring back every shape in its old
        // sequence with all its values.
        EXPECT_EQ(panel.slide().shapeOverlays, original.shapeOverlays);
    }
}

namespace {

// By the title without its mnemonic and shortcut.
QAction* menuItem(QMenu* menu, const QString& text)
{
    // Qt keeps a shortcut shown in a menu after a tab in the item's text. For a text such as
    // "&Hide\tCtrl+Shift+H" the part before the tab is taken and the mnemonic removed, leaving
    // "Hide".
    for (QAction* action : menu->actions()) {
        if (CommandMenuMnemonics::plain(action->text().section(u'\t', 0, 0)) == text)
            return action;
    }
    // A function that returns a value cannot use a fatal assertion. The failure is recorded and
    // the first item returned, so callers get a valid pointer; the menu must have at least one
    // item.
    ADD_FAILURE() << "no item " << text.toStdString();
    return menu->actions().first();
}

} // namespace

// One rule for one locked row and for several: a locked row is never shown or hidden, and where
// every chosen row is locked the button, the menu item and the key are off and say why.
TEST(ObjectsPanelView, HidingSkipsLockedRowsAndSaysWhyWhereAllAreLocked)
{
    using Button = SlideObjectListView::Button;
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    Slide slide = threeObjectSlide();
    // Only the star starts locked, which lets the test go from one locked row, to a mixed
    // selection, to a selection that is locked throughout.
    slide.shapeOverlays[0].isLocked = true;
    PanelWindow panel(slide);
    SlideObjectListView* list = panel.view->objectList();
    const QString one = QStringLiteral("Unlock this object to hide it.");

    EXPECT_FALSE(SlideObjectRowDelegate::isEnabled(itemOf(list, kB), Button::visibility));
    EXPECT_EQ(SlideObjectRowDelegate::toolTip(itemOf(list, kB), Button::visibility), one);
    // The button and the key are both tried on the locked row; the undo count of 0 further down
    // covers the two of them.
    clickButton(list, kB, Button::visibility);
    click(list, kB);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_H, ctrlShift);
    panel.settle();
    // A key has no place of its own to show a reason, so it puts the sentence in a tool tip, which
    // is readable through the application-wide text.
    EXPECT_EQ(QToolTip::text(), one);
    // The caller owns the menu. A new one is asked for after each change, as its items are checked
    // against the state of the rows it was made for.
    std::unique_ptr<QMenu> menu(list->rowMenu(itemOf(list, kB)));
    QAction* hide = menuItem(menu.get(), QStringLiteral("Hide"));
    EXPECT_FALSE(hide->isEnabled());
    EXPECT_EQ(hide->toolTip(), one);
    EXPECT_TRUE(panel.slide().shapeOverlays[0].isVisible);
    EXPECT_EQ(panel.window->undoManager().undoCount(), 0);

    // With an unlocked row in the selection, the key hides that one alone.
    click(list, kA, Qt::ControlModifier);
    // The star and the text are now selected. The locked star is passed over and the text hidden,
    // so a mixed selection does not turn the key off.
    QTest::keyClick(list, Qt::Key_H, ctrlShift);
    panel.settle();
    EXPECT_TRUE(panel.slide().shapeOverlays[0].isVisible);
    EXPECT_FALSE(panel.slide().textBlocks[0].isVisible);
    // Makes the text visible again, since the last check expects every text block to be shown.
    panel.window->undo();

    // Every row locked and selected: the menu and the key say so for all of them.
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(list, Qt::Key_L, ctrlShift); // locks the two that were not
    panel.settle();
    // What follows holds only if every row is locked, so the test stops here if the key did not
    // lock the text and the icon.
    ASSERT_TRUE(panel.slide().textBlocks[0].isLocked && panel.slide().iconOverlays[0].isLocked);
    // Taken after the locking, which added a step of its own, so that only the refused hide is
    // measured.
    const qsizetype steps = panel.window->undoManager().undoCount();
    const QString all = QStringLiteral("Unlock these objects to hide them.");
    menu.reset(list->rowMenu(itemOf(list, kC)));
    hide = menuItem(menu.get(), QStringLiteral("Hide"));
    EXPECT_FALSE(hide->isEnabled());
    EXPECT_EQ(hide->toolTip(), all);
    // Takes away the tip of the earlier key press, so the text read below belongs to the next one.
    QToolTip::hideText();
    QTest::keyClick(list, Qt::Key_H, ctrlShift);
    panel.settle();
    EXPECT_EQ(QToolTip::text(), all);
    EXPECT_EQ(panel.window->undoManager().undoCount(), steps);
    for (const TextBlock& text : panel.slide().textBlocks)
        EXPECT_TRUE(text.isVisible);
}

// Covers the two ways to reach the whole selection, the layer keys and the menu of a selected row,
// and the one case that drops it: the menu of a row outside it.
TEST(ObjectsPanelView, TheRowMenuAndTheLayerKeysActOnTheWholeSelection)
{
    PanelWindow panel(threeObjectSlide());
    SlideObjectListView* list = panel.view->objectList();
    click(list, kA);
    click(list, kB, Qt::ControlModifier);
    list->setFocus();

    // Back to front a, b, c: both selected rows pass c, in one step, and come back.
    QTest::keyClick(list, Qt::Key_BracketRight, Qt::ControlModifier);
    panel.settle();
    // The text and the star keep their order to each other while both pass the icon: a, b, c
    // becomes c, a, b. Moving them one after the other without care could swap them.
    EXPECT_EQ(panel.order(), (QList<CanvasObjectReference>{refC, refA, refB}));
    EXPECT_EQ(panel.window->undoManager().undoActionName(), QStringLiteral("Arrange Objects"));
    EXPECT_EQ(panel.window->undoManager().undoCount(), 1);
    QTest::keyClick(list, Qt::Key_BracketLeft, Qt::ControlModifier);
    panel.settle();
    EXPECT_EQ(panel.order(), (QList<CanvasObjectReference>{refA, refB, refC}));

    // The menu of a selected row takes the selection; another row's menu selects that row
    // and takes it, as a right-click on the canvas does.
    std::unique_ptr<QMenu> menu(list->rowMenu(itemOf(list, kA)));
    // The selection already holds the two back-most places, so nothing lies behind it to pass,
    // while the icon is still in front of it.
    EXPECT_FALSE(menuItem(menu.get(), QStringLiteral("Send Backward"))->isEnabled());
    EXPECT_TRUE(menuItem(menu.get(), QStringLiteral("Bring Forward"))->isEnabled());
    menuItem(menu.get(), QStringLiteral("Lock"))->trigger();
    panel.settle();
    EXPECT_TRUE(panel.slide().textBlocks[0].isLocked);
    EXPECT_TRUE(panel.slide().shapeOverlays[0].isLocked);
    // The icon was not selected, so the menu made for the text row must leave it unlocked.
    EXPECT_FALSE(panel.slide().iconOverlays[0].isLocked);
    const qsizetype steps = panel.window->undoManager().undoCount();
    // The icon is outside the selection, so asking for its menu makes it the selection, and "Hide"
    // then applies to it alone, in one step.
    menu.reset(list->rowMenu(itemOf(list, kC)));
    menuItem(menu.get(), QStringLiteral("Hide"))->trigger();
    panel.settle();
    EXPECT_FALSE(panel.slide().iconOverlays[0].isVisible);
    EXPECT_TRUE(panel.slide().textBlocks[0].isVisible);
    EXPECT_EQ(panel.window->undoManager().undoCount(), steps + 1);
}

// Keyboard focus has to move within the panel, and closing the panel by key must not reach the
// document window behind it.
TEST(ObjectsPanelView, TabReachesTheListAndEscapeOrCtrlWCloseOnlyThePanel)
{
    PanelWindow panel(threeObjectSlide());
    ObjectGroupsFloatingPanelController& controller = ObjectGroupsFloatingPanelController::shared();
    QWidget* panelWindow = controller.panel();
    ASSERT_NE(panelWindow, nullptr);
    panelWindow->activateWindow();
    // The application reports a focus widget only for its active window, and activation may come
    // later, so the Tab walk cannot start before this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(panelWindow));
    QWidget* at = panel.view->findChild<QToolButton*>(QStringLiteral("objectPanelMode-objects"));
    at->setFocus(Qt::OtherFocusReason);
    bool reached = false;
    // Each Tab goes to the widget that has the focus at that moment. The limit of 12 and the null
    // check end the walk if the list is not in the focus chain or the focus is lost.
    for (int i = 0; i < 12 && at && !reached; ++i) {
        QTest::keyClick(at, Qt::Key_Tab);
        at = QApplication::focusWidget();
        reached = at == panel.view->objectList();
    }
    EXPECT_TRUE(reached);

    // Escape closes the panel and gives the keys back to the document window.
    QTest::keyClick(panel.view->objectList(), Qt::Key_Escape);
    EXPECT_FALSE(controller.isPanelVisible());
    EXPECT_TRUE(panel.window->isVisible());
    // The window system hands over the activation in its own time, so the test waits, for up to
    // ten seconds, instead of checking at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel.window->isActiveWindow(); }, 10'000));

    // Ctrl+W in the panel closes the panel, not the document.
    panel.window->showObjectGroupsPanel();
    ASSERT_TRUE(controller.isPanelVisible());
    panel.view->newGroupNameField()->setFocus();
    // Sent to a text field and not to the list, so the shortcut must work while a name is being
    // typed.
    QTest::keyClick(panel.view->newGroupNameField(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(controller.isPanelVisible());
    EXPECT_TRUE(panel.window->isVisible());
}

// Names far wider than the panel are given to two kinds of object: 400 characters for a media item
// and 300 wide letters for a shape. Neither may widen the panel, bring up sideways scrolling or
// push buttons out of reach.
TEST(ObjectsPanelView, LongNamesAreElidedWithinThePanel)
{
    Slide slide = threeObjectSlide();
    MediaOverlay media;
    media.id = QStringLiteral("m");
    media.assetId = QString(400, QLatin1Char('x'));
    slide.mediaOverlays.append(media);
    slide.shapeOverlays[0].objectName = QString(300, QLatin1Char('W'));
    slide.canvasObjectOrder.append({CanvasObjectReferenceKind::mediaOverlay, QStringLiteral("m")});
    PanelWindow panel(slide);
    QWidget* panelWindow = ObjectGroupsFloatingPanelController::shared().panel();
    panel.settle();
    // Runs any layout still pending, so the widths read below are final.
    panelWindow->layout()->activate();
    SlideObjectListView* list = panel.view->objectList();
    // The panel's width is 340; one pixel is allowed for rounding.
    EXPECT_LE(panelWindow->width(), 340 + 1);
    // A maximum of 0 means the content is no wider than the viewport, so there is nothing to
    // scroll to.
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
    const QRect row = list->rowRect(QStringLiteral("mediaOverlay:m"));
    EXPECT_LE(
        SlideObjectRowDelegate::buttonRect(row, SlideObjectListView::Button::deleteObject).right(),
        list->viewport()->width());
    // The button's own position is relative to its parent, so it is mapped to the panel view
    // before its right edge is compared with the view's width.
    const QRect create(panel.view->createGroupButton()->mapTo(panel.view, QPoint()),
                       panel.view->createGroupButton()->size());
    EXPECT_LE(create.right(), panel.view->width());
}

// The colours are read from a picture of the drawn rows, because the text is painted by the list
// and has no widget whose palette could be asked.
TEST(ObjectsPanelView, RowsTakeTheTextColourOfThePalette)
{
    PanelWindow panel(threeObjectSlide());
    SlideObjectListView* list = panel.view->objectList();
    // Returns the lightest and the darkest grey found in a patch of the star's name, 40 pixels
    // wide and half the name's height. The pixels are read at the row's own coordinates, which
    // fits a picture with one pixel per unit.
    const auto brightestInName = [&](const QPalette& palette) {
        // The list and its viewport are separate widgets, so both get the palette before the
        // picture is taken.
        list->setPalette(palette);
        list->viewport()->setPalette(palette);
        const QImage image = list->viewport()->grab().toImage();
        const QRect name = SlideObjectRowDelegate::nameRect(list->rowRect(kB));
        // Each starts at the opposite end of the scale, so the first pixel read sets both.
        int brightest = 0;
        int darkest = 255;
        for (int y = name.top(); y < name.top() + name.height() / 2; ++y)
            for (int x = name.left(); x < name.left() + 40; ++x) {
                brightest = std::max(brightest, qGray(image.pixel(x, y)));
                darkest = std::min(darkest, qGray(image.pixel(x, y)));
            }
        return std::pair{brightest, darkest};
    };
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(235, 235, 235));
    dark.setColor(QPalette::Highlight, QColor(10, 132, 255));
    // The rows are at grey 30 and the text at 235, so a value above 200 can come only from the
    // letters.
    EXPECT_GT(brightestInName(dark).first, 200); // light glyphs on the dark rows
    QPalette light;
    light.setColor(QPalette::Window, QColor(245, 245, 245));
    light.setColor(QPalette::Base, QColor(255, 255, 255));
    light.setColor(QPalette::Text, QColor(20, 20, 20));
    // Here the darkest value counts: the rows are at 255 and the text at 20, so below 60 means
    // dark letters were drawn.
    EXPECT_LT(brightestInName(light).second, 60);
}

// A right-to-left name reads in its own direction, as it would inside an isolate of it.
TEST(ObjectsPanelView, ARightToLeftNameIsDrawnInItsOwnDirection)
{
    // Opens a new window for each name and returns the picture of that one row, so two names can
    // be compared by how they are drawn and not by their characters.
    const auto rowNamed = [](const QString& name) {
        Slide slide = threeObjectSlide();
        slide.shapeOverlays[0].objectName = name;
        PanelWindow panel(slide);
        SlideObjectListView* list = panel.view->objectList();
        return list->viewport()->grab(list->rowRect(kB)).toImage();
    };
    // Hebrew, a digit and Latin letters together make the direction visible: the parts change
    // places when the whole name is laid out the other way.
    const QString name = u"כוכב 2 Brelvo"_qs;
    const QImage drawn = rowNamed(name);
    // U+2067 opens a right-to-left isolate, U+2066 a left-to-right one, and U+2069 closes either.
    // The plain name must match the first picture exactly and differ from the second, which shows
    // that the comparison can tell the two directions apart.
    EXPECT_EQ(drawn, rowNamed(QChar(0x2067) + name + QChar(0x2069)));
    EXPECT_NE(drawn, rowNamed(QChar(0x2066) + name + QChar(0x2069)));
}

// The rows are painted and not widgets, so the list itself must supply an accessible child for
// each row, with the name, state and actions that a sighted user gets from the drawing and its
// buttons.
TEST(ObjectsPanelView, ScreenReadersReadEachRowWithItsStatesAndActions)
{
    Slide slide = threeObjectSlide();
    slide.shapeOverlays[0].isVisible = false;
    slide.shapeOverlays[0].isLocked = true;
    PanelWindow panel(slide);
    SlideObjectListView* list = panel.view->objectList();
    click(list, kB);
    QAccessibleInterface* listInterface = QAccessible::queryAccessibleInterface(list);
    ASSERT_NE(listInterface, nullptr);
    EXPECT_EQ(listInterface->role(), QAccessible::List);
    ASSERT_EQ(listInterface->childCount(), 3);
    // The children follow the rows from the top: 0 is the icon, 1 the star and 2 the text.
    QAccessibleInterface* shape = listInterface->child(1);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->role(), QAccessible::ListItem);
    EXPECT_EQ(shape->text(QAccessible::Name), QStringLiteral("Star"));
    EXPECT_EQ(shape->text(QAccessible::Description), QStringLiteral("Shape, hidden, locked"));
    EXPECT_TRUE(shape->state().selected);
    EXPECT_FALSE(listInterface->child(0)->state().selected);
    EXPECT_EQ(listInterface->indexOfChild(shape), 1);
    EXPECT_EQ(listInterface->child(0)->text(QAccessible::Name), QStringLiteral("Icon"));
    EXPECT_EQ(listInterface->child(0)->text(QAccessible::Description), QStringLiteral("Emoji"));

    QAccessibleActionInterface* actions = shape->actionInterface();
    ASSERT_NE(actions, nullptr);
    // A copy taken while the star is hidden and locked. It is not updated by the actions run
    // below.
    const QStringList names = actions->actionNames();
    for (const char* name :
         {"Rename", "Move Forward", "Move Backward", "Unlock Object", "Delete Object"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(name))) << name;
    // The front-most row offers no forward move, and a locked row is not shown or hidden.
    EXPECT_FALSE(listInterface->child(0)->actionInterface()->actionNames().contains(
        QStringLiteral("Move Forward")));
    EXPECT_FALSE(names.contains(QStringLiteral("Show Object")));
    // The order matters: "Show Object" is not offered on a locked row, so the star has to be
    // unlocked, and the change settled, before it can be shown.
    actions->doAction(QStringLiteral("Unlock Object"));
    panel.settle();
    actions->doAction(QStringLiteral("Show Object"));
    panel.settle();
    EXPECT_TRUE(panel.slide().shapeOverlays[0].isVisible);
    // The interface obtained at the start reads the row's present state, so both "hidden" and
    // "locked" are gone from its description.
    EXPECT_EQ(shape->text(QAccessible::Description), QStringLiteral("Shape"));
    // Pressing a row through a screen reader selects it alone, as a plain click does, and replaces
    // the star.
    listInterface->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(panel.window->state().activeObjectSelectionSet(),
              QList<CanvasSelection>{CanvasSelection::object(refA, QStringLiteral("slide-1"))});
}

// Follows one group through renaming, selecting its members, locking them by a menu letter and
// deleting it together with them. The text and the star are members; the icon is not and must come
// through unharmed.
TEST(ObjectsPanelView, GroupsModeRenamesByKeysAndDeletesWithItsMembers)
{
    Slide slide = threeObjectSlide();
    slide.objectGroups = {{QStringLiteral("g1"), QStringLiteral("Hero"), {refA, refB}}};
    PanelWindow panel(slide);
    panel.view->findChild<QToolButton*>(QStringLiteral("objectPanelMode-groups"))->click();
    EXPECT_EQ(panel.window->state().objectFloatingPanelModeRawValue, QStringLiteral("groups"));
    ObjectGroupListView* list = panel.view->groupsSurface()->list();
    ASSERT_EQ(list->listModel()->rowCount(), 1);

    list->setFocus();
    // Gives the list a current row first, which F2 then renames.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_F2);
    auto* field = nameEditor(list, QStringLiteral("groupName"));
    ASSERT_NE(field, nullptr);
    field->setText(QStringLiteral("Footer"));
    QTest::keyClick(field, Qt::Key_Return);
    panel.settle(); // the editor commits on the next turn
    EXPECT_EQ(panel.slide().objectGroups[0].name, QStringLiteral("Footer"));
    EXPECT_EQ(panel.window->undoManager().undoActionName(), QStringLiteral("Rename Object Group"));
    panel.window->undo();
    // Read without settling first: the undo has to reach the list's rows at once.
    EXPECT_EQ(list->listModel()->rows()[0].group.name, QStringLiteral("Hero"));

    // A click on the row selects the group's members; Space does the same.
    const QRect row = list->rowRect(QStringLiteral("g1"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center() - QPoint(40, 0));
    // A group row stands for its members, so one click puts two objects in the canvas selection.
    EXPECT_EQ(panel.window->state().activeObjectSelectionSet().size(), 2);
    EXPECT_TRUE(list->listModel()->rows()[0].isSelected);
    // Every item of the menu has a letter of its own; the key runs it.
    std::unique_ptr<QMenu> shown(
        panel.view->groupsSurface()->actionsMenu(list->listModel()->rows()[0], list));
    QSet<QChar> letters;
    for (const QAction* action : shown->actions()) {
        if (action->isSeparator())
            continue;
        const QChar letter = CommandMenuMnemonics::mnemonic(action->text());
        EXPECT_FALSE(letter.isNull()) << action->text().toStdString();
        letters.insert(letter);
    }
    // Five commands must give five different letters. Two items with the same letter would count
    // once in the set and make it smaller.
    EXPECT_EQ(letters.size(), 5);
    EXPECT_EQ(CommandMenuMnemonics::plain(shown->actions().at(2)->text()),
              QStringLiteral("Lock Members"));
    list->setFocus();
    // The menu is opened by the key and stays open while the test goes on, so it can be found as
    // the active popup and sent a letter.
    QTest::keyClick(list, Qt::Key_Menu);
    QMenu* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr);
    // L is the letter that runs "Lock Members", and both members of the group must be locked by
    // it.
    QTest::keyClick(popup, Qt::Key_L);
    panel.settle();
    EXPECT_TRUE(panel.slide().textBlocks[0].isLocked);
    EXPECT_TRUE(panel.slide().shapeOverlays[0].isLocked);
    panel.window->undo();

    // Delete group and objects, after the question.
    panel.window->setAlertPresenter(
        WorkspaceAlertPresenter([](const WorkspaceAlert&) { return 0; }, {}));
    QMenu* menu = panel.view->groupsSurface()->actionsMenu(list->listModel()->rows()[0], list);
    const QList<QAction*> items = menu->actions();
    // Five commands and one separator make six entries, so the last one, at index 5, is the
    // deletion.
    ASSERT_EQ(items.size(), 6);
    items[5]->trigger();
    panel.settle();
    EXPECT_TRUE(panel.slide().objectGroups.isEmpty());
    EXPECT_TRUE(panel.slide().textBlocks.isEmpty());
    EXPECT_EQ(panel.slide().iconOverlays.size(), 1);
    EXPECT_TRUE(panel.window->state().activeObjectSelectionSet().isEmpty());
    EXPECT_EQ(panel.window->undoManager().undoActionName(),
              QStringLiteral("Delete Group and Objects"));
    // The only group is gone, so the groups page has to change from the list to its empty state.
    EXPECT_TRUE(panel.view->groupsSurface()->isShowingEmptyState());
}

// Uses the real dialog, because the point is where the keyboard focus ends when another window
// takes the activation while the question is open.
TEST(ObjectsPanelView, AnAlertFromThePanelKeepsTheKeysOnItsDefaultButton)
{
    PanelWindow panel(threeObjectSlide());
    panel.window->setAlertPresenter(WorkspaceAlertDialogs::presenter(panel.window.get()));
    QWidget* panelWindow = ObjectGroupsFloatingPanelController::shared().panel();
    SlideObjectListView* list = panel.view->objectList();
    QString focused;
    // The click on the delete button does not return until the dialog closes. The work is queued
    // beforehand and runs inside the dialog's own event loop.
    QTimer::singleShot(0, panel.window.get(), [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // A closing menu hands the activation back to the panel after the alert came up; the
        // box takes it back.
        bool panelWasActive = false;
        // Records whether the panel's window ever got the focus. Without it the wait below could
        // end at once, on the focus the box had before anything was taken from it.
        const QMetaObject::Connection watch =
            QObject::connect(qApp, &QGuiApplication::focusWindowChanged, [&](QWindow* window) {
                panelWasActive = panelWasActive || window == panelWindow->windowHandle();
            });
        panelWindow->activateWindow();
        // Holds only when the panel has had the focus, the box has it again and a push button is
        // the widget that receives the keys.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return panelWasActive && QApplication::focusWindow() == box->windowHandle() &&
                       qobject_cast<QPushButton*>(QApplication::focusWidget());
            },
            10'000));
        // The watcher refers to a local variable, so it must be gone before this function returns.
        QObject::disconnect(watch);
        if (auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget()))
            focused = button->text().remove(QLatin1Char('&'));
        // Closes the dialog without consent, which lets the waiting click below return.
        box->reject();
    });
    clickButton(list, kB, SlideObjectListView::Button::deleteObject);
    // The safe answer holds the focus, so pressing Return by habit does not delete the star.
    EXPECT_EQ(focused, QStringLiteral("Cancel"));
    EXPECT_EQ(panel.slide().shapeOverlays.size(), 1);
}

// The component is made from a group through the editor, and the panel must list it after the mode
// is switched by its button.
TEST(ObjectsPanelView, ProjectComponentsModeListsAndInsertsTheProjectsComponents)
{
    Slide slide = threeObjectSlide();
    slide.objectGroups = {{QStringLiteral("g1"), QStringLiteral("Hero"), {refA, refB}}};
    PanelWindow panel(slide);
    const std::optional<QString> id = panel.window->editor().createComponentFromObjectGroup(
        QStringLiteral("g1"), slide.id, QStringLiteral("Hero"));
    ASSERT_TRUE(id.has_value());
    panel.view->findChild<QToolButton*>(QStringLiteral("objectPanelMode-components"))->click();
    panel.settle();
    EXPECT_EQ(panel.window->state().objectFloatingPanelModeRawValue, QStringLiteral("components"));
    ComponentsControlSurface* surface = panel.view->projectComponentsSurface();
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(surface->isVisibleTo(panel.view));
    ASSERT_NE(surface->listView(), nullptr);
    // It is the project's only component, so it has to be in row 0.
    EXPECT_EQ(surface->listView()->listModel()->rowOf(*id), 0);
    // No widget per row in the panel.
    EXPECT_EQ(surface->row(*id), nullptr);
    EXPECT_TRUE(surface->findChildren<ComponentLibraryRow*>().isEmpty());
}

// Compares two highlights: one that ends by itself after a save, and one that stays after a
// component is added from the global list. The measured length of the first sets how long the
// second is watched.
TEST(ObjectsPanelView, ASavedOrAddedComponentIsShownHighlighted)
{
    Slide slide = threeObjectSlide();
    slide.objectGroups = {{QStringLiteral("g1"), QStringLiteral("Hero"), {refA, refB}}};
    PanelWindow panel(slide);
    // Looks the row up on every call, since its place can change when components are added. An id
    // that is not listed counts as not highlighted.
    const auto highlighted = [&](const QString& id) {
        ComponentListModel* rows = panel.view->projectComponentsSurface()->listView()->listModel();
        const int row = rows->rowOf(id);
        return row >= 0 && rows->rows()[row].isHighlighted;
    };

    // "Save as Component" in the groups mode: highlighted in the project list, then not.
    panel.view->findChild<QToolButton*>(QStringLiteral("objectPanelMode-groups"))->click();
    ObjectGroupListView* groups = panel.view->groupsSurface()->list();
    ASSERT_EQ(groups->listModel()->rowCount(), 1);
    std::unique_ptr<QMenu> menu(
        panel.view->groupsSurface()->actionsMenu(groups->listModel()->rows()[0], groups));
    QElapsedTimer sinceSaved;
    // Started before the save, so the measured time is at least as long as the highlight itself
    // lasted.
    sinceSaved.start();
    menu->actions()[1]->trigger();
    panel.settle();
    ASSERT_EQ(panel.window->document().project().componentLibrary.components.size(), 1);
    const QString saved = panel.window->document().project().componentLibrary.components[0].id;
    // Saving also takes the panel from the groups to the project's components, where the new row
    // can be seen.
    EXPECT_EQ(panel.view->mode(), ObjectFloatingPanelMode::components);
    EXPECT_EQ(panel.view->highlightedComponentId(), saved);
    EXPECT_TRUE(highlighted(saved));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !panel.view->highlightedComponentId(); }, 30'000));
    const auto timedEnd = int(sinceSaved.elapsed());
    // The panel's highlighted id and the mark on the row are kept in two places, and both must be
    // cleared.
    EXPECT_FALSE(highlighted(saved));

    // "Add to Project" from the global list: highlighted with no timed end.
    GlobalComponentLibraryStore& store = GlobalComponentLibraryStore::shared();
    ShapeOverlay shape;
    shape.id = QStringLiteral("badge-shape");
    shape.kind = ShapeOverlayKind::circle;
    const auto stored = store.saveComponent({QStringLiteral("badge"),
                                             QStringLiteral("Badge"),
                                             {CanvasComponentObject(shape)},
                                             std::nullopt},
                                            CanvasComponentImportConflictPolicy::keepBoth);
    ASSERT_TRUE(stored.hasValue());
    // The id is taken from the store's answer and not assumed to be "badge", as the store reports
    // the id it really used.
    const QString globalId = stored.value().importedIds.constFirst();
    panel.view->findChild<QToolButton*>(QStringLiteral("objectPanelMode-globalComponents"))
        ->click();
    panel.settle();
    ComponentListView* globalList = panel.view->globalComponentsSurface()->listView();
    ASSERT_NE(globalList, nullptr);
    // Any position will do, because the shared library may hold other components too.
    ASSERT_GE(globalList->listModel()->rowOf(globalId), 0);
    QTest::mouseClick(
        globalList->viewport(), Qt::LeftButton, {},
        globalList->buttonRect(globalId, ComponentListView::Button::primary).center());
    panel.settle();
    const QList<CanvasComponent> components =
        panel.window->document().project().componentLibrary.components;
    ASSERT_EQ(components.size(), 2);
    // The project now has two components, so the one that is not the saved one was just added.
    QString added;
    for (const CanvasComponent& component : components)
        if (component.id != saved)
            added = component.id;
    EXPECT_EQ(panel.view->mode(), ObjectFloatingPanelMode::components);
    EXPECT_EQ(panel.view->highlightedComponentId(), added);
    EXPECT_TRUE(highlighted(added));
    // Twice as long as the saved one stayed highlighted, under the same load: nothing ends it.
    EXPECT_FALSE(QTest::qWaitFor([&] { return !highlighted(added); }, 2 * timedEnd));
    ASSERT_TRUE(store.removeComponent(globalId).hasValue());
}

// Goes through two openings of the panel. The first has no saved frame and uses the default place
// beside the parent; the second must use the place the panel was moved to.
TEST(ObjectsPanelController, FirstShowBesideTheWindowThenAtTheSavedFrame)
{
    // A frame left from an earlier run would be used instead of the default place.
    QSettings().remove(ObjectGroupsFloatingPanelController::frameSettingsKey());
    ObjectGroupsFloatingPanelController& controller = ObjectGroupsFloatingPanelController::shared();
    QWidget parent;
    parent.setGeometry(200, 150, 900, 700);
    parent.show();
    QWidget* panel = controller.resolvedPanel(&parent);
    EXPECT_EQ(panel->size(), QSize(340, 400));
    // Within the platform's frame margins.
    const QPoint offset = panel->pos() - parent.frameGeometry().topLeft();
    // The default place is 48 to the right of and 120 below the parent's frame. The horizontal and
    // vertical differences together may come to 4.
    EXPECT_LE((offset - QPoint(48, 120)).manhattanLength(), 4) << offset.x() << "," << offset.y();
    panel->show();
    // The first fit only grows; every fit is remembered.
    controller.resizePanel(panel, QSizeF(340, 300));
    EXPECT_EQ(panel->size(), QSize(340, 400));
    EXPECT_EQ(controller.lastAutomaticContentSize(), QSizeF(340, 400));

    panel->move(panel->pos() + QPoint(30, 10));
    const QPoint moved = panel->pos();
    controller.close();
    // Closing forgets the fitted size, so the next opening starts its fitting afresh.
    EXPECT_FALSE(controller.lastAutomaticContentSize().has_value());
    QWidget* again = controller.resolvedPanel(&parent);
    // The move was 30 across and 10 down, 40 in all from the default place. The panel must be
    // within 4 of the moved place and, by the next check, more than 20 from the default one.
    EXPECT_LE((again->pos() - moved).manhattanLength(), 4);
    EXPECT_GT((again->pos() - parent.frameGeometry().topLeft() - QPoint(48, 120)).manhattanLength(),
              20);
    controller.close();
    // Leaves no saved frame behind that would place the panel in another test.
    QSettings().remove(ObjectGroupsFloatingPanelController::frameSettingsKey());
}

// Height and position are both limited to the part of the screen free of system bars, first when
// the panel grows and then when it is moved too far.
TEST(ObjectsPanelController, TheWindowStaysWithinTheScreensAvailableArea)
{
    QSettings().remove(ObjectGroupsFloatingPanelController::frameSettingsKey());
    ObjectGroupsFloatingPanelController& controller = ObjectGroupsFloatingPanelController::shared();
    QWidget parent;
    parent.show();
    QWidget* panel = controller.resolvedPanel(&parent);
    panel->show();
    const QRect area = panel->screen()->availableGeometry();
    // Low on the screen, then asked for far more height than the screen has.
    panel->move(area.left() + 40, area.bottom() - 200);
    controller.resizePanel(panel, QSizeF(340, 5000));
    // The height is capped at 86 percent of the available area: on an area 1000 high, a request
    // for 5000 gives at most 860.
    EXPECT_LE(panel->height(), int(area.height() * 0.86));
    // The frame includes the title bar, so this is stricter than checking the content alone.
    EXPECT_TRUE(area.contains(panel->frameGeometry())) << panel->frameGeometry().y();
    // Past the right edge: moved back in.
    panel->move(area.right() - 100, area.top() + 10);
    controller.keepOnScreen(panel);
    EXPECT_TRUE(area.contains(panel->frameGeometry()));
    // The right edge would be at 1240 and the bottom at 1150 in an area of 1000, so the corner
    // moves back to 1000 - 340 = 660 and 1000 - 200 = 800. The size is kept.
    EXPECT_EQ(onScreen(QRect(900, 950, 340, 200), QRect(0, 0, 1000, 1000)),
              QRect(660, 800, 340, 200));
    controller.close();
    QSettings().remove(ObjectGroupsFloatingPanelController::frameSettingsKey());
}
