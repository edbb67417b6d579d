/*
 * Runs the workspace's object and slide commands, its question and rename flows, its command flags
 * and its change observer without opening a window. The local Window struct ties an in-memory
 * envelope to a selection state, an undo stack and a write counter. A test arranges the document
 * directly, passes a command to run, and then reads the document, the selection, the undo title
 * and the number of writes. Direct changes bypass both the counter and the undo stack, so those
 * two record just what the commands did.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/WorkspaceChangeObserver.h"
#include "BrelvoMac/WorkspaceCommandWiring.h"
#include "BrelvoMac/WorkspaceEditFlows.h"
#include "BrelvoMac/WorkspaceObjectCommands.h"
#include "BrelvoMac/WorkspaceSlideCommands.h"
#include "model/DocumentUndoCoordinator.h"
#include "model/ProjectMutations.h"
#include "model/UndoManager.h"
#include "tests/export/SoundFixtures.h"
#include "tests/model/EditingFixtures.h"

// GoogleTest finds this overload through the argument's type and prints a readable selection when
// a comparison fails. An empty selection has no storage value and is shown as "none".
void PrintTo(const CanvasSelection& selection, std::ostream* out)
{
    *out << selection.storageValue().value_or(QStringLiteral("none")).toStdString();
}

namespace {

using Kind = CanvasSelection::Kind;
using RefKind = CanvasObjectReferenceKind;
namespace Objects = WorkspaceObjectCommands;
namespace Slides = WorkspaceSlideCommands;

// The id of the first slide that envelopeWithSlides makes, and the slide that sel assumes when
// none is given.
const QString kSlide = QStringLiteral("slide-1");

// One window without widgets: its document, selection, coordinator and undo stack.
struct Window
{
    ProjectEnvelope document = envelopeWithSlides(3);
    // Counts the envelopes written back through the binding. Tests set it to zero after arranging,
    // or compare it with an earlier value, to show that a command changed nothing.
    int writes = 0;
    DocumentUndoCoordinator coordinator;
    UndoManager undo;
    // Reads the document through a reference at the time of each query, so it sees command writes
    // and direct test changes alike. The lambda holds this window's address, so a copied or moved
    // window would still read the old one.
    WorkspaceWindowState state{[this]() -> const ProjectEnvelope& { return document; }};

    // Joins selection, document and undo stack into the context that the commands expect. The
    // editor gets a copy of the envelope and hands a whole new one back, so a write replaces the
    // document instead of changing it in place.
    WorkspaceCommandContext context()
    {
        return WorkspaceCommandContext{
            state,
            ProjectDocumentEditor(ProjectDocumentBinding{[this] { return document; },
                                                         [this](ProjectEnvelope e) {
                                                             document = std::move(e);
                                                             ++writes;
                                                         }},
                                  coordinator, &undo),
            [this] { return document; }, nullptr};
    }
    // Runs one command and then closes the undo event, so that the next command begins a step of
    // its own. Tests that call context() directly leave the event open and therefore look at
    // writes, not at separate undo steps.
    template <class Command> void run(Command command)
    {
        WorkspaceCommandContext c = context();
        command(c);
        undo.endEvent();
    }
    // The reference points into the document's slide list, which a command may replace. Fetch it
    // again after a run instead of keeping it.
    Slide& slide(int index = 0) { return slideAt(document, index); }
    QString undoName() const { return undo.undoActionName(); }
};

// Builds the selection from its parts without looking at the document, so a test can also name
// objects that do not exist or that sit on another slide.
CanvasSelection sel(Kind kind, const char* id, const QString& slide = kSlide)
{
    return CanvasSelection{kind, slide, QString::fromUtf8(id)};
}

// Works for the overlay and text types alike, since it touches just the id, frame and lock that
// they share; other fields keep their defaults.
template <class Object> Object object(const char* id, UnitRect frame, bool locked = false)
{
    Object o;
    o.id = QString::fromUtf8(id);
    o.frame = frame;
    o.isLocked = locked;
    return o;
}

// Shapes a, b, c in a row, a text block t and a media overlay m on the first slide.
void addObjects(Window& w, bool lockFirst = false)
{
    // The shapes run in the same order on both axes: x is 0.1, 0.3, 0.7 and y is 0.1, 0.3, 0.6.
    // That makes b the middle one for both distributions. Shape c is locked in any case, a on
    // request.
    w.slide().shapeOverlays = {object<ShapeOverlay>("a", {0.1, 0.1, 0.1, 0.1}, lockFirst),
                               object<ShapeOverlay>("b", {0.3, 0.3, 0.1, 0.1}),
                               object<ShapeOverlay>("c", {0.7, 0.6, 0.1, 0.1}, true)};
    w.slide().textBlocks = {object<TextBlock>("t", {0.2, 0.5, 0.3, 0.1})};
    w.slide().mediaOverlays = {object<MediaOverlay>("m", {0.5, 0.7, 0.2, 0.2})};
}

} // namespace

TEST(WorkspaceObjectCommands, DuplicatingAnObjectLeavesTheCopySelected)
{
    Window w;
    addObjects(w);
    w.state.setSelectedShapeOverlayId(QStringLiteral("b"));
    w.run(Objects::duplicateSelectedObject);
    ASSERT_EQ(w.slide().shapeOverlays.size(), 4);
    const QString copy = w.slide().shapeOverlays.last().id; // the list grows at its end
    // The copy sits 0.035 to the right of its source at 0.3, so both stay visible.
    EXPECT_EQ(w.slide().shapeOverlays.last().frame.x, 0.3 + 0.035);
    // The primary selection and the selection set are read separately, so both are checked: one
    // that still named the source would send the next command to the wrong object.
    EXPECT_EQ(w.state.canvasSelection(),
              CanvasSelection::object(RefKind::shapeOverlay, kSlide, copy));
    EXPECT_EQ(w.state.activeObjectSelectionSet(),
              QList<CanvasSelection>{CanvasSelection::object(RefKind::shapeOverlay, kSlide, copy)});
    EXPECT_EQ(w.undoName(), u"Duplicate Shape");

    // Two objects that form no group: only the primary one (the set's first) is duplicated.
    w.state.setCanvasObjectSelectionSet({sel(Kind::mediaOverlay, "m"), sel(Kind::textBlock, "t")});
    w.run(Objects::duplicateSelectedObject);
    // The media list grows from one to two while the text block stays alone, which shows that the
    // second selected object was passed over.
    EXPECT_EQ(w.slide().mediaOverlays.size(), 2);
    EXPECT_EQ(w.slide().textBlocks.size(), 1);
    EXPECT_EQ(w.state.activeObjectSelectionSet().size(), 1);
    EXPECT_EQ(w.state.selectedMediaOverlay()->id, w.slide().mediaOverlays.last().id);
    EXPECT_NE(w.slide().mediaOverlays.last().id, u"m");
}

TEST(WorkspaceObjectCommands, DuplicatingASelectedGroupSelectsExactlyItsNewMembers)
{
    Window w;
    addObjects(w);
    w.slide().objectGroups = {CanvasObjectGroup{
        QStringLiteral("g"),
        QStringLiteral("G"),
        {{RefKind::shapeOverlay, QStringLiteral("a")}, {RefKind::textBlock, QStringLiteral("t")}}}};
    // The selection holds exactly the members of group g, and that is what makes the command copy
    // the group rather than the primary object.
    w.state.setCanvasObjectSelectionSet({sel(Kind::shapeOverlay, "a"), sel(Kind::textBlock, "t")});
    w.run(Objects::duplicateSelectedObject);
    ASSERT_EQ(w.slide().objectGroups.size(), 2);
    // Built from the new group's member list because the ids of the copies are not known
    // beforehand. The comparison is of lists, so the order has to agree too.
    QList<CanvasSelection> expected;
    for (const CanvasObjectReference& member : w.slide().objectGroups[1].members)
        expected.append(CanvasSelection::object(member, kSlide));
    EXPECT_EQ(w.state.activeObjectSelectionSet(), expected);
    EXPECT_EQ(w.undoName(), u"Duplicate Object Group");
}

TEST(WorkspaceObjectCommands, AnInsertedStickerReplacesAnEarlierMultiSelection)
{
    Window w;
    addObjects(w);
    w.state.setCanvasObjectSelectionSet(
        {sel(Kind::shapeOverlay, "a"), sel(Kind::shapeOverlay, "b")});
    WorkspaceCommandContext c = w.context();
    // The sticker is already on the slide; this step just moves the selection to it. Both earlier
    // shapes must leave the set, or a following delete would take them along.
    Objects::selectInsertedMediaOverlay(c, QStringLiteral("m"));
    EXPECT_EQ(w.state.canvasSelection(), sel(Kind::mediaOverlay, "m"));
    EXPECT_EQ(w.state.activeObjectSelectionSet(),
              QList<CanvasSelection>{sel(Kind::mediaOverlay, "m")});
}

TEST(WorkspaceObjectCommands, LockToggleFollowsTheFirstSelectedObject)
{
    Window w;
    addObjects(w, true); // a locked, b unlocked, c locked
    const QList<CanvasSelection> all{sel(Kind::shapeOverlay, "a"), sel(Kind::shapeOverlay, "b"),
                                     sel(Kind::shapeOverlay, "c")};
    // Shape a comes first and is locked, so the toggle means unlock for the whole set, including
    // b, which was unlocked already.
    w.state.setCanvasObjectSelectionSet(all);
    w.run(Objects::toggleSelectedObjectLock);
    for (const ShapeOverlay& shape : w.slide().shapeOverlays)
        EXPECT_FALSE(shape.isLocked) << shape.id.toStdString();

    w.slide().shapeOverlays[2].isLocked = true;
    // Reset here so that the count below covers the second toggle alone.
    w.writes = 0;
    w.run(Objects::toggleSelectedObjectLock); // a is unlocked now: lock all
    for (const ShapeOverlay& shape : w.slide().shapeOverlays)
        EXPECT_TRUE(shape.isLocked) << shape.id.toStdString();
    // One write each for a and b. An object that already has the wanted lock state is not written.
    EXPECT_EQ(w.writes, 2); // c was locked already and changed nothing

    // One object: its own flag flips, named after its kind.
    w.state.setSelectedTextBlockId(QStringLiteral("t"));
    w.run(Objects::toggleSelectedObjectLock);
    EXPECT_TRUE(w.slide().textBlocks[0].isLocked);
    EXPECT_EQ(w.undoName(), u"Edit Text Block");
}

TEST(WorkspaceObjectCommands, ResetLeavesLockedMembersOfASelectionButResetsALoneLockedObject)
{
    Window w;
    addObjects(w, true);
    // Turned and half transparent, so a reset shows in two fields: rotation goes back to 0 and
    // opacity to 1.
    for (ShapeOverlay& shape : w.slide().shapeOverlays) {
        shape.rotationDegrees = 20;
        shape.opacity = 0.5;
    }
    w.state.setCanvasObjectSelectionSet(
        {sel(Kind::shapeOverlay, "a"), sel(Kind::shapeOverlay, "b")});
    w.run(Objects::resetSelectedObjectTransform);
    EXPECT_EQ(w.slide().shapeOverlays[0].rotationDegrees, 20); // locked
    EXPECT_EQ(w.slide().shapeOverlays[1].rotationDegrees, 0);
    EXPECT_EQ(w.slide().shapeOverlays[1].opacity, 1);

    // With a as the only selected object its lock no longer protects it: the same command now
    // resets both fields.
    w.state.setSelectedShapeOverlayId(QStringLiteral("a"));
    w.run(Objects::resetSelectedObjectTransform);
    EXPECT_EQ(w.slide().shapeOverlays[0].rotationDegrees, 0);
    EXPECT_EQ(w.slide().shapeOverlays[0].opacity, 1);
}

TEST(WorkspaceObjectCommands, BatchAppliersSkipCellsAndMissingObjectsAndChangeOnlyTheirField)
{
    Window w;
    addObjects(w);
    // A value other than the default, set before the snapshot, shows afterwards that a frame edit
    // did not rebuild the shape or touch its other fields.
    w.slide().shapeOverlays[1].opacity = 0.4;
    const Slide snapshot = w.slide();
    // The cell and the shape "gone" must be skipped. The edit for t names another slide but is
    // still applied, because the object is looked up in the snapshot and not by the slide in its
    // selection.
    const QList<CanvasObjectFrameEdit> edits{
        {sel(Kind::collageCell, "cell"), {0, 0, 1, 1}},
        {sel(Kind::shapeOverlay, "b"), {0.5, 0.5, 0.1, 0.1}},
        {sel(Kind::shapeOverlay, "gone"), {0, 0, 0.1, 0.1}},
        {sel(Kind::textBlock, "t", QStringLiteral("elsewhere")), {0.1, 0.2, 0.3, 0.1}},
        {sel(Kind::mediaOverlay, "m"), {0.6, 0.6, 0.2, 0.2}},
    };
    WorkspaceCommandContext c = w.context();
    Objects::applyFrameEdits(edits, snapshot, c.editor);
    // Three of the five edits find an object, b, t and m, and each is one write.
    EXPECT_EQ(w.writes, 3);
    EXPECT_EQ(w.slide().shapeOverlays[1].frame, (UnitRect{0.5, 0.5, 0.1, 0.1}));
    EXPECT_EQ(w.slide().shapeOverlays[1].opacity, 0.4);
    EXPECT_EQ(w.slide().textBlocks[0].frame, (UnitRect{0.1, 0.2, 0.3, 0.1}));
    EXPECT_EQ(w.slide().mediaOverlays[0].frame, (UnitRect{0.6, 0.6, 0.2, 0.2}));

    // An empty list of edits must not write the envelope back, as that would count as a change.
    Objects::applyLockEdits({}, snapshot, c.editor);
    EXPECT_EQ(w.writes, 3);
}

TEST(WorkspaceObjectCommands, AlignAndDistributeNeedEditableObjects)
{
    Window w;
    addObjects(w); // c is locked
    w.state.setCanvasObjectSelectionSet(
        {sel(Kind::shapeOverlay, "a"), sel(Kind::shapeOverlay, "b"), sel(Kind::shapeOverlay, "c")});
    w.run([](WorkspaceCommandContext& c) {
        Objects::alignSelectedObjects(c, CanvasMultiSelectionAlignment::left);
    });
    // The left edges are 0.1, 0.3 and 0.7. The smallest is a's, so b moves from 0.3 to 0.1 and a
    // stays.
    EXPECT_DOUBLE_EQ(w.slide().shapeOverlays[1].frame.x, 0.1);
    EXPECT_DOUBLE_EQ(w.slide().shapeOverlays[2].frame.x, 0.7); // locked: stays

    // b sits in the middle of both orders; locked, nothing can be distributed.
    w.slide().shapeOverlays[1].frame = {0.3, 0.3, 0.1, 0.1};
    // The outer two objects fix the span of a distribution and the middle one is what would move.
    // With b locked there is nothing left to move on either axis.
    w.slide().shapeOverlays[1].isLocked = true;
    w.writes = 0;
    for (const auto axis : allCanvasMultiSelectionDistributions())
        w.run([axis](WorkspaceCommandContext& c) { Objects::distributeSelectedObjects(c, axis); });
    w.run([](WorkspaceCommandContext& c) {
        Objects::alignSelectedObjects(c, CanvasMultiSelectionAlignment::bottom);
    });
    // The lowest bottom edge is c's, 0.6 + 0.1 = 0.7, against 0.2 for a and 0.4 for b. Locked
    // objects take part in finding the edge but do not move, so the single write is a's.
    EXPECT_EQ(w.writes, 1); // a alone moves, down to the locked ones' bottom edge
}

TEST(WorkspaceObjectCommands, DeletionTargetsSortIdsByKindOnTheGivenSlide)
{
    // Mixes what must be counted with what must not: c is a cell and no object, and s lies on
    // another slide. That leaves t1, t2 and i, so the count is 3.
    const CanvasObjectSelectionSet set{{sel(Kind::textBlock, "t1"), sel(Kind::iconOverlay, "i"),
                                        sel(Kind::textBlock, "t2"), sel(Kind::collageCell, "c"),
                                        sel(Kind::shapeOverlay, "s", QStringLiteral("other"))}};
    const CanvasObjectDeletionTargets targets = Objects::deletionTargets(set, kSlide);
    EXPECT_EQ(targets.textBlockIds, (QSet<QString>{"t1", "t2"}));
    EXPECT_EQ(targets.iconOverlayIds, QSet<QString>{"i"});
    EXPECT_EQ(targets.count(), 3);
}

TEST(WorkspaceObjectCommands, GroupCommandsAndConversion)
{
    Window w;
    addObjects(w);
    w.state.setCanvasObjectSelectionSet(
        {sel(Kind::shapeOverlay, "a"), sel(Kind::shapeOverlay, "b")});
    w.run(Objects::createObjectGroup);
    ASSERT_EQ(w.slide().objectGroups.size(), 1);
    // The members stay selected after grouping, and the next two commands rely on that to find the
    // group.
    EXPECT_EQ(w.state.activeObjectSelectionSet().size(), 2); // selection unchanged

    w.run(Objects::createComponentFromSelectedObjectGroup);
    EXPECT_EQ(w.document.state.project.componentLibrary.components.size(), 1);
    // Making a component also brings the component library into view, in the floating panel and in
    // the sidebar.
    EXPECT_EQ(w.state.objectFloatingPanelMode(), ObjectFloatingPanelMode::components);
    EXPECT_EQ(w.state.sidebarSelectionRawValue, u"library:components");

    w.run(Objects::ungroupSelectedObjectGroup);
    EXPECT_TRUE(w.slide().objectGroups.isEmpty());
    EXPECT_EQ(w.undoName(), u"Remove Object Group");

    w.state.setSelectedTextBlockId(QStringLiteral("t"));
    w.run(Objects::convertSelectedTextBlockToRichText);
    ASSERT_EQ(w.slide().richTextBlocks.size(), 1);
    // The conversion puts a rich text block with its own id in the slide, so the selection has to
    // move to that id or it would point at the text block that was converted.
    EXPECT_EQ(w.state.activeObjectSelectionSet(),
              QList<CanvasSelection>{CanvasSelection::object(RefKind::richTextBlock, kSlide,
                                                             w.slide().richTextBlocks[0].id)});
}

TEST(WorkspaceEditFlows, DeletingSeveralObjectsAsksThenMakesOneStep)
{
    Window window;
    for (int i = 0; i < 3; ++i)
        window.run(&Objects::addShapeOverlay);
    const Slide& slide = window.slide();
    ASSERT_EQ(slide.shapeOverlays.size(), 3);
    QList<CanvasSelection> all;
    for (const ShapeOverlay& shape : slide.shapeOverlays)
        all.append(CanvasSelection::object(RefKind::shapeOverlay, slide.id, shape.id));
    window.state.setCanvasObjectSelectionSet(all);

    WorkspaceObjectDeletionFlow flow;
    // Before a request the flow has nothing pending, and its title uses the singular form.
    EXPECT_EQ(flow.title(), QStringLiteral("Delete Selected Object?"));
    // request takes down the objects to be deleted and returns true if there are some. Title,
    // message and alert are then worded from that pending set.
    ASSERT_TRUE(flow.request(window.state));
    EXPECT_EQ(flow.title(), QStringLiteral("Delete Selected Objects?"));
    EXPECT_EQ(flow.message(),
              QStringLiteral("This will remove 3 selected objects from the slide."));
    // Enter and Escape both keep the objects.
    const WorkspaceAlert alert = flow.alert();
    EXPECT_EQ(alert.buttons.at(alert.defaultButton).role, WorkspaceAlert::Role::reject);
    EXPECT_EQ(alert.escapeButton, alert.defaultButton);

    // Cancelled: nothing goes.
    int asked = 0;
    // A presenter carries two callbacks, one that answers an alert with a button index and one
    // that answers a text prompt. The second is left empty here because deletion asks no text.
    const WorkspaceAlertPresenter cancel(
        [&](const WorkspaceAlert& shown) {
            ++asked;
            return shown.escapeButton;
        },
        {});
    window.run([&](WorkspaceCommandContext& c) { flow.run(c, cancel); });
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(window.slide().shapeOverlays.size(), 3);
    // A cancelled question clears the pending set, so a later run asks about the selection as it
    // is then.
    EXPECT_FALSE(flow.pending().has_value());

    // Index 0 is the button that confirms the deletion; the rejecting one is the default and
    // Escape button checked above.
    const WorkspaceAlertPresenter confirm([](const WorkspaceAlert&) { return 0; }, {});
    window.run([&](WorkspaceCommandContext& c) { flow.run(c, confirm); });
    EXPECT_TRUE(window.slide().shapeOverlays.isEmpty());
    // The deleted objects must leave the selection too, or later commands would work on ids that
    // are gone.
    EXPECT_TRUE(window.state.activeObjectSelectionSet().isEmpty());
    EXPECT_EQ(window.undoName(), QStringLiteral("Delete Objects"));

    // With nothing selected there is nothing to ask about.
    window.run([&](WorkspaceCommandContext& c) { flow.run(c, confirm); });
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(flow.request(window.state));
}

TEST(WorkspaceEditFlows, RenameStartsFromTheTitleTrimsAndIgnoresBlankTitles)
{
    Window window;
    WorkspaceSlideRenameFlow flow;
    ASSERT_TRUE(flow.begin(window.state));
    EXPECT_TRUE(flow.isRenaming());
    // The prompt opens with the present title, so the user edits it rather than typing it anew.
    EXPECT_EQ(flow.prompt().text, QStringLiteral("Slide 1"));

    // After trimming, nothing is left of this text. The flow ends without a write, so there is no
    // undo step either.
    window.run([&](WorkspaceCommandContext& c) { flow.commit(c, QStringLiteral(" \n ")); });
    EXPECT_FALSE(window.undo.canUndo());
    EXPECT_FALSE(flow.isRenaming());
    // Answers the prompt with a title that has spaces and a line break around it; just "Hook" may
    // reach the slide.
    const WorkspaceAlertPresenter answer({}, [](const WorkspaceTextPrompt&) {
        return std::optional<QString>(QStringLiteral("  Hook \n"));
    });
    window.run([&](WorkspaceCommandContext& c) { flow.run(c, answer); });
    EXPECT_EQ(window.slide().title, QStringLiteral("Hook"));
    EXPECT_EQ(window.undoName(), QStringLiteral("Edit Slide Title"));
    // A cancelled prompt renames nothing.
    window.run([&](WorkspaceCommandContext& c) { flow.run(c, WorkspaceAlertPresenter()); });
    EXPECT_EQ(window.slide().title, QStringLiteral("Hook"));
}

TEST(WorkspaceSlideCommands, AddDuplicateAndDeleteFollowTheProjectSelection)
{
    Window window;
    window.run(&Slides::addSlide);
    const QString added = *window.state.resolvedSelectedSlideId();
    // The new slide goes right after the selected first one, to index 1, and not to the end of the
    // project.
    EXPECT_EQ(window.slide(1).id, added);
    EXPECT_EQ(window.undoName(), QStringLiteral("Add Slide"));

    window.run(&Slides::duplicateSelectedSlide);
    EXPECT_EQ(window.slide(2).id, *window.state.resolvedSelectedSlideId());
    // The order is now slide-1, the added slide, its copy, slide-2, slide-3, with the copy at
    // index 2 selected. Deleting it moves slide-2 to index 2.
    window.run(&Slides::deleteSelectedSlide);
    // The slide that took its place is selected.
    EXPECT_EQ(window.state.resolvedSelectedSlideId(), QStringLiteral("slide-2"));
    EXPECT_EQ(window.undoName(), QStringLiteral("Delete Slide"));

    // The last slide stays.
    window.document = envelopeWithSlides(1);
    // The document was exchanged behind the commands' back, and the slide selected so far is not
    // in the new one, so the selection is set by hand.
    window.state.selectSlide(kSlide);
    window.run(&Slides::deleteSelectedSlide);
    EXPECT_EQ(window.document.state.project.slides.size(), 1);
}

TEST(WorkspaceObjectCommands, AddingAnObjectMakesItTheOnlySelectionAndLetsACellGo)
{
    Window window;
    CollageCell cell;
    cell.id = QStringLiteral("c1");
    window.slide().cells.append(cell);
    // Starts from a selected collage cell, which is not an object: it must give way to the first
    // object added instead of staying selected beside it.
    window.state.setSelectedCellId(QStringLiteral("c1"));
    window.run(&Objects::addShapeOverlay);
    window.run(&Objects::addTextBlock);
    const Slide& slide = window.slide();
    ASSERT_EQ(slide.textBlocks.size(), 1);
    // Two objects were added in turn, and just the later one is selected, so additions do not
    // collect into a multiple selection.
    EXPECT_EQ(window.state.canvasSelection(),
              CanvasSelection::object(RefKind::textBlock, kSlide, slide.textBlocks.at(0).id));
    EXPECT_EQ(window.state.activeObjectSelectionSet().size(), 1);
    window.run(&Objects::addIconOverlay);
    window.run(&Objects::addRichTextBlock);
    EXPECT_EQ(window.slide().iconOverlays.size(), 1);
    EXPECT_EQ(window.state.canvasSelection().kind, Kind::richTextBlock);
}

TEST(WorkspaceObjectCommands, SelectAllTakesEveryShownObjectFrontFirstAndLetsACellGo)
{
    Window window;
    CollageCell cell;
    cell.id = QStringLiteral("c1");
    window.slide().cells.append(cell);
    window.state.setSelectedCellId(QStringLiteral("c1"));
    // Nothing to select: the cell stays, and the flag is off.
    window.run(&Objects::selectAllObjects);
    EXPECT_EQ(window.state.canvasSelection().kind, Kind::collageCell);
    EXPECT_FALSE(
        WorkspaceCommandWiring::commandFlags(window.state, window.document.state.project, nullptr)
            .canSelectAllObjects);

    addObjects(window); // shape c is locked
    // A hidden object cannot be seen on the slide, so Select All leaves m out. Locked c is visible
    // and is taken.
    window.slide().mediaOverlays[0].isVisible = false;
    // Stored from back to front: t, c, m. The unlisted shapes follow, giving t, c, m, a, b. Read
    // from the front without the hidden m, the selection is b, a, c, t.
    window.slide().canvasObjectOrder = {{RefKind::textBlock, QStringLiteral("t")},
                                        {RefKind::shapeOverlay, QStringLiteral("c")},
                                        {RefKind::mediaOverlay, QStringLiteral("m")}};
    window.run(&Objects::selectAllObjects);
    // Shapes a and b are not in the stored order: they come after it, in front.
    EXPECT_EQ(window.state.activeObjectSelectionSet(),
              (QList<CanvasSelection>{sel(Kind::shapeOverlay, "b"), sel(Kind::shapeOverlay, "a"),
                                      sel(Kind::shapeOverlay, "c"), sel(Kind::textBlock, "t")}));
    // The first of the set is the primary one, here the frontmost object.
    EXPECT_EQ(window.state.canvasSelection(), sel(Kind::shapeOverlay, "b"));
    EXPECT_TRUE(
        WorkspaceCommandWiring::commandFlags(window.state, window.document.state.project, nullptr)
            .canSelectAllObjects);
    // Selecting changes the window's state but not the document, so there is no write and nothing
    // to undo.
    EXPECT_EQ(window.writes, 0);
}

TEST(WorkspaceChangeObserver, RunsHandlersInOrderUntilSettledAndOnceForNestedChanges)
{
    Window window;
    QStringList calls;
    // Declared before it is made because one of its own handlers calls it. The lambda captures the
    // pointer by reference and sees the finished observer by the time it runs.
    std::unique_ptr<WorkspaceChangeObserver> observer;
    observer = std::make_unique<WorkspaceChangeObserver>(
        [&] { return WorkspaceObservation::of(window.state, window.document, window.writes); },
        WorkspaceChangeObserver::Handlers{[&] { calls << QStringLiteral("slides"); },
                                          [&] { calls << QStringLiteral("envelope"); },
                                          [&] {
                                              calls << QStringLiteral("slide");
                                              // A handler's own change is taken up by the same run.
                                              window.state.clearCanvasSelection();
                                              // A call from inside a handler does not start a
                                              // second run within the first. The lists below show
                                              // this: each handler appears once, and the settled
                                              // one comes last.
                                              observer->noteChanged();
                                          },
                                          [&] { calls << QStringLiteral("panel"); },
                                          [&] { calls << QStringLiteral("settled"); }});
    observer->noteChanged();
    // Nothing has changed since the observer was made, so no change handler runs; the settled
    // handler runs all the same.
    EXPECT_EQ(calls, QStringList{QStringLiteral("settled")});

    calls.clear();
    window.run(&Objects::addShapeOverlay);
    observer->noteChanged();
    // A new shape changes the envelope and the selection but neither the list of slides nor the
    // selected slide, so those two handlers stay silent.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("envelope"), QStringLiteral("panel"),
                                  QStringLiteral("settled")}));
    calls.clear();
    window.run(&Slides::addSlide);
    observer->noteChanged();
    // Adding a slide also selects it, which sets off all the handlers in their fixed order. The
    // selection cleared within the slide handler is settled in the same run.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("slides"), QStringLiteral("envelope"),
                                  QStringLiteral("slide"), QStringLiteral("panel"),
                                  QStringLiteral("settled")}));
}

// The window watches the document's envelope revision: every edit, undo and redo is seen once,
// and neither a write of the same envelope nor new media counts as an envelope change.
TEST(WorkspaceChangeObserver, SeesEachEnvelopeReplacementOfTheDocumentOnce)
{
    CarouselProjectDocument document(ProjectDocumentContents{envelopeWithSlides(2), {}, {}, {}, {}},
                                     QString(), false);
    WorkspaceWindowState state([&]() -> const ProjectEnvelope& { return document.envelope(); });
    DocumentUndoCoordinator coordinator;
    UndoManager undo;
    // The editor works through the document's own binding, so its writes pass the place where the
    // document raises its envelope revision.
    const ProjectDocumentEditor editor(document.binding(), coordinator, &undo);
    int slides = 0;
    int envelopes = 0;
    WorkspaceChangeObserver observer(
        [&] {
            return WorkspaceObservation::of(state, document.envelope(),
                                            document.envelopeRevision());
        },
        WorkspaceChangeObserver::Handlers{[&] { ++slides; }, [&] { ++envelopes; }, {}, {}, {}});
    // Makes one change, closes its undo event and lets the observer look once. The pair holds
    // running totals, not the calls of this step alone, so an unchanged pair means that no handler
    // was called.
    const auto step = [&](const std::function<void()>& change) {
        change();
        undo.endEvent();
        observer.noteChanged();
        return std::pair(slides, envelopes);
    };

    EXPECT_EQ(step([&] {
                  editor.perform(QStringLiteral("Rename"), [](ProjectEnvelope& e) {
                      e.state.project.title = QStringLiteral("Renamed");
                  });
              }),
              std::pair(0, 1));
    // Writing back an equal envelope does not raise the revision, so the total stays at one.
    EXPECT_EQ(step([&] { document.setEnvelope(document.envelope()); }), std::pair(0, 1));
    EXPECT_EQ(step([&] {
                  document.setManagedFiles({{QStringLiteral("Assets/a.png"), "a"}});
              }),
              std::pair(0, 1));
    // Undo and redo put a different envelope in place, so each counts like an edit: the total goes
    // from 1 to 2 and then to 3.
    EXPECT_EQ(step([&] { undo.undo(); }), std::pair(0, 2));
    EXPECT_EQ(document.project().title, envelopeWithSlides(2).state.project.title);
    EXPECT_EQ(step([&] { undo.redo(); }), std::pair(0, 3));
    EXPECT_EQ(step([&] {
                  // The first step that changes the list of slides: its handler runs for the first
                  // time, and the envelope total reaches 4.
                  editor.perform(QStringLiteral("Delete Slide"),
                                 [](ProjectEnvelope& e) { e.state.project.slides.removeLast(); });
              }),
              std::pair(1, 4));
}

TEST(WorkspaceSlideCommands, MovesKeepTheSlideSelected)
{
    Window w;
    // There is no place above the first slide, so the command must end without writing.
    w.run(Slides::moveSelectedSlideUp); // the first slide
    EXPECT_EQ(w.writes, 0);

    w.state.selectSlide(QStringLiteral("slide-2"));
    // slide-2 goes from index 1 to index 2. The selection is kept by id and not by position, so it
    // moves along with the slide.
    w.run(Slides::moveSelectedSlideDown);
    EXPECT_EQ(w.document.state.project.slides.at(2).id, u"slide-2");
    EXPECT_EQ(w.state.resolvedSelectedSlideId(), u"slide-2");
    EXPECT_EQ(w.undoName(), u"Reorder Slides");
    w.run(Slides::moveSelectedSlideDown); // now last
    // Still the single write of the first move: moving the last slide down is ignored.
    EXPECT_EQ(w.writes, 1);
    w.run(Slides::moveSelectedSlideUp);
    EXPECT_EQ(w.document.state.project.slides.at(1).id, u"slide-2");
}

TEST(WorkspaceSlideCommands, LayoutChoiceClearsThePrimarySelection)
{
    Window w;
    addObjects(w);
    // The selected shape has to be let go when the layout changes, and the check on the selection
    // below would prove nothing without one.
    w.state.setSelectedShapeOverlayId(QStringLiteral("a"));
    w.run([](WorkspaceCommandContext& c) {
        Slides::setSelectedSlideLayout(c, SlideLayoutPreset::collage2x2);
    });
    EXPECT_TRUE(w.state.canvasSelection().isNone());
    EXPECT_EQ(slideLayoutPresetFor(w.slide()), SlideLayoutPreset::collage2x2);
    EXPECT_EQ(w.undoName(), u"Change Slide Layout");
}

TEST(WorkspaceSlideCommands, MotionSettings)
{
    Window w;
    VideoSettings& video = w.document.state.project.video;
    // Entry and exit start with different transitions, so a command that changed the wrong side
    // would show.
    video.entryTransition = SlideTransition::fade;
    video.transition = SlideTransition::dissolve;
    w.run([](WorkspaceCommandContext& c) {
        Slides::setGlobalEntryTransition(c, SlideTransition::fadeFast);
    });
    // Choosing the fast fade sets its duration of 0.6 as well. The exit side keeps its dissolve.
    EXPECT_EQ(w.document.state.project.video.entryTransitionDuration, 0.6);
    EXPECT_EQ(w.document.state.project.video.transition, SlideTransition::dissolve);
    EXPECT_EQ(w.undoName(), u"Change Video Settings");

    w.run([](WorkspaceCommandContext& c) {
        Slides::setGlobalExitTransition(c, SlideTransition::none);
    });
    const VideoSettings& after = w.document.state.project.video;
    // The exit transition is held in two fields, transition and exitTransition, each with its own
    // duration. The command has to keep the pairs equal, and with none both durations become 0.
    EXPECT_EQ(after.transition, SlideTransition::none);
    EXPECT_EQ(after.exitTransition, SlideTransition::none);
    EXPECT_EQ(after.transitionDuration, 0);
    EXPECT_EQ(after.exitTransitionDuration, 0);

    const int writes = w.writes;
    w.run(
        [&](WorkspaceCommandContext& c) { Slides::setGlobalPanDirection(c, after.panDirection); });
    EXPECT_EQ(w.writes, writes);
}

TEST(WorkspaceSlideCommands, SoundtrackIsALocalMp3AndKeepsItsFades)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString mp3 = dir.filePath(QStringLiteral("track.mp3"));
    ASSERT_TRUE(SoundFixtures::write(mp3, SoundFixtures::silentMp3()));
    const QString fifo = dir.filePath(QStringLiteral("pipe.mp3"));
    // A named pipe with the right ending. Opening one for reading waits for a writer, so it has to
    // be refused by its file type before anything tries to read it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString wav = dir.filePath(QStringLiteral("tone.mp3"));
    // WAV data under an .mp3 name shows that the content decides, not the ending.
    ASSERT_TRUE(SoundFixtures::write(wav, SoundFixtures::sineWav()));
    const QString empty = dir.filePath(QStringLiteral("empty.mp3"));
    ASSERT_TRUE(SoundFixtures::write(empty, {}));
    const QString missing = dir.filePath(QStringLiteral("missing.mp3"));

    EXPECT_TRUE(Slides::isAcceptableSoundtrackFile(mp3));
    // A directory, a pipe, a missing file, a relative path, a web address and an empty path. The
    // WAV and the empty file are regular local files, and they are checked through
    // soundtrackFileProblem further down.
    for (const QString& refused : {dir.path(), fifo, missing, QStringLiteral("track.mp3"),
                                   QStringLiteral("https://example.com/track.mp3"), QString()}) {
        SCOPED_TRACE(refused.toStdString());
        EXPECT_FALSE(Slides::isAcceptableSoundtrackFile(refused));
    }

    Window w;
    // Fades set before a track is chosen must outlive the choice, so they get values other than
    // zero.
    w.document.state.project.video.audio.fadeInDuration = 2;
    w.document.state.project.video.audio.fadeOutDuration = 3;
    WorkspaceCommandContext c = w.context();
    const QString notAFile = QStringLiteral(
        "The chosen item is not a regular local file and cannot be used as the soundtrack.");
    const std::pair<QString, QString> refusals[] = {
        {fifo, notAFile},
        {missing, notAFile},
        {wav, QStringLiteral("The soundtrack \u201c%1\u201d holds WAV audio, not MP3.").arg(wav)},
        {empty, QStringLiteral("The soundtrack \u201c%1\u201d could not be read as MP3 audio.")
                    .arg(empty)},
    };
    for (const auto& [path, reason] : refusals) {
        SCOPED_TRACE(path.toStdString());
        const std::optional<QString> refused = Slides::soundtrackFileProblem(path);
        ASSERT_TRUE(refused.has_value());
        // Just the beginning is compared, so a message may go on after the reason.
        EXPECT_TRUE(refused->startsWith(reason)) << refused->toStdString();
    }
    EXPECT_EQ(Slides::soundtrackFileProblem(mp3), std::nullopt);

    Slides::useAudioTrack(c, mp3);
    const VideoAudioSettings& audio = w.document.state.project.video.audio;
    EXPECT_EQ(audio.filePath, mp3);
    EXPECT_TRUE(audio.isEnabled);
    EXPECT_EQ(audio.fadeInDuration, 2);
    // The path and the enabled flag are already as wanted, so the envelope is not written a second
    // time.
    Slides::useAudioTrack(c, mp3);
    EXPECT_EQ(w.writes, 1); // the same file again changes nothing

    Slides::removeAudioTrack(c);
    // Removing the track puts all audio settings back to their defaults, the fades included,
    // unlike choosing a track, which keeps them.
    EXPECT_EQ(w.document.state.project.video.audio, VideoAudioSettings{});
}

TEST(WorkspaceCommandWiring, FlagsFromTheWindowState)
{
    struct Case
    {
        const char* name;
        // Prepares a fresh window for the case. A plain function pointer is enough because the
        // lambdas capture nothing.
        void (*arrange)(Window&);
        // Points to the flag under test, so one loop can check a different member of the record in
        // each case.
        bool WorkspaceCommandActions::*flag;
        bool expected;
    };
    const Case cases[] = {
        {"one slide cannot be deleted", [](Window& w) { w.document = envelopeWithSlides(1); },
         &WorkspaceCommandActions::canDeleteSelectedSlide, false},
        {"first slide cannot move up", [](Window&) {},
         &WorkspaceCommandActions::canMoveSelectedSlideUp, false},
        {"last slide cannot move down",
         [](Window& w) { w.state.selectSlide(QStringLiteral("slide-3")); },
         &WorkspaceCommandActions::canMoveSelectedSlideDown, false},
        {"a selected cell is no object",
         [](Window& w) {
             CollageCell cell;
             cell.id = QStringLiteral("cell");
             w.slide().cells = {cell};
             w.state.setSelectedCellId(QStringLiteral("cell"));
         },
         &WorkspaceCommandActions::canDeselectObject, false},
        {"text with another object cannot convert",
         [](Window& w) {
             addObjects(w);
             // The text block comes first and is the primary object, yet the second object in the
             // set is enough to rule out the conversion.
             w.state.setCanvasObjectSelectionSet(
                 {sel(Kind::textBlock, "t"), sel(Kind::shapeOverlay, "a")});
         },
         &WorkspaceCommandActions::canConvertSelectedTextBlockToRichText, false},
        {"text alone converts",
         [](Window& w) {
             addObjects(w);
             w.state.setSelectedTextBlockId(QStringLiteral("t"));
         },
         &WorkspaceCommandActions::canConvertSelectedTextBlockToRichText, true},
        {"locked middle object blocks horizontal distribution",
         [](Window& w) {
             addObjects(w);
             w.slide().shapeOverlays[1].isLocked = true;
             w.state.setCanvasObjectSelectionSet({sel(Kind::shapeOverlay, "a"),
                                                  sel(Kind::shapeOverlay, "b"),
                                                  sel(Kind::shapeOverlay, "c")});
         },
         &WorkspaceCommandActions::canDistributeSelectedObjects, false},
        {"unlocked middle object allows distribution",
         [](Window& w) {
             addObjects(w);
             // Shape c is locked here too, but it is an outer one and keeps its place. Only b has
             // to move, between y 0.1 and 0.6, and b is free.
             w.state.setCanvasObjectSelectionSet({sel(Kind::shapeOverlay, "a"),
                                                  sel(Kind::shapeOverlay, "b"),
                                                  sel(Kind::shapeOverlay, "c")});
         },
         &WorkspaceCommandActions::canDistributeSelectedObjectsVertically, true},
        {"a disabled soundtrack path still counts",
         [](Window& w) {
             // Just the path is set. Whether there is a track is read from the path, so a
             // soundtrack that is switched off can still be removed.
             w.document.state.project.video.audio.filePath = QStringLiteral("/music/a.mp3");
         },
         &WorkspaceCommandActions::hasAudioTrack, true},
        {"no components to export", [](Window&) {},
         &WorkspaceCommandActions::canExportProjectComponents, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window for each case, so no selection or lock carries over to the next.
        Window w;
        c.arrange(w);
        const WorkspaceCommandActions record =
            WorkspaceCommandWiring::commandFlags(w.state, w.document.state.project, nullptr);
        EXPECT_EQ(record.*c.flag, c.expected);
    }

    Window empty;
    // Without slides there is no selected slide to read from: slide flags must be off and the
    // layout empty rather than taken from a slide that is not there.
    empty.document.state.project.slides.clear();
    const WorkspaceCommandActions none =
        WorkspaceCommandWiring::commandFlags(empty.state, empty.document.state.project, nullptr);
    EXPECT_FALSE(none.canEditSelectedSlide);
    EXPECT_FALSE(none.canShowObjectGroupsPanel);
    EXPECT_EQ(none.selectedSlideLayoutPreset, std::nullopt);
}

TEST(WorkspaceEditFlows, TheDeletionQuestionSaysHowManyObjectsAreLocked)
{
    const struct
    {
        int selected;
        int locked;
        const char* message;
    } cases[] = {
        {3, 0, "This will remove 3 selected objects from the slide."},
        {3, 1, "This will remove 3 selected objects from the slide. 1 of them is locked."},
        {3, 2, "This will remove 3 selected objects from the slide. 2 of them are locked."},
        {1, 1, "This will remove the selected object from the slide, although it is locked."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        Window window;
        // One more shape than the largest selection in the table, so that a shape outside the
        // selection is always left over.
        for (int i = 0; i < 4; ++i)
            window.run(&Objects::addShapeOverlay);
        // An unselected locked shape is never counted.
        QList<ShapeOverlay>& shapes = window.slide().shapeOverlays;
        // For 2 locked, the shapes at 0, 1 and 3 are locked while 0, 1 and 2 are selected. The
        // message must say 2; a count over the whole slide would give 3.
        for (int i = 0; i < shapes.size(); ++i)
            shapes[i].isLocked = i < c.locked || i == 3;
        const Slide& slide = window.slide();
        QList<CanvasSelection> chosen;
        for (int i = 0; i < c.selected; ++i)
            chosen.append(CanvasSelection::object(RefKind::shapeOverlay, slide.id,
                                                  slide.shapeOverlays[i].id));
        WorkspaceObjectDeletionFlow flow;
        // This form of request takes the slide and the set directly, so the window's own selection
        // plays no part.
        ASSERT_TRUE(flow.request(&slide, CanvasObjectSelectionSet{chosen}));
        EXPECT_EQ(flow.message(), QString::fromUtf8(c.message));
    }
}
