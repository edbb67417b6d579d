#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/Components/ComponentLibraryRow.h"
#include "BrelvoMac/Components/ComponentsControlSurface.h"
#include "BrelvoMac/Components/GlobalComponentsControlSurface.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/ObjectGroupsFloatingPanel.h"
#include "BrelvoMac/ObjectsPanel/ObjectGroupsControlSurface.h"
#include "BrelvoMac/ObjectsPanel/ObjectGroupsFloatingPanelView.h"
#include "BrelvoMac/ObjectsPanel/SlideObjectPanelRow.h"
#include "model/GlobalComponentLibraryStore.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/ObjectsPanel/ObjectsPanelFixture.h"

namespace {

struct PanelWindow
{
    std::unique_ptr<NativeWorkspaceView> window;
    ObjectGroupsFloatingPanelView* view = nullptr;

    explicit PanelWindow(const Slide& slide)
    {
        ProjectDocumentContents contents;
        contents.envelope = envelopeWithSlides(1);
        contents.envelope.state.project.slides[0] = slide;
        auto document = std::make_unique<CarouselProjectDocument>(contents, QString(), false);
        window = std::make_unique<NativeWorkspaceView>(std::move(document));
        window->setInteractive(false);
        window->show();
        window->showObjectGroupsPanel();
        view = qobject_cast<ObjectGroupsFloatingPanelView*>(
            ObjectGroupsFloatingPanelController::shared().content());
    }
    ~PanelWindow()
    {
        window.reset();
        ObjectGroupsFloatingPanelController::shared().close();
    }
    const Slide& slide() const { return window->document().project().slides.at(0); }
    QList<CanvasObjectReference> order() const { return slide().sanitizedCanvasObjectOrder(); }
    void settle() const { QApplication::processEvents(); }
};

// Enter, then drop; the result tells whether the row took the drop.
bool dropOn(SlideObjectPanelRow* row, QMimeData* data, int y)
{
    QDragEnterEvent enter(QPoint(20, y), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(row, &enter);
    QDropEvent drop(QPointF(20, y), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(row, &drop);
    return enter.isAccepted() && drop.isAccepted();
}

void focus(QWidget* widget, QEvent::Type type)
{
    QFocusEvent event(type, Qt::OtherFocusReason);
    QApplication::sendEvent(widget, &event);
}

const CanvasObjectReference refA{CanvasObjectReferenceKind::textBlock, QStringLiteral("a")};
const CanvasObjectReference refB{CanvasObjectReferenceKind::shapeOverlay, QStringLiteral("b")};
const CanvasObjectReference refC{CanvasObjectReferenceKind::iconOverlay, QStringLiteral("c")};

} // namespace

TEST(ObjectsPanelView, ARowDropReordersInOneUndoStep)
{
    PanelWindow panel(threeObjectSlide());
    ASSERT_NE(panel.view, nullptr);
    SlideObjectPanelRow* top = panel.view->row(QStringLiteral("iconOverlay:c"));
    SlideObjectPanelRow* bottom = panel.view->row(QStringLiteral("textBlock:a"));
    ASSERT_TRUE(top && bottom);

    // The top row dropped on the lower half of the bottom row becomes the back-most object.
    QMimeData* data = panel.view->beginObjectDrag(top->item());
    EXPECT_TRUE(dropOn(bottom, data, 30));
    delete data;
    panel.settle();
    EXPECT_EQ(panel.order(), (QList<CanvasObjectReference>{refC, refA, refB}));
    EXPECT_EQ(panel.window->undoManager().undoActionName(), QStringLiteral("Reorder Objects"));
    EXPECT_FALSE(panel.view->draggedObjectReference().has_value());
    // The rows follow in place: the same widgets, in the new order.
    EXPECT_EQ(panel.view->row(QStringLiteral("iconOverlay:c")), top);

    panel.window->undo();
    EXPECT_EQ(panel.order(), (QList<CanvasObjectReference>{refA, refB, refC}));
}

TEST(ObjectsPanelView, PlainTextFromElsewhereNeverReorders)
{
    PanelWindow panel(threeObjectSlide());
    SlideObjectPanelRow* bottom = panel.view->row(QStringLiteral("textBlock:a"));
    // A text that looks like a row id, while a row drag of this panel is still recorded.
    QMimeData* own =
        panel.view->beginObjectDrag(panel.view->row(QStringLiteral("iconOverlay:c"))->item());
    delete own;
    QMimeData foreign;
    foreign.setText(QStringLiteral("iconOverlay:c"));
    EXPECT_FALSE(panel.view->acceptsDrop(&foreign, nullptr));
    EXPECT_FALSE(dropOn(bottom, &foreign, 30));
    panel.settle();
    EXPECT_EQ(panel.order(), (QList<CanvasObjectReference>{refA, refB, refC}));
    EXPECT_FALSE(panel.window->undoManager().canUndo());

    // The private type naming a row of another slide is refused as well.
    QMimeData other;
    other.setText(QStringLiteral("iconOverlay:c"));
    other.setData(ObjectGroupsFloatingPanelView::rowMimeType(), "slide-9\niconOverlay:c");
    EXPECT_FALSE(panel.view->acceptsDrop(&other, nullptr));
    panel.view->endObjectDrag();
    EXPECT_FALSE(panel.view->draggedObjectReference().has_value());
}

TEST(ObjectsPanelView, ReturnThenFocusLossCommitsTheNameOnce)
{
    PanelWindow panel(threeObjectSlide());
    SlideObjectPanelRow* row = panel.view->row(QStringLiteral("shapeOverlay:b"));
    QLineEdit* field = row->nameField();
    focus(field, QEvent::FocusIn);
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral(" Badge "));
    QTest::keyClick(field, Qt::Key_Return);
    focus(field, QEvent::FocusOut);
    panel.settle();
    EXPECT_EQ(panel.slide().shapeOverlays[0].objectName, QStringLiteral("Badge"));
    EXPECT_EQ(field->text(), QStringLiteral("Badge"));
    EXPECT_EQ(panel.window->undoManager().undoCount(), 1);
    EXPECT_EQ(panel.window->undoManager().undoActionName(), QStringLiteral("Edit Shape"));

    // Clearing the name brings the default title back and never stores it as a name.
    focus(field, QEvent::FocusIn);
    field->clear();
    QTest::keyClick(field, Qt::Key_Return);
    focus(field, QEvent::FocusOut);
    panel.settle();
    EXPECT_FALSE(panel.slide().shapeOverlays[0].objectName.has_value());
    EXPECT_EQ(field->text(), QStringLiteral("Star"));
    EXPECT_EQ(panel.window->undoManager().undoCount(), 2);

    panel.window->undo();
    panel.window->undo();
    EXPECT_FALSE(panel.slide().shapeOverlays[0].objectName.has_value());
    EXPECT_FALSE(panel.window->undoManager().canUndo());
}

TEST(ObjectsPanelView, ClicksShareTheCanvasSelection)
{
    PanelWindow panel(threeObjectSlide());
    const QString slideId = QStringLiteral("slide-1");
    SlideObjectPanelRow* top = panel.view->row(QStringLiteral("iconOverlay:c"));
    SlideObjectPanelRow* bottom = panel.view->row(QStringLiteral("textBlock:a"));
    QTest::mouseClick(top, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    QTest::mouseClick(bottom, Qt::LeftButton, Qt::ShiftModifier, QPoint(4, 4));
    const QList<CanvasSelection> expected = {CanvasSelection::object(refC, slideId),
                                             CanvasSelection::object(refB, slideId),
                                             CanvasSelection::object(refA, slideId)};
    EXPECT_EQ(panel.window->state().activeObjectSelectionSet(), expected);
    EXPECT_EQ(panel.window->state().canvasSelection(), expected.first());
    EXPECT_TRUE(panel.view->row(QStringLiteral("shapeOverlay:b"))->isSelected());

    // Ctrl-click removes one; a canvas selection shows in the rows.
    QTest::mouseClick(bottom, Qt::LeftButton, Qt::ControlModifier, QPoint(4, 4));
    EXPECT_FALSE(bottom->isSelected());
    panel.window->editState()->setCanvasObjectSelectionSet(
        {CanvasSelection::object(refA, slideId)});
    EXPECT_TRUE(bottom->isSelected());
    EXPECT_FALSE(top->isSelected());

    // With two selected, a group is made and the name field is emptied.
    panel.window->editState()->setCanvasObjectSelectionSet(
        {CanvasSelection::object(refA, slideId), CanvasSelection::object(refB, slideId)});
    ASSERT_TRUE(panel.view->createGroupButton()->isEnabled());
    panel.view->newGroupNameField()->setText(QStringLiteral(" Hero "));
    panel.view->createObjectGroupFromSelection();
    ASSERT_EQ(panel.slide().objectGroups.size(), 1);
    EXPECT_EQ(panel.slide().objectGroups[0].name, QStringLiteral("Hero"));
    EXPECT_TRUE(panel.view->newGroupNameField()->text().isEmpty());
}

TEST(ObjectsPanelView, RowButtonsAndDeletion)
{
    PanelWindow panel(threeObjectSlide());
    SlideObjectPanelRow* shape = panel.view->row(QStringLiteral("shapeOverlay:b"));
    shape->findChild<QToolButton*>(QStringLiteral("toggleVisibility"))->click();
    panel.settle();
    EXPECT_FALSE(panel.slide().shapeOverlays[0].isVisible);
    EXPECT_EQ(panel.window->undoManager().undoActionName(), QStringLiteral("Edit Shape"));
    EXPECT_EQ(shape->findChild<QToolButton*>(QStringLiteral("toggleVisibility"))->toolTip(),
              QStringLiteral("Show Object"));
    EXPECT_FALSE(panel.view->row(QStringLiteral("iconOverlay:c"))
                     ->findChild<QToolButton*>(QStringLiteral("moveForward"))
                     ->isEnabled());

    // The anchor row is deleted after confirmation; the anchor moves to what stays selected.
    QList<WorkspaceAlert> asked;
    panel.window->setAlertPresenter(WorkspaceAlertPresenter(
        [&](const WorkspaceAlert& alert) {
            asked.append(alert);
            return 0;
        },
        {}));
    QTest::mouseClick(shape, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    QTest::mouseClick(panel.view->row(QStringLiteral("iconOverlay:c")), Qt::LeftButton,
                      Qt::ControlModifier, QPoint(4, 4));
    shape->findChild<QToolButton*>(QStringLiteral("deleteObject"))->click();
    panel.settle();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].title, QStringLiteral("Delete Object?"));
    EXPECT_EQ(asked[0].informativeText, QStringLiteral("This will remove Star from the slide."));
    EXPECT_TRUE(panel.slide().shapeOverlays.isEmpty());
    EXPECT_EQ(panel.window->undoManager().undoActionName(), QStringLiteral("Delete Object"));
    EXPECT_EQ(panel.view->row(QStringLiteral("shapeOverlay:b")), nullptr);
    EXPECT_EQ(panel.view->selectionAnchor(),
              CanvasSelection::object(refC, QStringLiteral("slide-1")));
}

TEST(ObjectsPanelView, GroupsModeRenamesLocksAndDeletesWithItsMembers)
{
    Slide slide = threeObjectSlide();
    slide.objectGroups = {{QStringLiteral("g1"), QStringLiteral("Hero"), {refA, refB}}};
    PanelWindow panel(slide);
    panel.view->findChild<QToolButton*>(QStringLiteral("objectPanelMode-groups"))->click();
    EXPECT_EQ(panel.window->state().objectFloatingPanelModeRawValue, QStringLiteral("groups"));
    ObjectGroupRow* row = panel.view->groupsSurface()->row(QStringLiteral("g1"));
    ASSERT_NE(row, nullptr);

    QLineEdit* field = row->nameField();
    focus(field, QEvent::FocusIn);
    field->setText(QStringLiteral("Footer"));
    QTest::keyClick(field, Qt::Key_Return);
    focus(field, QEvent::FocusOut);
    EXPECT_EQ(panel.slide().objectGroups[0].name, QStringLiteral("Footer"));
    EXPECT_EQ(panel.window->undoManager().undoActionName(), QStringLiteral("Rename Object Group"));
    panel.window->undo();
    EXPECT_EQ(field->text(), QStringLiteral("Hero"));

    // Select the group's members, then delete group and objects after the question.
    QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_EQ(panel.window->state().activeObjectSelectionSet().size(), 2);
    EXPECT_TRUE(row->model().isSelected);
    panel.window->setAlertPresenter(
        WorkspaceAlertPresenter([](const WorkspaceAlert&) { return 0; }, {}));
    const QList<QAction*> items = row->actionsButton()->menu()->actions();
    ASSERT_EQ(items.size(), 6);
    EXPECT_EQ(items[2]->text(), QStringLiteral("Lock Members"));
    items[5]->trigger();
    panel.settle();
    EXPECT_TRUE(panel.slide().objectGroups.isEmpty());
    EXPECT_TRUE(panel.slide().textBlocks.isEmpty());
    EXPECT_EQ(panel.slide().iconOverlays.size(), 1);
    EXPECT_TRUE(panel.window->state().activeObjectSelectionSet().isEmpty());
    EXPECT_EQ(panel.window->undoManager().undoActionName(),
              QStringLiteral("Delete Group and Objects"));
    EXPECT_TRUE(panel.view->groupsSurface()->isShowingEmptyState());
}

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
    EXPECT_NE(surface->row(*id), nullptr);
}

TEST(ObjectsPanelView, ASavedOrAddedComponentIsShownHighlighted)
{
    Slide slide = threeObjectSlide();
    slide.objectGroups = {{QStringLiteral("g1"), QStringLiteral("Hero"), {refA, refB}}};
    PanelWindow panel(slide);
    const auto highlighted = [&](const QString& id) {
        ComponentLibraryRow* row = panel.view->projectComponentsSurface()->row(id);
        return row && row->inputs().isHighlighted;
    };

    // "Save as Component" in the groups mode: highlighted in the project list, then not.
    panel.view->findChild<QToolButton*>(QStringLiteral("objectPanelMode-groups"))->click();
    ObjectGroupRow* group = panel.view->groupsSurface()->row(QStringLiteral("g1"));
    ASSERT_NE(group, nullptr);
    group->actionsButton()->menu()->actions()[1]->trigger();
    panel.settle();
    ASSERT_EQ(panel.window->document().project().componentLibrary.components.size(), 1);
    const QString saved = panel.window->document().project().componentLibrary.components[0].id;
    EXPECT_EQ(panel.view->mode(), ObjectFloatingPanelMode::components);
    EXPECT_EQ(panel.view->highlightedComponentId(), saved);
    EXPECT_TRUE(highlighted(saved));
    QTest::qWait(1900);
    EXPECT_FALSE(panel.view->highlightedComponentId().has_value());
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
    const QString globalId = stored.value().importedIds.constFirst();
    panel.view->findChild<QToolButton*>(QStringLiteral("objectPanelMode-globalComponents"))
        ->click();
    panel.settle();
    ComponentLibraryRow* globalRow = panel.view->globalComponentsSurface()->row(globalId);
    ASSERT_NE(globalRow, nullptr);
    QStringList buttonNames;
    for (QToolButton* button : globalRow->findChildren<QToolButton*>())
        buttonNames << button->accessibleName();
    EXPECT_TRUE(buttonNames.contains("Global Component Actions"))
        << buttonNames.join(", ").toStdString();
    globalRow->primaryButton()->click();
    panel.settle();
    const QList<CanvasComponent> components =
        panel.window->document().project().componentLibrary.components;
    ASSERT_EQ(components.size(), 2);
    QString added;
    for (const CanvasComponent& component : components)
        if (component.id != saved)
            added = component.id;
    EXPECT_EQ(panel.view->mode(), ObjectFloatingPanelMode::components);
    EXPECT_EQ(panel.view->highlightedComponentId(), added);
    EXPECT_TRUE(highlighted(added));
    QTest::qWait(1900);
    EXPECT_TRUE(highlighted(added));
    ASSERT_TRUE(store.removeComponent(globalId).hasValue());
}

TEST(ObjectsPanelController, FirstShowBesideTheWindowThenAtTheSavedFrame)
{
    QSettings().remove(ObjectGroupsFloatingPanelController::frameSettingsKey());
    ObjectGroupsFloatingPanelController& controller = ObjectGroupsFloatingPanelController::shared();
    QWidget parent;
    parent.setGeometry(200, 150, 900, 700);
    parent.show();
    QWidget* panel = controller.resolvedPanel(&parent);
    EXPECT_EQ(panel->size(), QSize(340, 400));
    // Within the platform's frame margins.
    const QPoint offset = panel->pos() - parent.frameGeometry().topLeft();
    EXPECT_LE((offset - QPoint(48, 120)).manhattanLength(), 4) << offset.x() << "," << offset.y();
    panel->show();
    // The first fit only grows; every fit is remembered.
    controller.resizePanel(panel, QSizeF(340, 300));
    EXPECT_EQ(panel->size(), QSize(340, 400));
    EXPECT_EQ(controller.lastAutomaticContentSize(), QSizeF(340, 400));

    panel->move(panel->pos() + QPoint(30, 10));
    const QPoint moved = panel->pos();
    controller.close();
    EXPECT_FALSE(controller.lastAutomaticContentSize().has_value());
    QWidget* again = controller.resolvedPanel(&parent);
    EXPECT_LE((again->pos() - moved).manhattanLength(), 4);
    EXPECT_GT((again->pos() - parent.frameGeometry().topLeft() - QPoint(48, 120)).manhattanLength(),
              20);
    controller.close();
    QSettings().remove(ObjectGroupsFloatingPanelController::frameSettingsKey());
}
