/*
 * Exercises a selection overlay that serves one kind of canvas object: which targets it lists, how
 * it words them for accessibility, which one it finds under a point, and how it resizes and moves
 * them. overlayOf() builds an overlay and hands it a slide, a canvas size and a selection, after
 * which a test queries it or sends it drags. In the move test the overlay reaches the interaction
 * claim, the selection and the document through CanvasOverlayBindings, whose lambdas work on local
 * variables that the assertions then read. Those locals are captured by reference, so they have to
 * outlive the overlay.
 */
#include "canvas/CanvasObjectSelectionOverlay.h"

#include <gtest/gtest.h>

#include "CanvasTestFixtures.h"
#include "model/DocumentUndoCoordinator.h"
#include "model/UndoManager.h"

using namespace CanvasTestFixtures;
using M = CanvasOverlayMember;

namespace {

// The default canvas of 1000 × 1000 turns unit coordinates into points by a factor of 1000, so an
// x of 0.15 is 150 points.
CanvasObjectSelectionOverlay overlayOf(M member, const Slide& slide,
                                       std::optional<QString> selected = std::nullopt,
                                       QSizeF size = {1000, 1000},
                                       CanvasOverlayBindings bindings = {})
{
    CanvasObjectSelectionOverlay overlay(member, std::move(bindings));
    CanvasOverlayInputs inputs;
    inputs.slide = slide;
    inputs.size = size;
    inputs.selectedId = std::move(selected);
    // With snapping on, an edge close to a guide line would jump to it and the expected figures
    // would no longer follow from the drag alone.
    inputs.snappingPreference = false;
    overlay.setInputs(inputs);
    return overlay;
}

// Keeps the order of targets(), so comparing the result with a list checks the order as well as
// the ids.
QStringList idsOf(const QList<CanvasOverlayTarget>& targets)
{
    QStringList ids;
    for (const CanvasOverlayTarget& target : targets)
        ids.append(target.id);
    return ids;
}

TextBlock text(const QString& id, const QString& content, UnitRect frame = {0.1, 0.1, 0.5, 0.2})
{
    TextBlock block;
    block.id = id;
    block.text = content;
    block.frame = frame;
    return block;
}

} // namespace

TEST(CanvasObjectSelectionOverlay, TargetsKeepLockedDropHiddenAndNameTheirObjects)
{
    ShapeOverlay hidden = shape("hidden", {0.1, 0.1, 0.2, 0.2});
    hidden.isVisible = false;
    ShapeOverlay locked = shape("locked", {0.1, 0.1, 0.2, 0.2});
    locked.isLocked = true;
    locked.kind = ShapeOverlayKind::roundedRectangle;
    Slide slide = slideWith({hidden, locked, shape("open", {0.5, 0.5, 0.2, 0.2})});
    // Only an empty string keeps a block from being a target. The blank one holds white space, so
    // it is still listed, but its label gets no excerpt.
    slide.textBlocks = {text("blank", QStringLiteral(" \n ")),
                        text("long", QStringLiteral("  first line\nsecond line that goes on and "
                                                    "on well past the limit  ")),
                        text("empty", QString())};
    slide.mediaOverlays = {media("named", {0.2, 0.2, 0.2, 0.2}),
                           media("gif", {0.2, 0.2, 0.2, 0.2}, MediaOverlayKind::gif)};
    slide.normalizeCanvasObjectOrder();

    const CanvasObjectSelectionOverlay shapes =
        overlayOf(M::shape, slide, QStringLiteral("locked"));
    const QList<CanvasOverlayTarget> shapeTargets = shapes.targets();
    EXPECT_EQ(idsOf(shapeTargets).size(), 2);
    EXPECT_FALSE(idsOf(shapeTargets).contains("hidden"));
    // Found by id so that the order of the targets does not matter here. The reference points into
    // the named list shapeTargets, which must stay alive while lockedTarget is used.
    const CanvasOverlayTarget& lockedTarget =
        shapeTargets.at(idsOf(shapeTargets).indexOf("locked"));
    EXPECT_EQ(shapes.accessibilityLabel(lockedTarget), "Rounded Rectangle shape");
    EXPECT_EQ(shapes.accessibilityValue(lockedTarget), "Selected");
    EXPECT_EQ(shapes.accessibilityHint(lockedTarget), "Locked shape");
    EXPECT_TRUE(shapes.selectedResizeHandles().isEmpty()); // locked: no handles

    const CanvasObjectSelectionOverlay texts = overlayOf(M::text, slide, QStringLiteral("blank"));
    const QList<CanvasOverlayTarget> textTargets = texts.targets();
    EXPECT_EQ(idsOf(textTargets), (QStringList{"blank", "long"})); // empty text is no target
    EXPECT_EQ(texts.accessibilityLabel(textTargets.at(0)), "Text block");
    // The excerpt is trimmed, its line break becomes a space, and it is then cut to 48 characters.
    // The cut falls right after "well ", which is why the label ends in a space.
    EXPECT_EQ(texts.accessibilityLabel(textTargets.at(1)),
              "Text block first line second line that goes on and on well ");
    EXPECT_EQ(texts.accessibilityValue(textTargets.at(1)), "Not selected");
    EXPECT_EQ(texts.accessibilityHint(textTargets.at(1)), "Drag to move the text block");

    CanvasOverlayBindings withAssets;
    withAssets.assetForOverlay = [](const MediaOverlay& overlay) -> std::optional<Asset> {
        // Without an asset the label falls back to the overlay's kind, giving "Media overlay gif";
        // with one it uses the asset's file name.
        if (overlay.id != QStringLiteral("named"))
            return std::nullopt;
        return Asset::make(overlay.assetId, {}, MediaType::image, QStringLiteral("beach.jpg"));
    };
    const CanvasObjectSelectionOverlay medias =
        overlayOf(M::mediaOverlay, slide, std::nullopt, {1000, 1000}, withAssets);
    const QList<CanvasOverlayTarget> mediaTargets = medias.targets();
    // The slide lists "named" first, yet "gif" comes first here: the order of the targets is not
    // simply that of the slide's list.
    EXPECT_EQ(idsOf(mediaTargets), (QStringList{"gif", "named"}));
    EXPECT_EQ(medias.accessibilityLabel(mediaTargets.at(0)), "Media overlay gif");
    EXPECT_EQ(medias.accessibilityLabel(mediaTargets.at(1)), "Media overlay beach.jpg");
    EXPECT_FALSE(medias.acceptsInput(mediaTargets.at(0))); // only the selected media takes input
}

TEST(CanvasObjectSelectionOverlay, ShapesPreferTheSelectedTextTakesTheFrontMost)
{
    ShapeOverlay high = shape("high", {0.2, 0.2, 0.4, 0.4});
    high.zIndex = 2;
    Slide slide = slideWith({shape("low", {0.1, 0.1, 0.4, 0.4}), high});
    slide.textBlocks = {text("t1", "One", {0.1, 0.1, 0.4, 0.3}),
                        text("t2", "Two", {0.1, 0.1, 0.4, 0.3})};
    slide.normalizeCanvasObjectOrder();
    // Inside both shapes: "low" covers 100 to 500 on both axes and "high" 200 to 600.
    const QPointF overlap(300, 300);
    EXPECT_EQ(overlayOf(M::shape, slide).targetAt(overlap)->id, "high");
    // Selecting "low" makes it win although "high" has the larger zIndex, so a selected shape
    // stays reachable beneath another.
    EXPECT_EQ(overlayOf(M::shape, slide, QStringLiteral("low")).targetAt(overlap)->id, "low");
    const CanvasObjectSelectionOverlay texts = overlayOf(M::text, slide, QStringLiteral("t1"));
    // Both texts share one frame and t1 is selected, yet the hit goes to the last target: unlike
    // shapes, texts give the selection no preference.
    const QRectF box = texts.targets().at(0).rect;
    EXPECT_EQ(texts.targetAt(box.center())->id, texts.targets().constLast().id);
    EXPECT_FALSE(texts.targetAt({990, 990}));
}

TEST(CanvasObjectSelectionOverlay, MediaResizeKeepsMinimumsAndTheAssetsAspect)
{
    const QSizeF canvas(1000, 1250);
    Slide slide = slideWith({});
    slide.mediaOverlays = {media("m", {0.2, 0.2, 0.3, 0.3})};
    slide.normalizeCanvasObjectOrder();
    CanvasOverlayBindings bindings;
    bindings.assetForOverlay = [](const MediaOverlay&) {
        return Asset::make("a", {}, MediaType::image, {}, 1600, 900);
    };
    const CanvasObjectSelectionOverlay overlay =
        overlayOf(M::mediaOverlay, slide, QStringLiteral("m"), canvas, bindings);
    CanvasHitTarget target;
    target.id = QStringLiteral("m");
    target.kind = CanvasHitTargetKind::mediaOverlay;
    target.slideId = slide.id;
    // The drag is far larger than the 300 × 375 point frame, so only the minimum size decides the
    // result.
    const CanvasObjectResizeState shrink{target,
                                         slide.mediaOverlays.at(0).frame,
                                         CanvasResizeCorner::bottomTrailing,
                                         {-5000, -5000}};
    const UnitRect smallest = overlay.resizeResult(shrink, Qt::AltModifier).frame;
    // The minimum is 0.03 of the canvas on each axis: 0.03 × 1000 = 30 points wide and 0.03 × 1250
    // = 37.5 points high.
    EXPECT_GE(smallest.width * canvas.width(), 30 - 1e-9);
    EXPECT_GE(smallest.height * canvas.height(), 37.5 - 1e-9);

    // A stretched 1:1 frame goes back to the asset's 16:9 on its first proportional resize.
    CanvasObjectResizeState grow = shrink;
    // Differs from the frame stored in the slide, which shows that a resize starts from the
    // state's startFrame.
    grow.startFrame = {0.2, 0.2, 0.3, 0.24}; // 300 × 300 points
    grow.translation = {50, 0};
    const UnitRect kept = overlay.resizeResult(grow, Qt::ShiftModifier | Qt::AltModifier).frame;
    EXPECT_NEAR(kept.width * canvas.width() / (kept.height * canvas.height()), 16.0 / 9.0, 1e-6);
    // Without Shift an image resizes freely.
    const UnitRect free = overlay.resizeResult(grow, Qt::AltModifier).frame;
    // The drag has no vertical part, so a free resize leaves the height at its starting 0.24.
    EXPECT_NEAR(free.height, 0.24, 1e-9);
}

TEST(CanvasObjectSelectionOverlay, MoveRoadCommitsOnceAndYieldsToAnotherKind)
{
    ShapeOverlay locked = shape("locked", {0.6, 0.6, 0.2, 0.2});
    locked.isLocked = true;
    Slide slide = slideWith({shape("s", {0.1, 0.1, 0.2, 0.2}), locked});
    ProjectEnvelope document;
    document.state.project.slides = {slide};
    DocumentUndoCoordinator coordinator;
    UndoManager undo;
    std::optional<CanvasInteractionKind> active;
    std::optional<CanvasSelection> selected;
    QList<std::optional<CanvasLiveEdit>> live;
    CanvasOverlayBindings bindings;
    // Plays the canvas's arbiter: a drag can only start while no other kind holds the claim. An
    // empty result is the refusal that the overlay has to respect.
    bindings.beginInteractionAt = [&](QPointF,
                                      const QString& id) -> std::optional<CanvasObjectDragStart> {
        if (active && *active != CanvasInteractionKind::shape)
            return std::nullopt;
        CanvasHitTarget target;
        target.id = id;
        target.slideId = slide.id;
        return CanvasObjectDragStart{target, target.selection(), CanvasInteractionKind::shape};
    };
    bindings.setCanvasSelection = [&](const CanvasSelection& s) { selected = s; };
    bindings.onLiveEditChanged = [&](const std::optional<CanvasLiveEdit>& e,
                                     const QList<SnapGuide>&) { live.append(e); };
    bindings.activeInteraction = [&] { return active; };
    bindings.setActiveInteraction = [&](std::optional<CanvasInteractionKind> k) { active = k; };
    // A new editor is made on each call, but they share the document, the coordinator and the undo
    // manager, so edits and undo steps add up across calls.
    bindings.editor = [&]() -> std::optional<ProjectDocumentEditor> {
        return ProjectDocumentEditor(
            {[&] { return document; }, [&](ProjectEnvelope e) { document = std::move(e); }},
            coordinator, &undo);
    };
    CanvasObjectSelectionOverlay overlay =
        overlayOf(M::shape, slide, std::nullopt, {1000, 1000}, bindings);
    // The shape added first is at index 1, after "locked". The assertion below guards that order,
    // since the drags rely on it.
    const CanvasOverlayTarget target = overlay.targets().at(1);
    ASSERT_EQ(target.id, "s");
    overlay.dragChanged({{150, 150}, {200, 150}}, target, Qt::NoModifier);
    EXPECT_EQ(active, CanvasInteractionKind::shape);
    EXPECT_TRUE(overlay.isMoving());
    // The preview moves before anything is committed: the left edge at 100 plus a drag of 200 -
    // 150 = 50 gives 150.
    EXPECT_DOUBLE_EQ(overlay.displayRect(target).left(), 150);
    overlay.dragEnded({{150, 150}, {200, 150}}, target, Qt::NoModifier);
    undo.endEvent();
    EXPECT_DOUBLE_EQ(document.state.project.slides.at(0).shapeOverlays.at(0).frame.x, 0.15);
    EXPECT_EQ(undo.undoMenuItemTitle(), "Undo Edit Shape");
    EXPECT_FALSE(active);
    // The last live edit sent is an empty one, which tells the listener that the preview is over.
    EXPECT_FALSE(live.constLast());

    // Another kind owns the canvas: nothing moves and its claim stays.
    active = CanvasInteractionKind::text;
    overlay.dragChanged({{150, 150}, {300, 150}}, target, Qt::NoModifier);
    // The end of a refused drag must not release the claim either, as it belongs to the text
    // interaction.
    overlay.dragEnded({{150, 150}, {300, 150}}, target, Qt::NoModifier);
    EXPECT_EQ(active, CanvasInteractionKind::text);
    EXPECT_EQ(undo.undoCount(), 1);

    // A locked shape is selected and does not move.
    active.reset();
    // The claim was reset first; otherwise the binding would refuse this drag and the lock itself
    // would not be tested.
    const CanvasOverlayTarget lockedTarget = overlay.targets().at(0);
    overlay.dragChanged({{700, 700}, {750, 700}}, lockedTarget, Qt::NoModifier);
    EXPECT_EQ(selected->objectId, "locked");
    EXPECT_FALSE(overlay.isMoving());
    overlay.dragEnded({{700, 700}, {750, 700}}, lockedTarget, Qt::NoModifier);
    EXPECT_EQ(undo.undoCount(), 1);
}
