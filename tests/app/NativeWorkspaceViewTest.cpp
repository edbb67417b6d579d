#include "BrelvoMac/NativeWorkspaceView.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/Sidebar/ProjectSidebarView.h"
#include "BrelvoMac/WorkspaceObjectCommands.h"
#include "BrelvoMac/WorkspaceToolbar.h"
#include "model/GlobalComponentLibraryStore.h"
#include "model/ProjectMutationsSlides.h"
#include "tests/app/AppTestSupport.h"

namespace {

std::unique_ptr<NativeWorkspaceView> windowFor(const ProjectEnvelope& envelope)
{
    ProjectDocumentContents contents;
    contents.envelope = envelope;
    auto document = std::make_unique<CarouselProjectDocument>(contents, QString(), false);
    auto window = std::make_unique<NativeWorkspaceView>(std::move(document));
    window->setInteractive(false);
    window->show();
    return window;
}

} // namespace

TEST(NativeWorkspaceView, ADeletionThatIsNotConfirmedKeepsTheObjects)
{
    auto window = windowFor(envelopeWithSlides(1));
    window->perform(&WorkspaceObjectCommands::addShapeOverlay);
    ASSERT_EQ(window->state().selectedGeometryObjectCount(), 1);
    // Not interactive: the question is answered with its escape button.
    window->requestDeleteSelectedObject();
    EXPECT_EQ(window->document().project().slides.at(0).shapeOverlays.size(), 1);
    EXPECT_FALSE(window->objectDeletion().pending().has_value());
    EXPECT_EQ(window->undoManager().undoActionName(), QStringLiteral("Add Shape"));
}

TEST(NativeWorkspaceView, EscapeClearsObjectsButKeepsACell)
{
    ProjectEnvelope envelope = envelopeWithSlides(1);
    CollageCell cell;
    cell.id = QStringLiteral("c1");
    envelope.state.project.slides[0].cells.append(cell);
    auto window = windowFor(envelope);

    window->editState()->setSelectedCellId(QStringLiteral("c1"));
    window->handleEscape();
    EXPECT_EQ(window->state().canvasSelection().kind, CanvasSelection::Kind::collageCell);

    window->perform(&WorkspaceObjectCommands::addTextBlock);
    EXPECT_TRUE(window->state().canEditSelectedObject());
    window->handleEscape();
    EXPECT_TRUE(window->state().canvasSelection().isNone());
    EXPECT_TRUE(window->state().activeObjectSelectionSet().isEmpty());
}

TEST(NativeWorkspaceView, ToolbarCommandsUndoOneStepEachAndSlideChangesDropTheObjectSelection)
{
    auto window = windowFor(envelopeWithSlides(2));
    window->workspaceToolbar()->addSlideAction()->trigger();
    window->workspaceToolbar()->deleteSlideAction()->trigger();
    EXPECT_EQ(window->state().resolvedSelectedSlideId(), QStringLiteral("slide-2"));
    EXPECT_EQ(window->undoManager().undoActionName(), QStringLiteral("Delete Slide"));
    window->undo();
    EXPECT_EQ(window->document().project().slides.size(), 3);
    EXPECT_EQ(window->undoManager().undoActionName(), QStringLiteral("Add Slide"));

    window->editState()->selectSlide(QStringLiteral("slide-1"));
    window->workspaceToolbar()->addTextAction()->trigger();
    EXPECT_FALSE(window->state().canvasSelection().isNone());
    window->editState()->selectSlide(QStringLiteral("slide-2"));
    EXPECT_TRUE(window->state().canvasSelection().isNone());
}

// A click in the slide list chooses the window's slide without writing the document; Delete
// Slide, from the toolbar or the list's menu, still hands the selection to the slide that takes
// the deleted one's place, and the next edit goes there.
TEST(NativeWorkspaceView, DeletingAClickedSlideSelectsTheSlideTakingItsPlace)
{
    auto window = windowFor(envelopeWithSlides(6)); // the document keeps slide-1 as selected
    QListWidget* list = window->sidebarView()->slideList();
    const auto clickRow = [&](const QString& title) {
        const QList<QListWidgetItem*> rows = list->findItems(title, Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(rows[0]).center());
    };
    const auto textBlocksOn = [&](const QString& slideId) {
        const Project& project = window->document().project();
        return project.slides.at(ProjectMutations::slideIndex(project, slideId)).textBlocks.size();
    };
    struct Step
    {
        const char* clicked;
        const char* deleted; // by the list's menu; else the toolbar deletes the clicked slide
        const char* selected;
    };
    const Step steps[] = {
        {"Slide 4", nullptr, "slide-5"}, // the next slide takes its place
        {"Slide 6", nullptr, "slide-5"}, // the last: the new last one
        {"Slide 2", "slide-2", "slide-3"},
        {"Slide 3", "slide-1", "slide-3"}, // another slide: the shown one stays
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.clicked);
        clickRow(QString::fromUtf8(step.clicked));
        if (step.deleted)
            window->sidebarView()->deleteSlide(QString::fromUtf8(step.deleted));
        else
            window->workspaceToolbar()->deleteSlideAction()->trigger();
        const QString selected = QString::fromUtf8(step.selected);
        EXPECT_EQ(window->state().resolvedSelectedSlideId(), selected);
        EXPECT_EQ(window->document().envelope().state.selectedSlideId, selected);
        ASSERT_NE(list->currentItem(), nullptr);
        EXPECT_TRUE(list->currentItem()->isSelected());
        EXPECT_EQ(list->currentItem()->text(), QStringLiteral("Slide ") + selected.mid(6));
        const qsizetype before = textBlocksOn(selected);
        window->workspaceToolbar()->addTextAction()->trigger();
        EXPECT_EQ(textBlocksOn(selected), before + 1);
    }
    EXPECT_EQ(window->document().project().slides.size(), 2);
}

// Undoing Duplicate Slide goes back to the slide it was duplicated from, not to the first or
// last one.
TEST(NativeWorkspaceView, UndoingDuplicateSlideSelectsTheSlideSelectedBefore)
{
    auto window = windowFor(envelopeWithSlides(4));
    window->selectSlide(QStringLiteral("slide-2"));
    window->workspaceToolbar()->duplicateSlideAction()->trigger();
    ASSERT_EQ(window->document().project().slides.size(), 5);
    EXPECT_EQ(window->state().selectedSlideIndex(), 2);
    window->undo();
    EXPECT_EQ(window->document().project().slides.size(), 4);
    EXPECT_EQ(window->state().resolvedSelectedSlideId(), QStringLiteral("slide-2"));
    EXPECT_EQ(window->state().resolvedSidebarSelection(),
              WorkspaceSidebarSelection::slide(QStringLiteral("slide-2")));
}

TEST(NativeWorkspaceView, StartAssistantChoiceAppliesWithoutUndo)
{
    auto window = windowFor(envelopeWithSlides(1));
    window->applyStartAssistantChoice(ProjectPreset::storyReel, false);
    EXPECT_EQ(window->document().project().preset, ProjectPreset::storyReel);
    EXPECT_EQ(window->document().project().resolution, ExportResolution::story());
    EXPECT_FALSE(window->undoManager().canUndo());
    QApplication::processEvents();
    EXPECT_FALSE(window->isShowingFrameworkPicker());
}

TEST(NativeWorkspaceView, ObjectsPanelAsksForItsContentHeight)
{
    auto window = windowFor(envelopeWithSlides(1));
    EXPECT_EQ(window->objectGroupsPanelPreferredContentSize(), QSizeF(340, 400));
    for (int i = 0; i < 10; ++i)
        window->perform(&WorkspaceObjectCommands::addShapeOverlay);
    EXPECT_EQ(window->objectGroupsPanelPreferredContentSize(), QSizeF(340, 674));

    // The global mode measures the per-user library, not an empty list.
    GlobalComponentLibraryStore& store = GlobalComponentLibraryStore::shared();
    QStringList saved;
    for (int i = 0; i < 10; ++i) {
        ShapeOverlay shape;
        shape.id = QStringLiteral("shape-%1").arg(i);
        shape.cornerRadius = 0.01 * i;
        const CanvasComponent component{QStringLiteral("panel-size-%1").arg(i),
                                        QStringLiteral("Badge %1").arg(i),
                                        {CanvasComponentObject(shape)},
                                        std::nullopt};
        const auto result =
            store.saveComponent(component, CanvasComponentImportConflictPolicy::keepBoth);
        ASSERT_TRUE(result.hasValue());
        saved += result.value().importedIds;
    }
    ASSERT_EQ(store.document().components.size(), 10);
    window->editState()->setObjectFloatingPanelMode(ObjectFloatingPanelMode::globalComponents);
    EXPECT_EQ(window->objectGroupsPanelPreferredContentSize(), QSizeF(340, 730));
    for (const QString& id : saved)
        ASSERT_TRUE(store.removeComponent(id).hasValue());
}

TEST(NativeWorkspaceView, AnEditRefreshesTheViewsOnceAndItsUndoTitleAtTheEndOfItsEvent)
{
    auto window = windowFor(envelopeWithSlides(2));
    QApplication::processEvents();
    int refreshes = 0;
    QObject::connect(window.get(), &NativeWorkspaceView::refreshed, [&] { ++refreshes; });
    const QAction* undo = window->standardActions().undo;

    window->editor().setSlideTitle(QStringLiteral("Renamed"), QStringLiteral("slide-1"));
    EXPECT_EQ(refreshes, 1); // the views follow the document at once
    QApplication::processEvents();
    EXPECT_EQ(refreshes, 1);        // the end of the event adds no second refresh...
    EXPECT_TRUE(undo->isEnabled()); // ...but the undo title of the finished step
    EXPECT_EQ(undo->text(), window->undoManager().undoMenuItemTitle());

    // A selection written behind the window's back during the same event still reaches the
    // views at its end.
    window->editor().setSlideTitle(QStringLiteral("Again"), QStringLiteral("slide-1"));
    window->state().selectSlide(QStringLiteral("slide-2"));
    QApplication::processEvents();
    EXPECT_EQ(refreshes, 3);
}

// Back in the slide list with Tab after a sidebar page, the slide being edited is the current
// row, not the first slide, and nothing is chosen by coming back.
TEST(NativeWorkspaceView, TabBackIntoTheSlideListAfterASidebarPageKeepsTheEditedSlide)
{
    auto window = windowFor(envelopeWithSlides(3));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->selectSlide(QStringLiteral("slide-2"));
    window->editState()->setSidebarSelection(WorkspaceSidebarSelection::assets());
    QListWidget* slides = window->sidebarView()->slideList();
    EXPECT_TRUE(slides->selectedItems().isEmpty());
    slides->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(slides->currentRow(), 1);
    EXPECT_EQ(window->state().resolvedSelectedSlideId(), QStringLiteral("slide-2"));
    EXPECT_EQ(window->state().resolvedSidebarSelection(), WorkspaceSidebarSelection::assets());
    // The keys go on from there.
    QTest::keyClick(slides, Qt::Key_Down);
    EXPECT_EQ(window->state().resolvedSelectedSlideId(), QStringLiteral("slide-3"));
}
