/*
 * Drives the gesture router with pointer input and checks the selection, the live edits, the
 * document and the undo stack that result. The router reaches its surroundings through callbacks:
 * it reads and changes the selection held by the scene, and commits edits through an editor that
 * replaces the scene's document and counts each write. During a drag the changes stay in the
 * router's live edits; the release commits them. After a commit the undo event has to be ended and
 * the new slide handed to the router before the next gesture. The scene's tap and drag helpers do
 * both, while tests that call the router directly do it themselves where it matters.
 */
#include "canvas/CanvasObjectGestureRouter.h"

#include <gtest/gtest.h>

#include "CanvasTestFixtures.h"
#include "canvas/PreviewCanvasSelection.h"
#include "model/DocumentUndoCoordinator.h"
#include "model/IconFrameGeometry.h"
#include "model/UndoManager.h"

using namespace CanvasTestFixtures;
using K = CanvasObjectReferenceKind;

namespace {

// One unit of a frame is 1000 points here, so a frame starting at 0.1 and 0.3 wide covers points
// 100 to 400. The press points in the tests rely on this.
const QSizeF kCanvas(1000, 1000);
// The selections built in these tests name this slide, so the fixture slides are expected to carry
// the same id.
const QString kSlide = QStringLiteral("s1");

CanvasSelection sel(K kind, const QString& id)
{
    return CanvasSelection::object(kind, kSlide, id);
}

// A document, its undo stack, the window's selection and a router over them; every gesture
// helper ends its user event, as the window does after each mouse event.
struct Scene
{
    ProjectEnvelope document;
    DocumentUndoCoordinator coordinator;
    UndoManager undo;
    // Read each time an editor is requested, so a test can switch undo off halfway through.
    bool hasUndoManager = true;
    // Counts replacements of the document, not gestures: a group drag of three objects adds three.
    int writes = 0;
    PreviewCanvasSelectionState selection;
    std::optional<QString> editing;
    bool toolbarHit = false;
    // Declared last so that the members its callbacks reach are constructed before it and
    // destroyed after it.
    CanvasObjectGestureRouter router;

    explicit Scene(const Slide& slide,
                   const CollagePresetRegistry& registry = CollagePresetRegistry::shared())
        : router(bindings(), registry)
    {
        // The slide has to be in the document before the refresh below, which reads the first
        // slide.
        document.state.project.slides = {slide};
        // Snapping stays on in every test, so the drags whose exact result is checked hold Alt.
        router.setSnappingPreference([] { return true; });
        refresh();
    }

    // Every callback captures this scene's address, so a scene must not be copied or moved once
    // its router exists.
    CanvasGestureBindings bindings()
    {
        CanvasGestureBindings b;
        b.canvasSelection = [this] { return selection.canvasSelection(kSlide); };
        b.objectSelectionSet = [this] { return selection.objectSelectionSet; };
        b.selectAlone = [this](const CanvasSelection& s) { selection.selectAlone(s); };
        b.toggleSelection = [this](const CanvasSelection& s) { selection.toggle(s); };
        // The single selection and the set are separate state, so both are updated. The single one
        // is dropped only if it is among the cleared objects, and set members that are not listed
        // stay.
        b.deselectObjects = [this](const QList<CanvasSelection>& cleared) {
            if (cleared.contains(selection.canvasSelection(kSlide)))
                selection.setSingle(CanvasSelection::none());
            for (const CanvasSelection& s : cleared)
                selection.objectSelectionSet.selections.removeAll(s);
        };
        b.editingRichTextBlockId = [this] { return editing; };
        b.endRichTextEditing = [this] { editing.reset(); };
        // The point is ignored: the flag alone decides whether a click counts as being on the
        // toolbar.
        b.containsRichTextEditorToolbar = [this](QPointF) { return toolbarHit; };
        // Builds a new editor for each request, but all of them share the scene's document,
        // coordinator and undo stack, so edits from successive gestures add up.
        b.editor = [this]() -> std::optional<ProjectDocumentEditor> {
            return ProjectDocumentEditor(ProjectDocumentBinding{[this] { return document; },
                                                                [this](ProjectEnvelope e) {
                                                                    document = std::move(e);
                                                                    ++writes;
                                                                }},
                                         coordinator, hasUndoManager ? &undo : nullptr);
        };
        return b;
    }

    const Slide& slide() const { return document.state.project.slides.constFirst(); }
    // Hands the current slide to the router. Without it after a commit, the next press would not
    // be tested against the frames just written.
    void refresh()
    {
        router.setScene(slide(), kCanvas, document.state.project,
                        PreviewProjectContext(document.state.project));
    }
    // A tap is a drag of no length, so the router still receives two moves between press and
    // release and has to see from the distance that nothing was dragged.
    void tap(QPointF point, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        drag(point, point, modifiers);
    }
    // The halfway move gives the router an intermediate position before the final one. Ending the
    // undo event after the release closes the step, so two drags in a row do not share one.
    void drag(QPointF from, QPointF to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        router.press({from, modifiers});
        router.move({(from + to) / 2, modifiers});
        router.move({to, modifiers});
        router.release({to, modifiers});
        undo.endEvent();
        refresh();
    }
    QString selectedId() const { return selection.canvasSelection(kSlide).objectId; }
};

TextBlock textBlock(const QString& id, UnitRect frame)
{
    TextBlock block;
    block.id = id;
    block.text = QStringLiteral("Hello");
    block.frame = frame;
    return block;
}

} // namespace

TEST(CanvasObjectGestureRouter, TapsSelectWalkDownTheStackAndToggleWithShiftOrCtrl)
{
    // "b" lies over "a"; "c" stands apart.
    Scene scene(slideWith({shape("a", {0.1, 0.1, 0.3, 0.3}), shape("b", {0.2, 0.2, 0.3, 0.3}),
                           shape("c", {0.7, 0.7, 0.2, 0.2})}));
    // This point lies in "a" (100 to 400) and in "b" (200 to 500), but not in "c". The first tap
    // takes the upper "b", the second goes down to "a" and the third wraps round to "b".
    const QPointF stack(300, 300);
    QStringList taps;
    for (int i = 0; i < 3; ++i) {
        scene.tap(stack + QPointF(i, 0)); // within the 3-point tap distance
        taps.append(scene.selectedId());
    }
    EXPECT_EQ(taps, (QStringList{"b", "a", "b"}));
    EXPECT_TRUE(scene.router.canCycleObjects());

    // A drag of 3 points is still a tap.
    scene.drag(stack, stack + QPointF(3, 0));
    // The last tap left "b" selected, so one more step down the stack gives "a". A real drag would
    // have moved an object and written it.
    EXPECT_EQ(scene.selectedId(), "a");
    EXPECT_EQ(scene.writes, 0);

    // The point lies only in "c" (700 to 900). The object added by the Shift tap goes to the front
    // of the set, ahead of "a".
    scene.tap({800, 800}, Qt::ShiftModifier);
    EXPECT_EQ(scene.selection.objectSelectionSet.selections,
              (QList<CanvasSelection>{sel(K::shapeOverlay, "c"), sel(K::shapeOverlay, "a")}));
    // Ctrl toggles just as Shift does, so the same point now takes "c" out again.
    scene.tap({800, 800}, Qt::ControlModifier);
    EXPECT_EQ(scene.selection.objectSelectionSet.selections,
              (QList<CanvasSelection>{sel(K::shapeOverlay, "a")}));
    EXPECT_FALSE(scene.router.canCycleObjects()); // the last press was over one object

    // Shift held through a real drag selects alone and moves nothing.
    scene.drag({800, 800}, {700, 700}, Qt::ShiftModifier);
    EXPECT_EQ(scene.selection.objectSelectionSet.selections,
              (QList<CanvasSelection>{sel(K::shapeOverlay, "c")}));
    EXPECT_EQ(scene.writes, 0);
}

TEST(CanvasObjectGestureRouter, ShiftTapTogglesTheTargetUnderThePointerOverASelection)
{
    // A card (cell c2, or a shape) lies over a background (cell c1, or another shape), an icon on
    // the card. With the card selected, a Shift tap on the icon adds the icon and keeps the card.
    const UnitRect iconFrame{0.35, 0.35, 0.1, 0.1};
    // The icon covers 350 to 450 and the card 200 to 600, with the background behind both, so this
    // point has three candidates and the uppermost must be the one toggled.
    const QPointF onIcon(400, 400);
    const CollagePresetRegistry cells =
        registryWithAreas({area({0, 0, 1000, 1000}, 0), area({200, 200, 400, 400}, 1)});
    Slide collage = collageSlide(2);
    collage.iconOverlays = {icon("i", iconFrame)};
    // The icon is put on the slide after it was built, so the object order is normalized to take
    // it in. The other slides here that receive further objects do the same.
    collage.normalizeCanvasObjectOrder();
    Scene onCells(collage, cells);
    onCells.selection.selectAlone(CanvasSelection::collageCell(kSlide, QStringLiteral("c2")));
    onCells.tap(onIcon, Qt::ShiftModifier);
    // A selected cell is kept in its own field, not in the object set. The cell therefore stays
    // selected while the set holds nothing but the icon.
    EXPECT_EQ(onCells.selection.cellId, QStringLiteral("c2"));
    EXPECT_EQ(onCells.selection.objectSelectionSet.selections,
              (QList<CanvasSelection>{sel(K::iconOverlay, "i")}));

    Slide shapes = slideWith({shape("back", {0, 0, 1, 1}), shape("card", {0.2, 0.2, 0.4, 0.4})});
    shapes.iconOverlays = {icon("i", iconFrame)};
    shapes.normalizeCanvasObjectOrder();
    Scene onShapes(shapes);
    // The point is on the card but outside the icon, so a plain tap selects the card.
    onShapes.tap({500, 500});
    ASSERT_EQ(onShapes.selectedId(), "card");
    onShapes.tap(onIcon, Qt::ShiftModifier);
    EXPECT_EQ(onShapes.selection.objectSelectionSet.selections,
              (QList<CanvasSelection>{sel(K::iconOverlay, "i"), sel(K::shapeOverlay, "card")}));
    // A second Shift tap there takes the icon out again.
    onShapes.tap(onIcon, Qt::ShiftModifier);
    EXPECT_EQ(onShapes.selection.objectSelectionSet.selections,
              (QList<CanvasSelection>{sel(K::shapeOverlay, "card")}));
}

TEST(CanvasObjectGestureRouter, DragMovesThePressedOrSelectedObjectAndCommitsOnce)
{
    ShapeOverlay locked = shape("locked", {0.6, 0.6, 0.2, 0.2});
    locked.isLocked = true;
    Scene scene(
        slideWith({shape("a", {0.1, 0.1, 0.3, 0.3}), shape("b", {0.2, 0.2, 0.3, 0.3}), locked}));
    // "a" is selected and lies under "b" at the press: "a" moves.
    scene.selection.selectAlone(sel(K::shapeOverlay, "a"));
    // The point is inside both shapes. A plain tap would start with the upper "b", but a drag
    // prefers the object that is already selected.
    scene.router.press({{300, 300}, Qt::AltModifier});
    scene.router.move({{310, 320}, Qt::AltModifier});
    // The pointer has moved about 22 points, well past the tap distance, so a live edit exists.
    ASSERT_EQ(scene.router.live().edits.size(), 1);
    EXPECT_EQ(scene.router.live().edits.constFirst().selection, sel(K::shapeOverlay, "a"));
    EXPECT_EQ(scene.writes, 0); // nothing is written while the pointer moves
    scene.router.move({{350, 300}, Qt::AltModifier});
    // The final offset counts from the press, not from the last move: 300 to 350 is 50 points or
    // 0.05, which takes "a" from 0.1 to 0.15.
    scene.router.release({{350, 300}, Qt::AltModifier});
    // The router was called directly, so the test ends the undo event itself before reading the
    // undo title.
    scene.undo.endEvent();
    EXPECT_EQ(scene.writes, 1);
    EXPECT_DOUBLE_EQ(scene.slide().shapeOverlays.at(0).frame.x, 0.15);
    EXPECT_DOUBLE_EQ(scene.slide().shapeOverlays.at(1).frame.x, 0.2);
    EXPECT_EQ(scene.undo.undoMenuItemTitle(), QStringLiteral("Undo Edit Shape"));
    EXPECT_TRUE(scene.router.live().isEmpty());
    EXPECT_FALSE(scene.router.activeInteraction());

    // A locked object is selected but never moves.
    scene.refresh();
    // The press falls inside the locked frame, 600 to 800, and the pointer travels far enough to
    // be a real drag. The count stays at the one write made before.
    scene.drag({700, 700}, {400, 900});
    EXPECT_EQ(scene.selectedId(), "locked");
    EXPECT_EQ(scene.writes, 1);

    // Out and back to the start (inside, away from every line) writes nothing.
    scene.drag({150, 150}, {150, 150 + 40});
    // Read after the preceding drag, so only the gesture that follows is measured.
    const int before = scene.writes;
    scene.router.press({{150, 190}, Qt::AltModifier});
    // Going 70 points away makes this a real drag, so the missing write comes from the unchanged
    // result and not from the tap rule.
    scene.router.move({{150, 260}, Qt::AltModifier});
    scene.router.release({{150, 190}, Qt::AltModifier});
    EXPECT_EQ(scene.writes, before);
}

TEST(CanvasObjectGestureRouter, GroupDragWritesEveryMemberInSetOrderAsOneUndoStep)
{
    Slide slide = slideWith({shape("s", {0.1, 0.1, 0.1, 0.1})});
    slide.textBlocks = {textBlock("t", {0.4, 0.1, 0.2, 0.1})};
    slide.mediaOverlays = {media("m", {0.7, 0.1, 0.1, 0.1})};
    slide.normalizeCanvasObjectOrder();
    Scene scene(slide);
    // The set order, text, shape, media, is what the live edits must follow: the text comes first
    // and the media last.
    scene.selection.objectSelectionSet.selections = {
        sel(K::textBlock, "t"), sel(K::shapeOverlay, "s"), sel(K::mediaOverlay, "m")};
    scene.selection.setSingle(sel(K::textBlock, "t"));
    // The press lands on the shape while the text is the single selection. Any member of the set
    // can start the group drag.
    scene.router.press({{150, 150}, Qt::AltModifier});
    // The pointer goes 250 points down, so each member's y grows from 0.1 by 0.25 to 0.35.
    scene.router.move({{150, 400}, Qt::AltModifier});
    const QList<CanvasLiveEdit> edits = scene.router.live().edits;
    ASSERT_EQ(edits.size(), 3);
    EXPECT_EQ(edits.at(0).selection, sel(K::textBlock, "t"));
    EXPECT_EQ(edits.at(2).selection, sel(K::mediaOverlay, "m"));
    scene.router.release({{150, 400}, Qt::AltModifier});
    scene.undo.endEvent();
    // Each member is written separately, yet all three writes fall in one user event and so form a
    // single undo step.
    EXPECT_EQ(scene.writes, 3);
    EXPECT_EQ(scene.undo.undoCount(), 1);
    EXPECT_DOUBLE_EQ(scene.slide().shapeOverlays.at(0).frame.y, 0.35);
    EXPECT_DOUBLE_EQ(scene.slide().textBlocks.at(0).frame.y, 0.35);
    EXPECT_DOUBLE_EQ(scene.slide().mediaOverlays.at(0).frame.y, 0.35);
    // The selection did not change.
    EXPECT_EQ(scene.selection.objectSelectionSet.count(), 3);
    // One undo puts the whole group back, which would fail if the members had been registered as
    // separate steps.
    scene.undo.undo();
    EXPECT_DOUBLE_EQ(scene.slide().shapeOverlays.at(0).frame.y, 0.1);
    EXPECT_DOUBLE_EQ(scene.slide().mediaOverlays.at(0).frame.y, 0.1);

    // Pressing an object outside the group selects it alone and moves only it.
    scene.refresh();
    scene.selection.objectSelectionSet.selections = {sel(K::textBlock, "t"),
                                                     sel(K::shapeOverlay, "s")};
    // The press is on the media object at 700 to 800, which is no longer part of the set.
    scene.drag({750, 150}, {750, 250}, Qt::AltModifier);
    EXPECT_EQ(scene.selection.objectSelectionSet.selections,
              (QList<CanvasSelection>{sel(K::mediaOverlay, "m")}));
    EXPECT_DOUBLE_EQ(scene.slide().shapeOverlays.at(0).frame.y, 0.1);
}

TEST(CanvasObjectGestureRouter, HandleResizeSelectsStartsFromTheRightFrameAndCommitsChanges)
{
    Slide slide = slideWith({shape("s", {0.1, 0.1, 0.2, 0.2})});
    // The frame is 200 by 100 points, so it differs from the square one an icon resize must start
    // from. With a square frame the check below could not tell the two apart.
    IconOverlay wide = icon("i", {0.5, 0.5, 0.2, 0.1});
    slide.iconOverlays = {wide};
    slide.textBlocks = {textBlock("t", {0.1, 0.6, 0.3, 0.1})};
    slide.normalizeCanvasObjectOrder();
    Scene scene(slide);
    // Selects the object first, because the router offers handles only for what is selected. If
    // the corner is missing, the test is marked as failed and an empty handle is returned so that
    // the lambda still has a value.
    const auto handleOf = [&](K kind, const QString& id, CanvasResizeCorner corner) {
        scene.selection.selectAlone(sel(kind, id));
        for (const CanvasObjectResizeHandle& handle : scene.router.selectedObjectResizeHandles())
            if (handle.corner == corner)
                return handle;
        ADD_FAILURE() << "no handle";
        return CanvasObjectResizeHandle{};
    };

    // Icons resize from their square frame.
    const CanvasObjectResizeHandle iconHandle =
        handleOf(K::iconOverlay, "i", CanvasResizeCorner::bottomTrailing);
    // The pair holds the point where the drag began and the point it has reached, here 20 points
    // out on both axes.
    scene.router.resizeChanged({iconHandle.position, iconHandle.position + QPointF(20, 20)},
                               iconHandle, Qt::AltModifier);
    ASSERT_TRUE(scene.router.activeResize());
    EXPECT_EQ(scene.router.activeResize()->startFrame,
              IconFrameGeometry::squareFrame(wide.frame, scene.document.state.project));
    EXPECT_EQ(scene.router.activeInteraction(), CanvasInteractionKind::iconOverlay);

    // While the icon owns the canvas, a text handle does nothing and only cleans up at the end.
    const CanvasObjectResizeHandle textHandle =
        handleOf(K::textBlock, "t", CanvasResizeCorner::bottomTrailing);
    // Fetching the text handle selected the text. The icon is selected again so that the check
    // below shows the foreign handle did not change the selection.
    scene.selection.selectAlone(sel(K::iconOverlay, "i"));
    scene.router.resizeChanged({textHandle.position, textHandle.position + QPointF(50, 0)},
                               textHandle, Qt::NoModifier);
    EXPECT_EQ(scene.selectedId(), "i");
    // Ending with the text handle also releases the icon's interaction, and the icon's unfinished
    // resize is dropped without a write.
    scene.router.resizeEnded({textHandle.position, textHandle.position + QPointF(50, 0)},
                             textHandle, Qt::NoModifier);
    EXPECT_EQ(scene.writes, 0);
    EXPECT_FALSE(scene.router.activeInteraction());

    // Dragging a corner out and back to the start leaves no undo step.
    const CanvasObjectResizeHandle shapeHandle =
        handleOf(K::shapeOverlay, "s", CanvasResizeCorner::bottomTrailing);
    // This resize starts from an ordinary press at the handle's position, so the router has to
    // recognise the handle by itself.
    scene.router.press({shapeHandle.position, Qt::AltModifier});
    scene.router.move({shapeHandle.position + QPointF(60, 10), Qt::AltModifier});
    EXPECT_EQ(scene.router.live().edits.size(), 1);
    // The release point decides the result. The move before it had produced a live edit, but back
    // at the start the frame equals the original and there is nothing to commit.
    scene.router.release({shapeHandle.position, Qt::AltModifier});
    EXPECT_EQ(scene.writes, 0);
    EXPECT_FALSE(scene.undo.canUndo());

    // A text resize writes frame and font size together.
    const double fontSize = scene.slide().textBlocks.at(0).style.fontSize;
    const CanvasObjectResizeHandle grow =
        handleOf(K::textBlock, "t", CanvasResizeCorner::bottomTrailing);
    // The corner goes 150 points to the right, so the width must exceed its original 0.3. One
    // write for both values means that one undo takes back both.
    scene.drag(grow.position, grow.position + QPointF(150, 0), Qt::AltModifier);
    EXPECT_EQ(scene.writes, 1);
    EXPECT_GT(scene.slide().textBlocks.at(0).frame.width, 0.3);
    EXPECT_GT(scene.slide().textBlocks.at(0).style.fontSize, fontSize);
    EXPECT_EQ(scene.undo.undoMenuItemTitle(), QStringLiteral("Undo Edit Text Block"));
}

TEST(CanvasObjectGestureRouter, LockedHandleOnlySelectsAndNoUndoManagerStillWrites)
{
    ShapeOverlay locked = shape("locked", {0.1, 0.1, 0.2, 0.2});
    locked.isLocked = true;
    Scene scene(slideWith({locked, shape("s", {0.5, 0.5, 0.2, 0.2})}));
    scene.selection.selectAlone(sel(K::shapeOverlay, "locked"));
    // No handles are offered for a locked object, though it still has a resize target from which
    // its frame can be drawn.
    EXPECT_TRUE(scene.router.selectedObjectResizeHandles().isEmpty());
    EXPECT_TRUE(scene.router.selectedObjectFrameResizeTarget()); // the frame still shows
    // Built by hand because the router offers no handle for a locked object; the resize calls have
    // to refuse it by themselves.
    CanvasObjectResizeHandle handle;
    handle.target = *scene.router.selectedObjectFrameResizeTarget();
    handle.corner = CanvasResizeCorner::topLeading;
    // Selecting the other shape first makes the handle's effect on the selection visible.
    scene.selection.selectAlone(sel(K::shapeOverlay, "s"));
    scene.router.resizeChanged({{100, 100}, {50, 50}}, handle, Qt::NoModifier);
    EXPECT_EQ(scene.selectedId(), "locked");
    EXPECT_TRUE(scene.router.live().isEmpty());
    scene.router.resizeEnded({{100, 100}, {50, 50}}, handle, Qt::NoModifier);
    EXPECT_EQ(scene.writes, 0);

    // Takes effect with the next gesture, since the editor is built on request.
    scene.hasUndoManager = false;
    // The shape covers 500 to 700, and 50 points take its x from 0.5 to 0.55. The write goes
    // through, but there is nothing to undo afterwards.
    scene.drag({600, 600}, {650, 600}, Qt::AltModifier);
    EXPECT_EQ(scene.writes, 1);
    EXPECT_DOUBLE_EQ(scene.slide().shapeOverlays.at(1).frame.x, 0.55);
    EXPECT_FALSE(scene.undo.canUndo());
}

TEST(CanvasObjectGestureRouter, DeselectionPassClearsOnlyOffTheSelectedKind)
{
    Slide slide = slideWith({shape("s", {0.1, 0.1, 0.2, 0.2}), shape("s2", {0.5, 0.1, 0.2, 0.2})});
    RichTextBlock rich;
    rich.id = QStringLiteral("r");
    rich.text = QStringLiteral("Rich");
    rich.frame = {0.1, 0.6, 0.3, 0.1};
    slide.richTextBlocks = {rich};
    slide.normalizeCanvasObjectOrder();
    Scene scene(slide);
    const QPointF empty(900, 900);
    // Each row selects one object and clicks one point; the last field tells whether the selection
    // must survive.
    const struct
    {
        const char* name;
        CanvasSelection selected;
        QPointF point;
        Qt::KeyboardModifiers modifiers;
        bool onToolbar;
        bool keeps;
    } cases[] = {
        {"empty canvas", sel(K::shapeOverlay, "s"), empty, Qt::NoModifier, false, false},
        {"shift", sel(K::shapeOverlay, "s"), empty, Qt::ShiftModifier, false, true},
        {"ctrl", sel(K::shapeOverlay, "s"), empty, Qt::ControlModifier, false, true},
        {"toolbar", sel(K::shapeOverlay, "s"), empty, Qt::NoModifier, true, true},
        {"another shape", sel(K::shapeOverlay, "s"), {600, 200}, Qt::NoModifier, false, true},
        {"own handle",
         sel(K::shapeOverlay, "s"),
         {100 - 15, 100 - 15},
         Qt::NoModifier,
         false,
         true},
        {"rich text margin",
         sel(K::richTextBlock, "r"),
         {100 - 7, 650},
         Qt::NoModifier,
         false,
         true},
        {"past the margin",
         sel(K::richTextBlock, "r"),
         {100 - 30, 650},
         Qt::NoModifier,
         false,
         false},
    };
    // The pass alone is under test, with no press after it to change the selection. A click on
    // another shape therefore keeps "s", being of the same kind. A handle still counts 15 points
    // outside the corner at 100, 100. The rich text's left edge is at 100, so a click at 93 is
    // within its margin and one at 70 is not.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Selected afresh for every row, since an earlier row may have cleared it.
        scene.selection.selectAlone(c.selected);
        scene.toolbarHit = c.onToolbar;
        scene.router.deselectionPass(c.point, c.modifiers);
        EXPECT_EQ(scene.selection.canvasSelection(kSlide) == c.selected, c.keeps);
    }

    // A multi-selection of mixed kinds: a click on one member keeps the members of its kind,
    // a click on empty canvas clears every member at once.
    const CanvasSelection shapeS = sel(K::shapeOverlay, "s");
    const CanvasSelection shapeS2 = sel(K::shapeOverlay, "s2");
    const CanvasSelection richR = sel(K::richTextBlock, "r");
    scene.toolbarHit = false;
    scene.selection.selectAlone(richR);
    // The clicked point is on "s2". The rich text goes, while both shapes stay, including "s",
    // which was not under the pointer.
    scene.selection.objectSelectionSet.selections = {richR, shapeS, shapeS2};
    scene.router.deselectionPass({600, 200}, Qt::NoModifier);
    EXPECT_EQ(scene.selection.objectSelectionSet.selections,
              (QList<CanvasSelection>{shapeS, shapeS2}));
    // The single selection is one of the set's members here, so clearing the set has to reset it
    // as well.
    scene.selection.setSingle(shapeS);
    scene.selection.objectSelectionSet.selections = {richR, shapeS, shapeS2};
    scene.router.deselectionPass(empty, Qt::NoModifier);
    EXPECT_TRUE(scene.selection.objectSelectionSet.selections.isEmpty());
    EXPECT_TRUE(scene.selection.canvasSelection(kSlide).isNone());

    // Inline editing goes on within 8 points of the edited block and ends beyond.
    scene.toolbarHit = false;
    scene.editing = QStringLiteral("r");
    // Distances are measured from the selection rectangle the resolver reports, not from the frame
    // stored in the block.
    const QRectF box = scene.router.resolver()
                           .selectedTarget(scene.slide(), kCanvas, sel(K::richTextBlock, "r"))
                           ->selectionRect;
    // At the block's middle height only the horizontal gap counts. Exactly 8 points still keeps
    // the editing going, 9 ends it.
    scene.router.deselectionPass({box.left() - 8, box.center().y()}, Qt::NoModifier);
    EXPECT_TRUE(scene.editing);
    // The same far point that would end the editing keeps it while it counts as being on the
    // toolbar.
    scene.toolbarHit = true;
    scene.router.deselectionPass(empty, Qt::NoModifier);
    EXPECT_TRUE(scene.editing);
    scene.toolbarHit = false;
    scene.router.deselectionPass({box.left() - 9, box.center().y()}, Qt::NoModifier);
    EXPECT_FALSE(scene.editing);
}

TEST(CanvasObjectGestureRouter, CycleCommandsStepThroughTheStackUnderTheLastPress)
{
    Scene scene(slideWith({shape("a", {0.1, 0.1, 0.4, 0.4}), shape("b", {0.15, 0.15, 0.4, 0.4}),
                           shape("c", {0.2, 0.2, 0.4, 0.4})}));
    // Without a press there is no point whose stack could be stepped through.
    EXPECT_FALSE(scene.router.canCycleObjects());
    // All three shapes contain this point, as the innermost range is 200 to 500, and the tap
    // selects the uppermost, "c".
    scene.tap({300, 300});
    ASSERT_TRUE(scene.router.canCycleObjects());
    QStringList seen{scene.selectedId()};
    // Three steps over three objects go down through "b" and "a" and wrap back to "c".
    for (int i = 0; i < 3; ++i) {
        scene.router.cycleObjects(CanvasObjectCycleDirection::next);
        seen.append(scene.selectedId());
    }
    EXPECT_EQ(seen, (QStringList{"c", "b", "a", "c"}));
    // The opposite direction wraps too: from the top "c" it goes to the bottom "a".
    scene.router.cycleObjects(CanvasObjectCycleDirection::previous);
    EXPECT_EQ(scene.selectedId(), "a");

    // Another slide shown: nothing to cycle.
    Slide other = scene.slide();
    // The copy keeps the same objects and frames under a new slide id, so the last press must not
    // carry over even though its point would still hit a stack.
    other.id = QStringLiteral("s2");
    scene.router.setScene(other, kCanvas, scene.document.state.project, PreviewProjectContext());
    EXPECT_FALSE(scene.router.canCycleObjects());
}

TEST(SelectionAffordancePainter, RotatedHandlesSitAtTheTurnedCorners)
{
    CanvasHitTarget target;
    // The centre is (50, 25), so the top leading corner is 50 left of it and 25 above. A quarter
    // turn clockwise, with y pointing down, changes that offset to 25 right and 50 above, which
    // gives (75, -25).
    target.selectionRect = QRectF(0, 0, 100, 50);
    target.rotationDegrees = 90;
    const QList<CanvasObjectResizeHandle> handles =
        SelectionAffordancePainter::resizeHandles(target);
    ASSERT_EQ(handles.size(), 4);
    // A handle keeps the name of its unrotated corner: this one is still the top leading handle
    // although it now sits at the upper right.
    EXPECT_EQ(handles.at(0).corner, CanvasResizeCorner::topLeading);
    EXPECT_NEAR(handles.at(0).position.x(), 75, 1e-9);
    EXPECT_NEAR(handles.at(0).position.y(), -25, 1e-9);
}

TEST(CanvasObjectGestureRouter, ASecondaryClickSelectsWhatItsMenuActsOn)
{
    Scene scene(slideWith({shape("a", {0.1, 0.1, 0.2, 0.2}), shape("b", {0.5, 0.5, 0.2, 0.2})}));
    // Only the set is filled here, so being part of it is enough for the point to count as inside
    // the selection.
    scene.selection.objectSelectionSet.selections = {sel(K::shapeOverlay, "a"),
                                                     sel(K::shapeOverlay, "b")};
    // Inside the selection it stays whole.
    EXPECT_TRUE(scene.router.secondaryPress({150, 150}));
    // The press at (150, 150) is on "a", and "b" must not drop out, or the menu would act on one
    // object instead of two.
    EXPECT_EQ(scene.selection.objectSelectionSet.selections.size(), 2);

    scene.selection.objectSelectionSet.selections = {sel(K::shapeOverlay, "a")};
    // The set and the single selection are separate, so both are put on "a" before the press on
    // "b".
    scene.selection.setSingle(sel(K::shapeOverlay, "a"));
    // Outside it, the object under the point is selected alone first.
    EXPECT_TRUE(scene.router.secondaryPress({600, 600}));
    EXPECT_EQ(scene.selectedId(), QStringLiteral("b"));
    // Off every object the slide's menu opens and the objects are let go.
    EXPECT_FALSE(scene.router.secondaryPress({900, 100}));
    // The result of the press tells the two menus apart: true for an object's, false for the
    // slide's.
    EXPECT_FALSE(scene.selection.canvasSelection(kSlide).isObject());
}
