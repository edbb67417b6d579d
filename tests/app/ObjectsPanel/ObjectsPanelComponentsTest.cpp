/*
 * Drives the component lists of the floating objects panel with real key and mouse events, then
 * checks the result in the project document, the list model and the log of alerts. Input goes to a
 * list or its viewport, the panel is given time to settle, and the state is read afresh after
 * that. The project list works on a component kept in the window's own document, while the global
 * list reads a library store and a panel controller reached through shared(). What one test leaves
 * in that library is visible to the next, so the tests take out what they put in. The last test
 * also replaces the library's file on disk and puts the old bytes back.
 */
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/CommandMenuMnemonics.h"
#include "BrelvoMac/Components/ComponentInspectionCard.h"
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

namespace {

// The panel in the project components mode, with one component "Hero" made from a and b.
struct ComponentPanel
{
    PanelWindow panel;
    QString id;
    AlertLog alerts;

    ComponentPanel()
        : panel([] {
            // The group has to be on the slide before the window is built, so a lambda called on
            // the spot prepares the slide and hands it to the panel's constructor.
            Slide slide = threeObjectSlide();
            slide.objectGroups = {{QStringLiteral("g1"), QStringLiteral("Hero"), {refA, refB}}};
            return slide;
        }())
    {
        // Installed before the first command, so that the questions asked from here on are found
        // in alerts.asked.
        alerts.install(*panel.window);
        // The result is dereferenced at once: this works only while g1 is on slide-1, as the
        // lambda above sets it up.
        id = *panel.window->editor().createComponentFromObjectGroup(
            QStringLiteral("g1"), QStringLiteral("slide-1"), QStringLiteral("Hero"));
        // Mode buttons are found by object name, "objectPanelMode-" followed by the mode. Settling
        // afterwards lets the components surface follow before a test asks for its list.
        panel.view->findChild<QToolButton*>(QStringLiteral("objectPanelMode-components"))->click();
        panel.settle();
    }
    ComponentListView* list() const { return panel.view->projectComponentsSurface()->listView(); }
    // Reads the document on each call and returns the list by value. A result kept from before an
    // edit does not show that edit, so call it again after settling.
    QList<CanvasComponent> components() const
    {
        return panel.window->document().project().componentLibrary.components;
    }
};

// A shape component saved to the global library; removed again by the caller.
QString storeGlobalComponent(const QString& id, const QString& name)
{
    // The shape's id is derived from the component's, "badge" giving "badge-shape", so components
    // with different ids also hold different objects.
    ShapeOverlay shape;
    shape.id = id + QStringLiteral("-shape");
    shape.kind = ShapeOverlayKind::circle;
    const auto stored = GlobalComponentLibraryStore::shared().saveComponent(
        {id, name, {CanvasComponentObject(shape)}, std::nullopt},
        CanvasComponentImportConflictPolicy::keepBoth);
    // Callers must use this id, taken from the store's own result, to find or remove the
    // component. An empty string means that saving failed.
    return stored.hasValue() ? stored.value().importedIds.constFirst() : QString();
}

QMenu* openPopupMenu()
{
    // This relies on the menu opening without blocking: a menu run in its own event loop would
    // keep the key or mouse call from returning. Handling the pending events first lets a menu
    // still on its way appear. The result is null when no popup is open or the popup is not a
    // QMenu, so callers assert on it.
    QApplication::processEvents();
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

QStringList menuTexts(const QMenu* menu)
{
    QStringList texts;
    // Separators are left out, so the expected lists name the commands in order and do not depend
    // on the grouping.
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text();
    return texts;
}

} // namespace

// The steps share one component and build on each other: it is renamed, then inserted under its
// new name, then deleted.
TEST(ObjectsPanelComponents, ProjectRowsRenameByKeysInsertByButtonAndDeleteAfterAsking)
{
    ComponentPanel fixture;
    ComponentListView* list = fixture.list();
    ASSERT_NE(list, nullptr);
    list->setFocus();
    // The list starts without a chosen row; the first Down makes row 0 current, and the keys that
    // follow act on the current row.
    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(list->currentIndex().row(), 0);

    // F2 opens the name; blanks are refused, the trimmed name is kept once.
    QTest::keyClick(list, Qt::Key_F2);
    QLineEdit* field = nameEditor(list, QStringLiteral("componentName"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QStringLiteral("Hero"));
    // Selecting everything makes the typed text replace the name. Three blanks trim to nothing, so
    // "Hero" has to survive.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("   "));
    QTest::keyClick(field, Qt::Key_Return);
    fixture.panel.settle();
    EXPECT_EQ(fixture.components()[0].name, QStringLiteral("Hero"));
    QTest::keyClick(list, Qt::Key_Return);
    // The editor is looked up again because Return ended the first one. This time Return, not F2,
    // opened it.
    field = nameEditor(list, QStringLiteral("componentName"));
    ASSERT_NE(field, nullptr);
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral(" Hero Card "));
    QTest::keyClick(field, Qt::Key_Return);
    fixture.panel.settle();
    EXPECT_EQ(fixture.components()[0].name, QStringLiteral("Hero Card"));

    // The + button inserts at the template position and selects what it inserted.
    const qsizetype shapes = fixture.panel.slide().shapeOverlays.size();
    // Item views take mouse input on their viewport, and the button's rectangle is used in those
    // same coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->buttonRect(fixture.id, ComponentListView::Button::primary).center());
    fixture.panel.settle();
    // Hero holds text block a and shape b, so one insert adds a single shape but selects two
    // objects.
    EXPECT_EQ(fixture.panel.slide().shapeOverlays.size(), shapes + 1);
    EXPECT_EQ(fixture.panel.window->state().activeObjectSelectionSet().size(), 2);
    EXPECT_EQ(fixture.panel.view->projectComponentsSurface()->selectedComponentId(), fixture.id);

    // Delete asks as the row's menu does; the first answer deletes.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Delete);
    fixture.panel.settle();
    ASSERT_EQ(fixture.alerts.asked.size(), 1);
    EXPECT_EQ(fixture.alerts.asked[0].title, QStringLiteral("Delete Component?"));
    EXPECT_TRUE(fixture.components().isEmpty());
    // The model's row count is checked as well as the document, so a row left behind by a deleted
    // component would be noticed.
    EXPECT_EQ(list->listModel()->rowCount(), 0);
}

TEST(ObjectsPanelComponents, TheMenuKeyAndTheActionsButtonOpenTheRowsMenu)
{
    ComponentPanel fixture;
    ComponentListView* list = fixture.list();
    list->setFocus();
    // The Menu key needs a current row to open a menu for.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Menu);
    QMenu* menu = openPopupMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menuTexts(menu),
              (QStringList{"Show Details", "Insert at Template Position", "Insert Centered",
                           "Duplicate Component", "Save to Global Library...",
                           "Export Component...", "Delete Component"}));
    // Closed before the button is tried; otherwise openPopupMenu() could find this menu again and
    // the button would seem to work.
    menu->close();
    fixture.panel.settle();

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->buttonRect(fixture.id, ComponentListView::Button::menu).center());
    menu = openPopupMenu();
    ASSERT_NE(menu, nullptr);
    menu->actions().at(0)->trigger(); // Show Details: the card opens under the row
    menu->close();
    fixture.panel.settle();
    EXPECT_EQ(fixture.panel.view->projectComponentsSurface()->inspectedComponentId(), fixture.id);
    // The inspected id and the card are checked separately: the surface must both remember the
    // component and have built a card for it.
    EXPECT_NE(fixture.panel.view->projectComponentsSurface()->card(), nullptr);
    EXPECT_TRUE(list->listModel()->rows()[0].isShowingDetails);
}

TEST(ObjectsPanelComponents, ShowDetailsOpensTheCardUnderItsRowInSight)
{
    QStringList ids;
    for (int i = 0; i < 16; ++i)
        ids << storeGlobalComponent(QStringLiteral("detail-%1").arg(i),
                                    QStringLiteral("Detail %1").arg(i));
    // A failed ASSERT returns from the test at once, and the guard still cleans the library then.
    // It is declared after ids, which it captures by reference, and before the panel, so the panel
    // is gone when the components are removed.
    const auto removeThem = qScopeGuard([&] {
        for (const QString& id : ids)
            GlobalComponentLibraryStore::shared().removeComponent(id);
    });
    PanelWindow panel(threeObjectSlide());
    panel.view->findChild<QToolButton*>(QStringLiteral("objectPanelMode-globalComponents"))
        ->click();
    panel.settle();
    GlobalComponentsControlSurface* surface = panel.view->globalComponentsSurface();
    ComponentListView* list = surface->listView();
    // QScrollArea places its widget inside its viewport, so the scroll area is two parents above
    // the surface. Another widget in between would make this cast null.
    auto* scroll = qobject_cast<QScrollArea*>(surface->parentWidget()->parentWidget());
    ASSERT_NE(scroll, nullptr);
    const int rows = list->listModel()->rowCount();
    // At least 16, not exactly 16, because the shared library may hold other components too.
    ASSERT_GE(rows, 16);
    // Near the end of the list, then the first row, from the keyboard alone.
    for (const int row : {rows - 2, 0}) {
        SCOPED_TRACE(row);
        // The row is known by its id from here on, since rectangles and the inspected component
        // are asked for by id.
        const QString id = list->listModel()->rows()[row].component.id;
        list->setFocus();
        list->setCurrentIndex(list->listModel()->index(row));
        QTest::keyClick(list, Qt::Key_Menu);
        QMenu* menu = openPopupMenu();
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions().at(0)->text(), QStringLiteral("Show Details"));
        menu->actions().at(0)->trigger();
        menu->close();
        panel.settle();
        ComponentInspectionCard* card = surface->card();
        ASSERT_NE(card, nullptr);
        ASSERT_EQ(surface->inspectedComponentId(), id);
        // If everything fitted without scrolling, the check further down that the card was
        // scrolled into sight would prove nothing.
        ASSERT_GT(scroll->verticalScrollBar()->maximum(), 0) << "the list does not scroll";
        // Directly under its row, and above the next one.
        const QPoint listOrigin = list->viewport()->mapTo(card->parentWidget(), QPoint());
        // Row rectangles are in the list's viewport while the card's geometry is in its parent.
        // Shifting the rows by the viewport's origin in that parent makes the two comparable.
        const QRect own = list->rowRect(id).translated(listOrigin);
        // This is why the loop begins at rows - 2 and not at the last row: with 16 rows it tries
        // row 14, and row 15 is there to be the next one.
        const QRect next =
            list->rowRect(list->listModel()->rows()[row + 1].component.id).translated(listOrigin);
        // The card may start 1 to 12 pixels below the row's last pixel: with the row ending at
        // 100, a top from 101 to 112 passes.
        EXPECT_GT(card->geometry().top(), own.bottom());
        EXPECT_LE(card->geometry().top(), own.bottom() + 12);
        EXPECT_LT(card->geometry().bottom(), next.top());
        EXPECT_EQ(card->width(), own.width());
        // Scrolled to: the card shows whole in the panel.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // Polled for up to two seconds, as the scrolling need not be finished when the
                // panel has settled. The whole card must lie within the viewport, not just its top
                // edge.
                const QRect shown(card->mapTo(scroll->viewport(), QPoint()), card->size());
                return scroll->viewport()->rect().contains(shown);
            },
            2000));
        EXPECT_TRUE(card->isVisible());
        // Closing it closes the room under the row.
        QTest::keyClick(list, Qt::Key_Menu);
        menu = openPopupMenu();
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions().at(0)->text(), QStringLiteral("Hide Details"));
        menu->actions().at(0)->trigger();
        menu->close();
        panel.settle();
        EXPECT_EQ(surface->card(), nullptr);
        // With the card gone, the space below a row near the end must be back to the ordinary
        // spacing, taken here from the first two rows.
        EXPECT_EQ(list->rowRect(list->listModel()->rows()[row + 1].component.id).top() -
                      list->rowRect(id).bottom(),
                  list->rowRect(list->listModel()->rows()[1].component.id).top() -
                      list->rowRect(list->listModel()->rows()[0].component.id).bottom());
    }
}

TEST(ObjectsPanelComponents, GlobalRowsAddByReturnOrDoubleClickAndAskBeforeDeleting)
{
    GlobalComponentLibraryStore& store = GlobalComponentLibraryStore::shared();
    const QString globalId = storeGlobalComponent(QStringLiteral("badge"), QStringLiteral("Badge"));
    ASSERT_FALSE(globalId.isEmpty());
    PanelWindow panel(threeObjectSlide());
    AlertLog alerts;
    alerts.install(*panel.window);
    panel.view->findChild<QToolButton*>(QStringLiteral("objectPanelMode-globalComponents"))
        ->click();
    panel.settle();
    ComponentListView* list = panel.view->globalComponentsSurface()->listView();
    ASSERT_NE(list, nullptr);
    // Looked up by id, because other components in the shared library may come before this one.
    const int row = list->listModel()->rowOf(globalId);
    ASSERT_GE(row, 0);
    EXPECT_EQ(list->listModel()->rows()[row].origin, QStringLiteral("Global library template"));

    // F2 renames nothing in the global library; Return adds to the project.
    list->setFocus();
    // The row is made current directly, so the keys reach this component wherever it stands in the
    // list.
    list->setCurrentIndex(list->listModel()->index(row));
    QTest::keyClick(list, Qt::Key_F2);
    EXPECT_EQ(nameEditor(list, QStringLiteral("componentName")), nullptr);
    QTest::keyClick(list, Qt::Key_Return);
    panel.settle();
    EXPECT_EQ(panel.window->document().project().componentLibrary.components.size(), 1);
    // Adding switches the panel to the project's components, which is why the global mode is
    // chosen again before the next step.
    EXPECT_EQ(panel.view->mode(), ObjectFloatingPanelMode::components);

    panel.view->findChild<QToolButton*>(QStringLiteral("objectPanelMode-globalComponents"))
        ->click();
    panel.settle();
    // A second add of the same component is told it is already there, as today.
    alerts.asked.clear();
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                       list->rowRect(globalId).center() - QPoint(40, 0));
    panel.settle();
    ASSERT_FALSE(alerts.asked.isEmpty());
    // Only the last alert's title matters here, so an earlier alert from the same double-click
    // would not fail the test.
    EXPECT_EQ(alerts.asked.last().title, QStringLiteral("Component Already Imported"));

    // Chosen again so that the next steps do not depend on the mode in which the second add leaves
    // the panel.
    panel.view->findChild<QToolButton*>(QStringLiteral("objectPanelMode-globalComponents"))
        ->click();
    panel.settle();
    list->setFocus();
    // The row number is asked for again, not reused from above, as the list may have been filled
    // anew in the meantime.
    list->setCurrentIndex(list->listModel()->index(list->listModel()->rowOf(globalId)));
    QTest::keyClick(list, Qt::Key_Menu);
    QMenu* menu = openPopupMenu();
    ASSERT_NE(menu, nullptr);
    // A global component has no insert or duplicate command; it has to be added to the project
    // first.
    EXPECT_EQ(menuTexts(menu), (QStringList{"Show Details", "Add to Project Components",
                                            "Export Component...", "Delete Global Component"}));
    menu->close();
    panel.settle();
    // Cleared so that the count of one below covers the deletion alone.
    alerts.asked.clear();
    QTest::keyClick(list, Qt::Key_Delete);
    panel.settle();
    ASSERT_EQ(alerts.asked.size(), 1);
    EXPECT_EQ(alerts.asked[0].title, QStringLiteral("Delete Global Component?"));
    bool stillStored = false;
    for (const CanvasComponent& component : store.document().components)
        stillStored = stillStored || component.id == globalId;
    // An EXPECT, not an ASSERT, so that the test goes on after a failure and the component is
    // still removed below, out of the way of later tests.
    EXPECT_FALSE(stillStored);
    if (stillStored)
        store.removeComponent(globalId);
}

TEST(ObjectsPanelComponents, LongNamesAreElidedAndRowsTakeThePalettesText)
{
    ComponentPanel fixture;
    // The name is written straight into the document, without the name field. 300 wide letters are
    // far more than a row can show.
    fixture.panel.window->editor().perform(
        QStringLiteral("Rename"), [&](ProjectEnvelope& envelope) {
            envelope.state.project.componentLibrary.components[0].name =
                QString(300, QLatin1Char('W'));
        });
    fixture.panel.settle();
    ComponentListView* list = fixture.list();
    QWidget* panelWindow = ObjectGroupsFloatingPanelController::shared().panel();
    // Brings pending layout work to an end, so that the width measured next is the one the long
    // name leads to.
    panelWindow->layout()->activate();
    EXPECT_LE(panelWindow->width(), 340 + 1);
    // Nothing to scroll sideways means the name was cut to the row's width and did not widen the
    // row.
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
    EXPECT_LE(list->buttonRect(fixture.id, ComponentListView::Button::menu).right(),
              list->viewport()->width());

    // Paints the list with the given palette and returns the brightest and the darkest gray in a
    // patch of the row, 40 pixels wide and 14 high, where the name begins. Text shows up as one of
    // the two extremes, so no single pixel has to be hit.
    const auto brightestInRow = [&](const QPalette& palette) {
        list->setPalette(palette);
        // The palette is set on the viewport as well, since that is the widget grabbed for the
        // picture.
        list->viewport()->setPalette(palette);
        const QImage image = list->viewport()->grab().toImage();
        const QRect row = list->rowRect(fixture.id);
        // The name's first glyphs, right of the thumbnail.
        int brightest = 0;
        int darkest = 255;
        for (int y = row.top() + 8; y < row.top() + 22; ++y)
            for (int x = row.left() + 80; x < row.left() + 120; ++x) {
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
    // Only the text color can pass 200: by qGray the text is 235, the background 30 and the
    // highlight 109. A name painted in a fixed dark color would fail.
    EXPECT_GT(brightestInRow(dark).first, 200);
    QPalette light;
    light.setColor(QPalette::Window, QColor(245, 245, 245));
    light.setColor(QPalette::Base, QColor(255, 255, 255));
    light.setColor(QPalette::Text, QColor(20, 20, 20));
    // The other way round, the text is 20 while the window and base colors are 245 and 255, so a
    // value under 60 has to come from the glyphs.
    EXPECT_LT(brightestInRow(light).second, 60);
}

TEST(ObjectsPanelComponents, ScreenReadersReadEachComponentWithItsActions)
{
    ComponentPanel fixture;
    ComponentListView* list = fixture.list();
    QAccessibleInterface* listInterface = QAccessible::queryAccessibleInterface(list);
    ASSERT_NE(listInterface, nullptr);
    EXPECT_EQ(listInterface->role(), QAccessible::List);
    ASSERT_EQ(listInterface->childCount(), 1);
    QAccessibleInterface* row = listInterface->child(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->role(), QAccessible::ListItem);
    EXPECT_EQ(row->text(QAccessible::Name), QStringLiteral("Hero"));
    EXPECT_FALSE(row->text(QAccessible::Description).isEmpty());
    EXPECT_FALSE(row->state().selected);
    QAccessibleActionInterface* actions = row->actionInterface();
    ASSERT_NE(actions, nullptr);
    // Each of these names must be offered, but further actions do not fail the test.
    for (const char* name :
         {"Rename", "Insert at Template Position", "Duplicate Component", "Delete Component"})
        EXPECT_TRUE(actions->actionNames().contains(QString::fromUtf8(name))) << name;
    // Pressing through the accessibility interface has to select the row as a click would; the row
    // was unselected just before.
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(row->state().selected);
    actions->doAction(QStringLiteral("Duplicate Component"));
    fixture.panel.settle();
    EXPECT_EQ(fixture.components().size(), 2);
    // The list's interface obtained at the start must count the new row too, so the child count
    // has to follow the model.
    EXPECT_EQ(listInterface->childCount(), 2);
}

TEST(ObjectsPanelComponents, GlobalModeAsksForTenRowsAndStaysOnTheScreen)
{
    QStringList ids;
    for (int i = 0; i < 10; ++i)
        ids << storeGlobalComponent(QStringLiteral("global-%1").arg(i),
                                    QStringLiteral("Global %1").arg(i));
    PanelWindow panel(threeObjectSlide());
    panel.view->findChild<QToolButton*>(QStringLiteral("objectPanelMode-globalComponents"))
        ->click();
    panel.settle();
    QWidget* panelWindow = ObjectGroupsFloatingPanelController::shared().panel();
    panelWindow->layout()->activate();
    panel.settle();
    ComponentListView* list = panel.view->globalComponentsSurface()->listView();
    ASSERT_GE(list->listModel()->rowCount(), 10);
    // Measured from the first stored row to the last, which needs them in the order they were
    // saved. One-digit numbers keep that order even when sorted by name.
    const int tenRows = list->rowRect(ids[9]).bottom() - list->rowRect(ids[0]).top();
    // The panel asks for every row, and gets it where the screen has room.
    EXPECT_GE(panel.view->wantedContentSize().height(), tenRows + 60);
    const QRect area = panelWindow->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(panelWindow->frameGeometry()));
    auto* scroll = qobject_cast<QScrollArea*>(
        panel.view->globalComponentsSurface()->parentWidget()->parentWidget());
    ASSERT_NE(scroll, nullptr);
    const double wanted = panel.view->wantedContentSize().height();
    // The panel may take up to 86% of the screen's usable height, so the right result depends on
    // the machine. With 815 usable pixels the limit is 700: a wish for 650 is met without
    // scrolling, a wish for 730 gives a panel 700 high that scrolls.
    if (wanted <= area.height() * 0.86)
        EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0);
    else
        EXPECT_EQ(panelWindow->height(), int(std::floor(area.height() * 0.86)));
    // A 1000 px screen has room for all ten, and the height asked for shows them whole.
    EXPECT_EQ(objectPanelFittedSize(panel.view->wantedContentSize(), QSizeF(340, 400), {},
                                    QSizeF(1440, 1000), QSizeF(300, 260))
                  .height(),
              wanted);
    // The part of the panel's height that the scroll area does not get. The wanted height must
    // cover this plus the surface's full size hint, or the last row would be cut off.
    const int chrome = panel.view->height() - scroll->viewport()->height();
    EXPECT_GE(wanted, chrome + panel.view->globalComponentsSurface()->sizeHint().height());
    for (const QString& id : ids)
        GlobalComponentLibraryStore::shared().removeComponent(id);
}

// The panel's Global mode names a library file that does not load, and reads it again when the
// mode is chosen, so a file the user removed meanwhile gives a usable library.
TEST(ObjectsPanelComponents, GlobalModeSaysTheLibraryDidNotLoadUntilItIsFixed)
{
    GlobalComponentLibraryStore& store = GlobalComponentLibraryStore::shared();
    QFile file(store.filePath());
    // The bytes are kept for the guard below. A missing file leaves this empty, which the guard
    // takes as nothing to put back.
    const QByteArray before = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    // Closed here because the same QFile is opened again for writing, and QFile refuses to open
    // while it is open.
    file.close();
    // Runs on each way out, after the panel is gone. The broken file is removed, earlier contents
    // are written back if there were any, and the reload makes the shared store match the disk
    // again for later tests.
    const auto restore = qScopeGuard([&] {
        QFile::remove(store.filePath());
        if (!before.isEmpty() && file.open(QIODevice::WriteOnly))
            file.write(before);
        file.close();
        store.reload();
    });
    // On a fresh profile the folder may not exist yet, and opening a file for writing does not
    // create it.
    QDir().mkpath(QFileInfo(store.filePath()).absolutePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{ not a library");
    // Closing flushes the text, so the broken contents are on disk before the panel reads them.
    file.close();

    PanelWindow panel(threeObjectSlide());
    // Chooses a mode as a user does, through its button, because choosing the mode is what makes
    // the library be read again.
    const auto choose = [&](const char* mode) {
        panel.view->findChild<QToolButton*>(QStringLiteral("objectPanelMode-") + mode)->click();
        panel.settle();
    };
    choose("globalComponents");
    GlobalComponentsControlSurface* surface = panel.view->globalComponentsSurface();
    ASSERT_TRUE(surface->shownLoadFailure());
    // The message must name the file, so that the user knows which one to repair or remove.
    EXPECT_TRUE(surface->shownLoadFailure()->message.contains(store.filePath()));
    EXPECT_FALSE(surface->loadFailureNotice()->isHidden());

    ASSERT_TRUE(QFile::remove(store.filePath()));
    // Going by way of the project's components makes the next choice a real change of mode. The
    // missing file then counts as an empty library, not as a failure, and the notice goes away.
    choose("components");
    choose("globalComponents");
    EXPECT_FALSE(surface->shownLoadFailure());
    EXPECT_TRUE(surface->loadFailureNotice()->isHidden());
}
