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

// The standard 1080 x 1350 export at half its size.
const QSizeF kCanvas(540, 675);
const double kPixelX = 1.0 / 1080;
const double kPixelY = 1.0 / 1350;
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

    QSizeF canvas;

    explicit KeyScene(const Slide& slide, QSizeF canvasSize = kCanvas)
        : router(bindings())
        , canvas(canvasSize)
    {
        document.state.project.resolution = ExportResolution::standard();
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
        router.setScene(slide(), canvas, document.state.project,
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

TEST(CanvasKeyboardNavigation, ArrowKeysStepOneOrTenPixelsAndLeaveChordsToTheMenus)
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

TEST(CanvasKeyboardNudge, APressMovesOneExportPixelAtEveryZoomAndABurstIsOneUndoStep)
{
    // Half size, a zoom that gives no whole number of points per pixel, and twice the export.
    for (const QSizeF canvas : {kCanvas, QSizeF(648.648, 810.81), QSizeF(2160, 2700)}) {
        SCOPED_TRACE(canvas.width());
        KeyScene scene(slideWith({shape("a", {0.1, 0.1, 0.1, 0.1})}), canvas);
        EXPECT_FALSE(scene.press({1, 0})); // nothing selected: the key is not the canvas's
        scene.selection.selectAlone(sel(K::shapeOverlay, "a"));
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(scene.press({1, 0}));
        scene.press({0, 10});
        EXPECT_NEAR(scene.shapeFrame(0).x, 0.1 + 3 * kPixelX, 1e-12);
        EXPECT_NEAR(scene.shapeFrame(0).y, 0.1 + 10 * kPixelY, 1e-12);
        EXPECT_EQ(scene.writes, 4);
        EXPECT_EQ(scene.undo.undoCount(), 1);
        EXPECT_EQ(scene.undo.undoMenuItemTitle(), QStringLiteral("Undo Edit Shape"));

        // Over a second without a press the next burst begins.
        scene.press({-1, 0}, Qt::NoModifier, TypingUndoCoalescer::kPauseMs + 1);
        EXPECT_NEAR(scene.shapeFrame(0).x, 0.1 + 2 * kPixelX, 1e-12);
        EXPECT_EQ(scene.undo.undoCount(), 2);
        scene.undo.undo();
        EXPECT_NEAR(scene.shapeFrame(0).x, 0.1 + 3 * kPixelX, 1e-12);
        scene.undo.undo();
        EXPECT_EQ(scene.shapeFrame(0), (UnitRect{0.1, 0.1, 0.1, 0.1}));
    }

    // Another object selected is a burst of its own, however quick.
    KeyScene two(slideWith({shape("a", {0.1, 0.1, 0.1, 0.1}), shape("b", {0.5, 0.5, 0.1, 0.1})}));
    two.selection.selectAlone(sel(K::shapeOverlay, "a"));
    two.press({1, 0});
    two.selection.selectAlone(sel(K::shapeOverlay, "b"));
    two.press({1, 0});
    EXPECT_EQ(two.undo.undoCount(), 2);
}

TEST(CanvasKeyboardNudge, PressesNeverSnapNorMoveAcrossTheirDirection)
{
    // Just left of centre on the canvas's middle line and just above another shape's top edge,
    // where a drag would snap on both axes.
    const double x = 0.45 - 4 * kPixelX;
    const double y = 0.5 - 0.1 - 3 * kPixelY;
    KeyScene scene(slideWith({shape("a", {x, y, 0.1, 0.1}), shape("b", {0.1, 0.5, 0.2, 0.2})}));
    scene.selection.selectAlone(sel(K::shapeOverlay, "a"));
    for (int i = 1; i <= 9; ++i) {
        scene.press({1, 0});
        EXPECT_NEAR(scene.shapeFrame(0).x, x + i * kPixelX, 1e-12) << i;
        EXPECT_DOUBLE_EQ(scene.shapeFrame(0).y, y) << i;
    }
    scene.press({0, 1});
    EXPECT_NEAR(scene.shapeFrame(0).x, x + 9 * kPixelX, 1e-12);
    EXPECT_NEAR(scene.shapeFrame(0).y, y + kPixelY, 1e-12);

    // Words that wrap below the bottom edge stay where they are while the block moves sideways:
    // a drag would pull the block up until its last line is inside.
    Slide words = slideWith({});
    TextBlock text;
    text.id = QStringLiteral("w");
    text.text = QStringLiteral("Six ideas for a calmer morning, one at a time, every day");
    text.style.fontSize = 96;
    text.frame = {0.1, 0.8, 0.4, 0.05};
    words.textBlocks = {text};
    words.normalizeCanvasObjectOrder();
    KeyScene low(words);
    low.selection.selectAlone(sel(K::textBlock, "w"));
    low.press({1, 0});
    const UnitRect moved = low.slide().textBlocks.at(0).frame;
    EXPECT_NEAR(moved.x, 0.1 + kPixelX, 1e-12);
    EXPECT_DOUBLE_EQ(moved.y, 0.8);
}

TEST(CanvasKeyboardNudge, EdgeStopsThePressAndGroupsMoveWithoutTheirLockedMembers)
{
    KeyScene scene(slideWith({shape("a", {0, 0.2, 0.1, 0.1})}));
    scene.selection.selectAlone(sel(K::shapeOverlay, "a"));
    for (int i = 0; i < 5; ++i)
        scene.press({-1, 0});
    EXPECT_DOUBLE_EQ(scene.shapeFrame(0).x, 0);
    scene.press({1, 0});
    EXPECT_NEAR(scene.shapeFrame(0).x, kPixelX, 1e-12);

    ShapeOverlay locked = shape("locked", {0.5, 0.5, 0.1, 0.1});
    locked.isLocked = true;
    KeyScene group(
        slideWith({shape("a", {0.1, 0.1, 0.1, 0.1}), shape("b", {0.3, 0.1, 0.1, 0.1}), locked}));
    group.selection.objectSelectionSet.selections = {
        sel(K::shapeOverlay, "b"), sel(K::shapeOverlay, "a"), sel(K::shapeOverlay, "locked")};
    group.selection.setSingle(sel(K::shapeOverlay, "b"));
    group.press({0, 10}, Qt::ShiftModifier);
    group.press({0, 10}, Qt::ShiftModifier);
    EXPECT_NEAR(group.shapeFrame(0).y, 0.1 + 20 * kPixelY, 1e-12);
    EXPECT_NEAR(group.shapeFrame(1).y, 0.1 + 20 * kPixelY, 1e-12);
    EXPECT_DOUBLE_EQ(group.shapeFrame(2).y, 0.5);
    EXPECT_EQ(group.undo.undoCount(), 1);
    EXPECT_EQ(group.selection.objectSelectionSet.count(), 3);

    // A locked object alone takes the key and stays.
    group.selection.selectAlone(sel(K::shapeOverlay, "locked"));
    EXPECT_TRUE(group.press({1, 0}));
    EXPECT_DOUBLE_EQ(group.shapeFrame(2).x, 0.5);
}
