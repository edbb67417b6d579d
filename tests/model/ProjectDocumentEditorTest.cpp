/*
 * These tests run a ProjectDocumentEditor against an in-memory document and check what it stores,
 * returns and records for undo. An edit reads the envelope through the binding's getter, and a
 * changed envelope comes back through the setter, which also counts the write. The undo manager
 * receives the change as a named entry. Since endEvent closes the current event, the tests call it
 * before they compare undo counts, while the title of an entry can be read earlier. State lives in
 * the Window, so editors made from the same one share a document and a history.
 */
#include "model/ProjectDocumentEditor.h"

#include <gtest/gtest.h>

#include "ComponentFixtures.h"
#include "EditingFixtures.h"
#include "model/DocumentUndoCoordinator.h"
#include "model/ProjectMutations.h"
#include "model/UndoManager.h"

using Kind = CanvasObjectReferenceKind;

namespace {

// The fixture puts this slide at index 0, which is why results are read back with
// slideAt(document, 0).
const QString kSlide = QStringLiteral("slide-1");

// One window: its document, coordinator and undo manager, and an editor built on them.
struct Window
{
    ProjectEnvelope document = envelopeWithSlides(2);
    // Counts setter calls, so a test can tell an edit that stored nothing from one that stored an
    // equal envelope.
    int writes = 0;
    DocumentUndoCoordinator coordinator;
    UndoManager undo;

    // The binding's lambdas capture this and the editor is given the address of undo, so the
    // Window must outlive the editor and must not be moved or copied in its place. Creating a new
    // editor for each call is fine, because it starts from the Window's current document.
    ProjectDocumentEditor editor()
    {
        return ProjectDocumentEditor(ProjectDocumentBinding{[this] { return document; },
                                                            [this](ProjectEnvelope e) {
                                                                document = std::move(e);
                                                                ++writes;
                                                            }},
                                     coordinator, &undo);
    }
};

} // namespace

TEST(ProjectDocumentEditor, DeleteCanvasObjectsIsOneNamedEntry)
{
    Window window;
    // Setup goes straight to ProjectMutations instead of through the editor, so the history is
    // empty and writes is still 0 when the first editor call runs.
    ProjectMutations::appendTextBlock(kSlide, window.document);
    ProjectMutations::appendShapeOverlay(ShapeOverlayKind::star, kSlide, window.document);
    const ProjectEnvelope before = window.document;

    // An empty selection returns before the coordinator is bound. Ids that match nothing, as in
    // the next call, must still end without a write or an entry.
    window.editor().deleteCanvasObjects({}, kSlide);
    EXPECT_FALSE(window.coordinator.isBound()); // not even bound

    window.editor().deleteCanvasObjects({.textBlockIds = {"nothing"}, .shapeOverlayIds = {"x"}},
                                        kSlide);
    EXPECT_FALSE(window.undo.canUndo());
    EXPECT_EQ(window.writes, 0);

    window.editor().deleteCanvasObjects(
        {.textBlockIds = {"text-1"}, .shapeOverlayIds = {"shape-1"}}, kSlide);
    // Closing the event turns the removal of a text block and a shape into one countable entry.
    window.undo.endEvent();
    EXPECT_EQ(window.undo.undoCount(), 1);
    EXPECT_EQ(window.undo.undoMenuItemTitle(), QStringLiteral("Undo Delete Objects"));
    EXPECT_TRUE(slideAt(window.document, 0).textBlocks.isEmpty());
    EXPECT_TRUE(slideAt(window.document, 0).shapeOverlays.isEmpty());
    // One undo must bring back both objects, and the naming checks below rely on it, because they
    // delete text-1 and shape-1 again.
    window.undo.undo();
    EXPECT_EQ(window.document, before);

    // The name counts the ids asked for.
    window.editor().deleteCanvasObjects({.textBlockIds = {"text-1", "gone"}}, kSlide);
    // Two ids were asked for and one exists, yet the title is plural. It can be read here although
    // the event is still open.
    EXPECT_EQ(window.undo.undoMenuItemTitle(), QStringLiteral("Undo Delete Objects"));
    // Closes the plural deletion's event, so that the single deletion after it is named on its
    // own.
    window.undo.endEvent();
    window.editor().deleteCanvasObjects({.shapeOverlayIds = {"shape-1"}}, kSlide);
    EXPECT_EQ(window.undo.undoMenuItemTitle(), QStringLiteral("Undo Delete Object"));
}

// The rows run in order on one document and depend on each other: text-1 from the first row
// becomes rich-text-1, which is grouped with shape-1 into group-1. Duplicating then makes slide-3,
// so the final move to position 3 puts the first slide behind all three. Moving or dropping a row
// breaks those after it.
TEST(ProjectDocumentEditor, ActionNamesAndResults)
{
    Window window;
    const ProjectDocumentEditor editor = window.editor();
    struct Case
    {
        // The bare action name as undoActionName gives it, without the "Undo " that
        // undoMenuItemTitle puts in front.
        const char* expected;
        std::function<void()> edit;
    };
    const Case cases[] = {
        {"Add Text Block", [&] { EXPECT_EQ(editor.appendTextBlock(kSlide), "text-1"); }},
        {"Convert to Rich Text Block",
         [&] {
             EXPECT_EQ(editor.convertTextBlockToRichTextBlock("text-1", kSlide), "rich-text-1");
         }},
        {"Add Shape", [&] { editor.appendShapeOverlay(ShapeOverlayKind::circle, kSlide); }},
        {"Create Object Group",
         [&] {
             EXPECT_EQ(editor.createObjectGroup(QString(),
                                                {ref(Kind::richTextBlock, "rich-text-1"),
                                                 ref(Kind::shapeOverlay, "shape-1")},
                                                kSlide),
                       "group-1");
         }},
        {"Unlock Object Group Members",
         [&] {
             // Locking and unlocking happen within one event, so they make a single entry, and it
             // carries the name of the later call.
             editor.setObjectGroupMembersLocked("group-1", true, kSlide);
             editor.setObjectGroupMembersLocked("group-1", false, kSlide);
         }},
        {"Arrange Shape",
         [&] {
             editor.moveCanvasObject(ref(Kind::shapeOverlay, "shape-1"), kSlide,
                                     MediaOverlayLayerMove::back);
         }},
        {"Arrange Object",
         [&] {
             // The row before sent the shape to the back, so bringing it to the front is a real
             // change. The panel's call records a generic name where moveCanvasObject names the
             // kind.
             editor.moveCanvasObjectFromObjectsPanel(ref(Kind::shapeOverlay, "shape-1"), kSlide,
                                                     MediaOverlayLayerMove::front);
         }},
        {"Edit Slide Border",
         [&] {
             editor.setSlideBorder(BorderSettings{4, QStringLiteral("#FF0000"), 2}, kSlide);
         }},
        {"Edit Slide Border",
         [&] {
             // A project-wide border is recorded under the same name as a border on one slide.
             editor.setProjectBorder(BorderSettings{8, QStringLiteral("#00FF00"), 0});
         }},
        {"Duplicate Slide", [&] { EXPECT_EQ(editor.duplicateSlide(kSlide), "slide-3"); }},
        {"Reorder Slides", [&] { editor.moveSlides({0}, 3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Taken before the edit, so a row must add exactly one entry however many editor calls it
        // makes.
        const qsizetype steps = window.undo.undoCount();
        c.edit();
        window.undo.endEvent();
        EXPECT_EQ(window.undo.undoCount(), steps + 1);
        EXPECT_EQ(window.undo.undoActionName(), QString::fromUtf8(c.expected));
    }

    // Calls that change nothing leave no entry and keep the title.
    const ProjectEnvelope before = window.document;
    // An unknown slide gives nullopt and an empty asset list gives an empty result, so callers can
    // tell that nothing was added.
    EXPECT_EQ(editor.duplicateSlide(QStringLiteral("nothing")), std::nullopt);
    EXPECT_TRUE(editor.appendSlidesFromAssets({}, std::nullopt).isEmpty());
    EXPECT_EQ(window.document, before);
    EXPECT_EQ(window.undo.undoActionName(), QStringLiteral("Reorder Slides"));
}

TEST(ProjectDocumentEditor, ImportComponentsFailsWithoutAnEntryOrSucceedsWithOne)
{
    using namespace ComponentFixtures;
    Window window;
    const ProjectDocumentEditor editor = window.editor();
    const ProjectEnvelope before = window.document;
    // A refused import reports failure through its result and leaves both the document and the
    // history as they were.
    const auto refused = editor.importComponents(
        {component(QStringLiteral("component-1"), QStringLiteral("Photo"),
                   {CanvasComponentObject(media(QStringLiteral("media-1")))})},
        CanvasComponentImportConflictPolicy::keepBoth);
    EXPECT_FALSE(refused.hasValue());
    EXPECT_EQ(window.document, before);
    EXPECT_FALSE(window.undo.canUndo());

    const auto imported = editor.importComponents(
        {textComponent(QStringLiteral("component-1"), QStringLiteral("Title"))},
        CanvasComponentImportConflictPolicy::keepBoth);
    // Stops the test on failure, because value() below needs a result that succeeded.
    ASSERT_TRUE(imported.hasValue());
    EXPECT_EQ(imported.value().importedIds.size(), 1);
    // One component afterwards means the library was empty before, so keepBoth had no conflict to
    // settle here.
    EXPECT_EQ(window.document.state.project.componentLibrary.components.size(), 1);
    EXPECT_EQ(window.undo.undoMenuItemTitle(), QStringLiteral("Undo Import Components"));
}

TEST(ProjectDocumentEditor, EditObjectStoresAChangedCopyUnderTheKindsName)
{
    Window window;
    const ProjectDocumentEditor editor = window.editor();
    // The returned optional is dereferenced at once, so the append must succeed for the test to go
    // on.
    const QString rich = *editor.appendRichTextBlock(kSlide);
    const QString icon = *editor.appendIconOverlay(IconOverlayProvider::lucide, "star", kSlide);
    window.undo.endEvent();
    // Reads the slide from the document on each call, so every edit and check sees the latest
    // stored state instead of an old copy.
    const auto slide = [&] { return slideAt(window.document, 0); };

    // A callback that returns nothing counts as accepting the change. Taking auto& lets the same
    // callback be compiled for whichever object type the kind selects.
    editor.editObject(slide(), Kind::richTextBlock, rich, [](auto& object) {
        object.opacity = 0.25;
        object.isLocked = true;
    });
    window.undo.endEvent();
    EXPECT_EQ(window.undo.undoActionName(), QStringLiteral("Edit Rich Text Block"));
    EXPECT_EQ(slide().richTextBlocks.first().opacity, 0.25);
    EXPECT_TRUE(slide().richTextBlocks.first().isLocked);

    editor.editObject(slide(), Kind::iconOverlay, icon,
                      [](IconOverlay& object) { object.rotationDegrees = 20; });
    window.undo.endEvent();
    EXPECT_EQ(window.undo.undoActionName(), QStringLiteral("Edit Icon"));
    EXPECT_EQ(slide().iconOverlays.first().rotationDegrees, 20);

    // Declining, a missing object and a change for another kind write nothing.
    const qsizetype steps = window.undo.undoCount();
    const int writes = window.writes;
    // Returning false declines the edit, so the opacity already set on the copy is thrown away.
    editor.editObject(slide(), Kind::iconOverlay, icon, [](auto& object) {
        object.opacity = 0;
        return false;
    });
    // The icon's id is looked up among the shapes, where it does not exist.
    editor.editObject(slide(), Kind::shapeOverlay, icon, [](auto& object) { object.opacity = 0; });
    // The rich text block exists, but the callback takes an IconOverlay and so cannot be applied
    // to it.
    editor.editObject(slide(), Kind::richTextBlock, rich,
                      [](IconOverlay& object) { object.opacity = 0; });
    window.undo.endEvent();
    EXPECT_EQ(window.undo.undoCount(), steps);
    EXPECT_EQ(window.writes, writes);
}
