#include "canvas/CanvasKeyboardNudge.h"

#include <gtest/gtest.h>

#include "CanvasTestFixtures.h"
#include "canvas/CanvasObjectGestureRouter.h"
#include "canvas/PreviewCanvasSelection.h"
#include "model/DocumentUndoCoordinator.h"
#include "model/UndoManager.h"

using namespace CanvasTestFixtures;
using K = CanvasObjectReferenceKind;

namespace {

const QSizeF kCanvas(1000, 1000);
const QString kSlide = QStringLiteral("s1");

CanvasSelection sel(K kind, const QString& id)
{
    return CanvasSelection::object(kind, kSlide, id);
}

// A document whose every write reaches the router at once, as the window's refresh does, with
// its undo stack and selection; `now` is the keyboard's clock.
struct KeyScene
{
    ProjectEnvelope document;
    DocumentUndoCoordinator coordinator;
    UndoManager undo;
    PreviewCanvasSelectionState selection;
    int writes = 0;
    qint64 now = 10'000;
    CanvasObjectGestureRouter router;

    explicit KeyScene(const Slide& slide)
        : router(bindings())
    {
        document.state.project.slides = {slide};
        router.setSnappingPreference([] { return true; });
        refresh();
    }

    CanvasGestureBindings bindings()
    {
        CanvasGestureBindings b;
        b.canvasSelection = [this] { return selection.canvasSelection(kSlide); };
        b.objectSelectionSet = [this] { return selection.objectSelectionSet; };
        b.selectAlone = [this](const CanvasSelection& s) { selection.selectAlone(s); };
        b.editor = [this]() -> std::optional<ProjectDocumentEditor> {
            return ProjectDocumentEditor(ProjectDocumentBinding{[this] { return document; },
                                                                [this](ProjectEnvelope e) {
                                                                    document = std::move(e);
                                                                    ++writes;
                                                                    refresh();
                                                                }},
                                         coordinator, &undo);
        };
        return b;
    }

    const Slide& slide() const { return document.state.project.slides.constFirst(); }
    void refresh()
    {
        router.setScene(slide(), kCanvas, document.state.project,
                        PreviewProjectContext(document.state.project));
    }
    // One key press 50 ms after the last, ending its user event as the window does.
    bool press(QSizeF step, Qt::KeyboardModifiers modifiers = Qt::NoModifier, qint64 gap = 50)
    {
        now += gap;
        const bool handled = router.nudgeSelection(step, modifiers, now);
        undo.endEvent();
        return handled;
    }
    UnitRect shapeFrame(int index) const { return slide().shapeOverlays.at(index).frame; }
};

} // namespace

TEST(CanvasKeyboardNavigation, ArrowKeysStepOneOrTenPointsAndLeaveChordsToTheMenus)
{
    struct Case
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::optional<QSizeF> step;
    };
    const Case cases[] = {
        {Qt::Key_Left, Qt::NoModifier, QSizeF(-1, 0)},
        {Qt::Key_Right, Qt::KeypadModifier, QSizeF(1, 0)},
        {Qt::Key_Up, Qt::ShiftModifier, QSizeF(0, -10)},
        {Qt::Key_Down, Qt::AltModifier, QSizeF(0, 1)},
        {Qt::Key_Down, Qt::ShiftModifier | Qt::AltModifier, QSizeF(0, 10)},
        {Qt::Key_Left, Qt::ControlModifier, std::nullopt},
        {Qt::Key_Tab, Qt::NoModifier, std::nullopt},
        {Qt::Key_A, Qt::NoModifier, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(CanvasKeyboardNavigation::nudgeStep(c.key, c.modifiers), c.step);
    }
}

TEST(CanvasKeyboardNavigation, TabWalksTheObjectsFromTheFrontAndLetsGoAtEitherEnd)
{
    // Stacked from the back: z, hidden, locked, c; the ids sort otherwise on purpose.
    ShapeOverlay hidden = shape("hidden", {0.4, 0.4, 0.1, 0.1});
    hidden.isVisible = false;
    hidden.zIndex = 1;
    ShapeOverlay locked = shape("locked", {0.6, 0.6, 0.1, 0.1});
    locked.isLocked = true;
    locked.zIndex = 2;
    ShapeOverlay front = shape("c", {0.8, 0.1, 0.1, 0.1});
    front.zIndex = 3;
    KeyScene scene(slideWith({shape("z", {0.1, 0.1, 0.1, 0.1}), hidden, locked, front}));
    const auto walk = [&](CanvasObjectCycleDirection direction) {
        return scene.router.selectAdjacentObject(direction)
                   ? scene.selection.canvasSelection(kSlide)
                   : CanvasSelection::none();
    };
    const auto next = CanvasObjectCycleDirection::next;
    const auto previous = CanvasObjectCycleDirection::previous;
    EXPECT_EQ(walk(next), sel(K::shapeOverlay, "c"));
    EXPECT_EQ(walk(next), sel(K::shapeOverlay, "locked")); // selectable, though it does not move
    EXPECT_EQ(walk(next), sel(K::shapeOverlay, "z"));      // hidden objects are no stop
    EXPECT_EQ(walk(next), CanvasSelection::none());        // past the end: the focus moves on
    EXPECT_EQ(scene.selection.canvasSelection(kSlide), sel(K::shapeOverlay, "z"));
    EXPECT_EQ(walk(previous), sel(K::shapeOverlay, "locked"));
    EXPECT_EQ(walk(previous), sel(K::shapeOverlay, "c"));
    EXPECT_EQ(walk(previous), CanvasSelection::none());

    // From no selection Shift+Tab starts at the back.
    scene.selection.selectAlone(CanvasSelection::none());
    EXPECT_EQ(walk(previous), sel(K::shapeOverlay, "z"));

    KeyScene empty(slideWith({}));
    EXPECT_FALSE(empty.router.selectAdjacentObject(next));
    EXPECT_FALSE(empty.router.selectAdjacentObject(previous));
}

TEST(CanvasKeyboardNudge, ABurstOfPressesIsOneUndoStepAndAPauseStartsAnother)
{
    KeyScene scene(slideWith({shape("a", {0.1, 0.1, 0.1, 0.1})}));
    EXPECT_FALSE(scene.press({1, 0})); // nothing selected: the key is not the canvas's
    scene.selection.selectAlone(sel(K::shapeOverlay, "a"));

    // Alt switches snapping off, as in a drag.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(scene.press({1, 0}, Qt::AltModifier));
    scene.press({0, 10}, Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_DOUBLE_EQ(scene.shapeFrame(0).x, 0.103);
    EXPECT_DOUBLE_EQ(scene.shapeFrame(0).y, 0.11);
    EXPECT_EQ(scene.writes, 4);
    EXPECT_EQ(scene.undo.undoCount(), 1);
    EXPECT_EQ(scene.undo.undoMenuItemTitle(), QStringLiteral("Undo Edit Shape"));

    // Over a second without a press the next burst begins.
    scene.press({-1, 0}, Qt::AltModifier, TypingUndoCoalescer::kPauseMs + 1);
    EXPECT_DOUBLE_EQ(scene.shapeFrame(0).x, 0.102);
    EXPECT_EQ(scene.undo.undoCount(), 2);
    scene.undo.undo();
    EXPECT_DOUBLE_EQ(scene.shapeFrame(0).x, 0.103);
    scene.undo.undo();
    EXPECT_EQ(scene.shapeFrame(0), (UnitRect{0.1, 0.1, 0.1, 0.1}));

    // Another object selected is a burst of its own, however quick.
    KeyScene two(slideWith({shape("a", {0.1, 0.1, 0.1, 0.1}), shape("b", {0.5, 0.5, 0.1, 0.1})}));
    two.selection.selectAlone(sel(K::shapeOverlay, "a"));
    two.press({1, 0}, Qt::AltModifier);
    two.selection.selectAlone(sel(K::shapeOverlay, "b"));
    two.press({1, 0}, Qt::AltModifier);
    EXPECT_EQ(two.undo.undoCount(), 2);
}

TEST(CanvasKeyboardNudge, SnapHoldsUntilThePressesTravelOutOfReachAsADragDoes)
{
    // Centred on the canvas's middle line.
    KeyScene scene(slideWith({shape("a", {0.45, 0.1, 0.1, 0.1})}));
    scene.selection.selectAlone(sel(K::shapeOverlay, "a"));
    for (int i = 0; i < 8; ++i)
        scene.press({1, 0});
    EXPECT_DOUBLE_EQ(scene.shapeFrame(0).x, 0.45);
    EXPECT_EQ(scene.writes, 0);
    scene.press({1, 0});
    EXPECT_DOUBLE_EQ(scene.shapeFrame(0).x, 0.459);
    EXPECT_EQ(scene.undo.undoCount(), 1);

    // Slow presses add up the same: the travel is kept while the snap holds.
    KeyScene slow(slideWith({shape("a", {0.45, 0.1, 0.1, 0.1})}));
    slow.selection.selectAlone(sel(K::shapeOverlay, "a"));
    for (int i = 0; i < 9; ++i)
        slow.press({-1, 0}, Qt::NoModifier, 5000);
    EXPECT_DOUBLE_EQ(slow.shapeFrame(0).x, 0.441);

    // A turn back starts afresh from where the objects are, here snapped again at once.
    slow.press({1, 0});
    EXPECT_DOUBLE_EQ(slow.shapeFrame(0).x, 0.45);
}

TEST(CanvasKeyboardNudge, EdgeStoresNoTravelAndGroupsMoveWithoutTheirLockedMembers)
{
    KeyScene scene(slideWith({shape("a", {0, 0.2, 0.1, 0.1})}));
    scene.selection.selectAlone(sel(K::shapeOverlay, "a"));
    for (int i = 0; i < 5; ++i)
        scene.press({-1, 0}, Qt::AltModifier);
    EXPECT_DOUBLE_EQ(scene.shapeFrame(0).x, 0);
    scene.press({1, 0}, Qt::AltModifier);
    EXPECT_DOUBLE_EQ(scene.shapeFrame(0).x, 0.001);

    ShapeOverlay locked = shape("locked", {0.5, 0.5, 0.1, 0.1});
    locked.isLocked = true;
    KeyScene group(
        slideWith({shape("a", {0.1, 0.1, 0.1, 0.1}), shape("b", {0.3, 0.1, 0.1, 0.1}), locked}));
    group.selection.objectSelectionSet.selections = {
        sel(K::shapeOverlay, "b"), sel(K::shapeOverlay, "a"), sel(K::shapeOverlay, "locked")};
    group.selection.setSingle(sel(K::shapeOverlay, "b"));
    group.press({0, 10}, Qt::ShiftModifier | Qt::AltModifier);
    group.press({0, 10}, Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_DOUBLE_EQ(group.shapeFrame(0).y, 0.12);
    EXPECT_DOUBLE_EQ(group.shapeFrame(1).y, 0.12);
    EXPECT_DOUBLE_EQ(group.shapeFrame(2).y, 0.5);
    EXPECT_EQ(group.undo.undoCount(), 1);
    EXPECT_EQ(group.selection.objectSelectionSet.count(), 3);

    // A locked object alone takes the key and stays.
    group.selection.selectAlone(sel(K::shapeOverlay, "locked"));
    EXPECT_TRUE(group.press({1, 0}, Qt::AltModifier));
    EXPECT_DOUBLE_EQ(group.shapeFrame(2).x, 0.5);
}
