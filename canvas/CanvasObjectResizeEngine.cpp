/*
 * Works out the frame an object takes while one of its corners is dragged, with the guides it
 * snapped to and, for text, a new font size. The entry point picks a path by the target's kind:
 * media, icons and shapes are sized from the corner movement, while both kinds of text go through
 * one shared text resize. Frames are held as ratios of the canvas, and are turned into points for
 * snapping and aspect work, then back into ratios. Nothing is kept between calls: each result is
 * derived from the gesture's start frame and its whole translation, so successive live frames do
 * not add up rounding errors.
 */
#include "canvas/CanvasObjectResizeEngine.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "canvas/CanvasFrameResizeEngine.h"

namespace {

// A ratio of the canvas, applied to each axis separately; code that works in points multiplies it
// by the canvas width or height first.
constexpr double kMin = CanvasObjectResizeEngine::kMinimumSizeRatio;

// The pointer refers to the element inside the caller's list, so it is valid only while that list
// lives unmodified. Null means the id is not in the list, which callers answer with the unchanged
// start frame.
template <class Object> const Object* findById(const QList<Object>& objects, const QString& id)
{
    const auto found = std::find_if(objects.begin(), objects.end(),
                                    [&](const Object& object) { return object.id == id; });
    return found == objects.end() ? nullptr : &*found;
}

// Hands back the start frame with no guides and no font sizes, the answer for targets that cannot
// be resized or are no longer on the slide.
CanvasObjectResizeResult unchanged(const CanvasObjectResizeState& state)
{
    return CanvasObjectResizeResult{state.startFrame, {}, std::nullopt, std::nullopt};
}

CanvasSnapLines snapLines(const CanvasObjectResizeState& state, const Slide& slide,
                          QSizeF canvasSize, const CanvasObjectResizeContext& context,
                          CanvasSnapCandidateKind kind)
{
    CanvasSnapLines lines;
    lines.guideMode = context.guideMode;
    lines.canvasFormat = context.canvasFormat;
    lines.safeZonePreset = context.safeZonePreset;
    // With snapping off the candidate lists stay empty, and the slide is not searched.
    if (!context.isSnapEnabled)
        return lines;
    const CanvasSnapCandidateCollector collector(slide, canvasSize);
    // The resized object is left out of the candidates, since otherwise it would snap to its own
    // edges. The collector's pair has the vertical lines first; the order in the tie must match.
    std::tie(lines.verticalCandidates, lines.horizontalCandidates) =
        collector.candidateLists(QList<CanvasSnapExclusion>{{kind, state.target.id}});
    return lines;
}

CanvasEdges edgesOf(const QRectF& rect)
{
    // QRectF's right and bottom are exactly left plus width and top plus height, without the
    // one-pixel offset of the integer QRect.
    return CanvasEdges{rect.left(), rect.top(), rect.right(), rect.bottom()};
}

// The snapped rectangle: origin at the snapped minimum edges, at least 0.03 of the canvas.
QRectF snappedRect(const CanvasEdges& edges, QSizeF canvas)
{
    return QRectF(edges.minX, edges.minY, std::max(edges.maxX - edges.minX, kMin * canvas.width()),
                  std::max(edges.maxY - edges.minY, kMin * canvas.height()));
}

CanvasEdgeSnap snapEdges(const QRectF& rect, CanvasResizeCorner corner, QSizeF canvas,
                         const CanvasSnapLines& lines)
{
    // The minimum ratio becomes a separate length in points for each axis, because the edges are
    // in points too.
    return snapMovingEdges(edgesOf(rect), corner, kMin * canvas.width(), kMin * canvas.height(),
                           canvas, lines);
}

// Keeps the start frame's fixed corner and moves the result back inside the slide.
UnitRect fromFixedCorner(const UnitRect& start, double w, double h, CanvasResizeCorner corner)
{
    // Growing from a left corner moves the origin so that the right edge holds: a start x of 0.2
    // and width of 0.4 with a new width of 0.5 give x = 0.2 + 0.4 - 0.5 = 0.1.
    double x = movesLeftEdge(corner) ? start.x + start.width - w : start.x;
    double y = movesTopEdge(corner) ? start.y + start.height - h : start.y;
    // The slide's bounds win over the fixed corner. In the same example a width of 0.7 would give
    // x = -0.1; it becomes 0, and the right edge moves from 0.6 to 0.7.
    x = std::min(std::max(x, 0.0), std::max(1 - w, 0.0));
    y = std::min(std::max(y, 0.0), std::max(1 - h, 0.0));
    return UnitRect{x, y, w, h};
}

bool isHeightDriven(QSizeF translation)
{
    // The comparison is strict, so a drag of equal length on both axes counts as driven by the
    // width.
    return std::abs(translation.width()) < std::abs(translation.height());
}

// Whether the snapped width, rather than the height, drives a frame that keeps its aspect.
bool isWidthDriven(const CanvasEdgeSnap& snap, QSizeF translation)
{
    // A vertical line fixes an x edge and therefore the width, a horizontal one the height. If
    // only one of them was hit, that one decides; if both were, the longer direction of the drag
    // does.
    return snap.hasVertical() && (!snap.hasHorizontal() || !isHeightDriven(translation));
}

// The start frame's size in points, at least one each way.
QSizeF startPoints(const CanvasObjectResizeState& state, QSizeF canvas)
{
    // The floor of one point keeps the height from being zero when the aspect is divided out.
    return {std::max(state.startFrame.width * canvas.width(), 1.0),
            std::max(state.startFrame.height * canvas.height(), 1.0)};
}

// The start frame's width ÷ height in points.
double startAspect(const CanvasObjectResizeState& state, QSizeF canvas)
{
    const QSizeF start = startPoints(state, canvas);
    return start.width() / start.height();
}

// The raw width (or side) in points along the drag's dominant axis; `aspect` turns a height
// into a width.
double rawBasis(const CanvasObjectResizeState& state, QSizeF canvas, double aspect)
{
    const QSizeF start = startPoints(state, canvas);
    const double pw0 = start.width();
    const double ph0 = start.height();
    const double tw = state.translation.width();
    const double th = state.translation.height();
    // Moving a top or left edge outwards is a negative translation, hence the subtraction. For a
    // 200 by 100 start and aspect 2, dragging the bottom right corner by (10, 30) gives 2 × (100 +
    // 30) = 260, while (30, 10) gives 200 + 30 = 230.
    if (isHeightDriven(state.translation))
        return aspect * (movesTopEdge(state.corner) ? ph0 - th : ph0 + th);
    return movesLeftEdge(state.corner) ? pw0 - tw : pw0 + tw;
}

// Takes a width in points, derives the height from it through the aspect `a`, and only then limits
// each ratio to the range from the minimum to 1. The divisors are at least one point, so an empty
// canvas causes no division by zero.
UnitRect proportionalMediaFrame(double basis, double a, const CanvasObjectResizeState& state,
                                QSizeF canvas)
{
    const double W1 = std::max(canvas.width(), 1.0);
    const double H1 = std::max(canvas.height(), 1.0);
    const double pw = std::max(basis, kMin * canvas.width());
    const double ph = std::max(pw / a, kMin * canvas.height());
    const double w = std::min(std::max(pw / W1, kMin), 1.0);
    const double h = std::min(std::max(ph / H1, kMin), 1.0);
    return fromFixedCorner(state.startFrame, w, h, state.corner);
}

// The side is one length in points, so the two ratios differ unless the canvas is square: a side
// of 100 on a 1000 by 2000 canvas gives a width of 0.1 and a height of 0.05.
UnitRect squareIconFrame(double side, const CanvasObjectResizeState& state, QSizeF canvas)
{
    const double W1 = std::max(canvas.width(), 1.0);
    const double H1 = std::max(canvas.height(), 1.0);
    const double s = std::max(side, kMin * canvas.width());
    const double w = std::min(std::max(s / W1, kMin), 1.0);
    // The height's floor is 0.01 rather than the shared minimum, since a small side takes an even
    // smaller share of a tall canvas: 30 points are 0.03 of a width of 1000 but 0.015 of a height
    // of 2000.
    const double h = std::min(std::max(std::max(s, 1.0) / H1, 0.01), 1.0);
    return fromFixedCorner(state.startFrame, w, h, state.corner);
}

CanvasObjectResizeResult mediaResult(const CanvasObjectResizeState& state, const Slide& slide,
                                     QSizeF canvas, const CanvasObjectResizeContext& context)
{
    const MediaOverlay* overlay = findById(slide.mediaOverlays, state.target.id);
    if (!overlay)
        return unchanged(state);
    const UnitRect& start = state.startFrame;
    const double W = canvas.width();
    const double H = canvas.height();
    // Only images may be stretched freely, and only while no aspect lock is requested; other kinds
    // of media are always sized through one aspect.
    const bool proportional =
        overlay->kind != MediaOverlayKind::image || context.isAspectLockRequested;
    const CanvasSnapLines lines =
        snapLines(state, slide, canvas, context, CanvasSnapCandidateKind::mediaOverlay);

    if (!proportional) {
        // Each axis is resized on its own. The start values are ratios, so the translation in
        // points is divided by the canvas size before it is added.
        UnitRect next;
        std::tie(next.x, next.width) =
            CanvasFrameResizeEngine::freeAxis(movesLeftEdge(state.corner), start.x, start.width,
                                              state.translation.width() / std::max(W, 1.0), kMin);
        std::tie(next.y, next.height) =
            CanvasFrameResizeEngine::freeAxis(movesTopEdge(state.corner), start.y, start.height,
                                              state.translation.height() / std::max(H, 1.0), kMin);
        QRectF rect = canvasPointRect(next, canvas);
        CanvasObjectResizeResult result;
        if (context.isSnapEnabled) {
            const CanvasEdgeSnap snap = snapEdges(rect, state.corner, canvas, lines);
            rect = snappedRect(snap.edges, canvas);
            result.guides = snap.guides;
        }
        result.frame = CanvasObjectResizeEngine::unitNormalized(rect, canvas);
        return result;
    }

    double a = 0;
    const std::optional<Asset> asset =
        context.assetForMediaOverlay ? context.assetForMediaOverlay(*overlay) : std::nullopt;
    // The asset's own pixel ratio comes before the start frame's. An image stretched to 200 by 200
    // points whose asset is 400 by 300 is therefore sized at 4:3 as soon as the lock applies.
    // Without usable dimensions the start frame's aspect in points serves instead.
    if (asset && asset->width && asset->height && *asset->width >= 1 && *asset->height >= 1)
        a = double(*asset->width) / double(*asset->height);
    else
        a = std::max(startAspect(state, canvas), 0.01);
    const UnitRect frame = proportionalMediaFrame(rawBasis(state, canvas, a), a, state, canvas);
    if (!context.isSnapEnabled)
        return {frame, {}, std::nullopt, std::nullopt};
    const CanvasEdgeSnap snap =
        snapEdges(canvasPointRect(frame, canvas), state.corner, canvas, lines);
    if (snap.guides.isEmpty())
        return {frame, {}, std::nullopt, std::nullopt};
    // Snapping may move both edges, but just one length is taken from it and the other is derived
    // again. With aspect 2, a width snapped to 310 gives a height of 155; a height snapped to 160
    // gives a width of 320.
    const QRectF snapped = snappedRect(snap.edges, canvas);
    const double basis =
        isWidthDriven(snap, state.translation) ? snapped.width() : a * snapped.height();
    return {proportionalMediaFrame(basis, a, state, canvas), snap.guides, std::nullopt,
            std::nullopt};
}

CanvasObjectResizeResult iconResult(const CanvasObjectResizeState& state, const Slide& slide,
                                    QSizeF canvas, const CanvasObjectResizeContext& context)
{
    // An aspect of 1 makes the basis a side length: a mostly vertical drag starts from the frame's
    // height, any other from its width. The icon itself is not looked up; the slide serves only to
    // find snap candidates.
    const UnitRect frame = squareIconFrame(rawBasis(state, canvas, 1), state, canvas);
    const QRectF rect = canvasPointRect(frame, canvas);
    if (!context.isSnapEnabled)
        return {
            CanvasObjectResizeEngine::unitNormalized(rect, canvas), {}, std::nullopt, std::nullopt};
    const CanvasSnapLines lines =
        snapLines(state, slide, canvas, context, CanvasSnapCandidateKind::iconOverlay);
    const CanvasEdgeSnap snap = snapEdges(rect, state.corner, canvas, lines);
    const QRectF snapped = snappedRect(snap.edges, canvas);
    if (snap.guides.isEmpty())
        return {CanvasObjectResizeEngine::unitNormalized(snapped, canvas),
                {},
                std::nullopt,
                std::nullopt};
    // As with media, a single snapped length sets the frame, here as the side of the square.
    const double side = isWidthDriven(snap, state.translation) ? snapped.width() : snapped.height();
    return {squareIconFrame(side, state, canvas), snap.guides, std::nullopt, std::nullopt};
}

CanvasObjectResizeResult shapeResult(const CanvasObjectResizeState& state, const Slide& slide,
                                     QSizeF canvas, const CanvasObjectResizeContext& context)
{
    const ShapeOverlay* shape = findById(slide.shapeOverlays, state.target.id);
    if (!shape)
        return unchanged(state);
    const UnitRect& start = state.startFrame;
    std::optional<double> aspect;
    const bool keepsAspect = shape->kind == ShapeOverlayKind::circle ||
                             shape->kind == ShapeOverlayKind::star ||
                             shape->kind == ShapeOverlayKind::heart;
    // Circles, stars and hearts keep the proportions they had when the gesture began, even if
    // those were not 1:1. For other shapes the aspect stays empty unless a lock is requested,
    // which lets both axes move freely.
    if (keepsAspect || context.isAspectLockRequested)
        aspect = startAspect(state, canvas);
    const CanvasSnapLines lines =
        snapLines(state, slide, canvas, context, CanvasSnapCandidateKind::shapeOverlay);
    const CanvasFrameResizeResult resized = CanvasFrameResizeEngine::resize(
        start, state.corner, state.translation, canvas, kMin, context.isSnapEnabled, lines, aspect);
    return {resized.frame, resized.guides, std::nullopt, std::nullopt};
}

// Shared by plain and rich text. The rotation is read from the gesture's target, not from the
// block, and widths have their own minimum ratio for text.
TextResizeResult resizeText(const CanvasObjectResizeState& state, const TextBlock& block,
                            const CanvasSnapLines& lines, QSizeF canvas,
                            const CanvasObjectResizeContext& context,
                            const CanvasTextHeightMeasure& measure)
{
    return CanvasTextResizeEngine::resize(state.startFrame, block, state.corner, state.translation,
                                          canvas, state.target.rotationDegrees,
                                          CanvasObjectResizeEngine::kMinimumTextWidthRatio,
                                          context.isSnapEnabled, lines, measure);
}

// Without a measuring function the frame's own height stands in.
CanvasTextHeightMeasure textMeasure(const CanvasObjectResizeContext& context, QSizeF canvas)
{
    if (context.measuredTextHeight)
        return context.measuredTextHeight;
    return [canvas](const TextBlock& block, double) {
        return std::max(block.frame.height * canvas.height(), 1.0);
    };
}

CanvasObjectResizeResult textResult(const CanvasObjectResizeState& state, const Slide& slide,
                                    QSizeF canvas, const CanvasObjectResizeContext& context)
{
    const TextBlock* block = findById(slide.textBlocks, state.target.id);
    if (!block)
        return unchanged(state);
    const CanvasSnapLines lines =
        snapLines(state, slide, canvas, context, CanvasSnapCandidateKind::textBlock);
    const TextResizeResult resized =
        resizeText(state, *block, lines, canvas, context, textMeasure(context, canvas));
    // The font size goes in the third place for plain text and in the fourth for rich text, so the
    // caller can tell which kind of block to update.
    return {resized.frame, resized.guides, resized.fontSize, std::nullopt};
}

CanvasObjectResizeResult richTextResult(const CanvasObjectResizeState& state, const Slide& slide,
                                        QSizeF canvas, const CanvasObjectResizeContext& context)
{
    const RichTextBlock* rich = findById(slide.richTextBlocks, state.target.id);
    if (!rich)
        return unchanged(state);
    // The text resize accepts only a TextBlock, so the rich block's frame, base style and other
    // shared fields are copied into a temporary one. It exists for this call alone; the slide is
    // not changed.
    TextBlock twin;
    twin.id = rich->id;
    twin.text = rich->text;
    twin.frame = rich->frame;
    twin.style = rich->baseStyle;
    twin.widthMode = rich->widthMode;
    twin.rotationDegrees = rich->rotationDegrees;
    twin.opacity = rich->opacity;
    twin.effect = rich->effect;
    twin.zIndex = rich->zIndex;
    twin.isVisible = rich->isVisible;
    twin.isLocked = rich->isLocked;
    twin.groupId = rich->groupId;

    CanvasTextHeightMeasure measure;
    if (context.measuredRichTextHeight) {
        const RichTextBlock original = *rich;
        const auto richMeasure = context.measuredRichTextHeight;
        // The resize tries out styles and frames on the plain twin. Each trial is carried over to
        // a new copy of the rich block, so the height is measured on the rich text and no trial
        // affects the next.
        measure = [original, richMeasure](const TextBlock& candidate, double width) {
            RichTextBlock copy = original;
            copy.baseStyle = candidate.style;
            copy.frame = candidate.frame;
            return richMeasure(copy, width);
        };
    } else {
        // A fresh context is passed instead of the caller's, so that the caller's plain-text
        // measure is not used for rich text.
        measure = textMeasure(CanvasObjectResizeContext{}, canvas);
    }
    const CanvasSnapLines lines =
        snapLines(state, slide, canvas, context, CanvasSnapCandidateKind::richTextBlock);
    const TextResizeResult resized = resizeText(state, twin, lines, canvas, context, measure);
    return {resized.frame, resized.guides, std::nullopt, resized.fontSize};
}

} // namespace

namespace CanvasObjectResizeEngine {

// Size is limited before position, so a rectangle that sticks out is moved back rather than cut: x
// 900 and width 200 on a canvas 1000 wide give a width of 0.2 and an x of 0.8.
UnitRect unitNormalized(const QRectF& rect, QSizeF canvas)
{
    const double W1 = std::max(canvas.width(), 1.0);
    const double H1 = std::max(canvas.height(), 1.0);
    double w = std::min(std::max(rect.width() / W1, kMin), 1.0);
    double h = std::min(std::max(rect.height() / H1, kMin), 1.0);
    const double x = std::min(std::max(rect.x() / W1, 0.0), std::max(1 - w, 0.0));
    const double y = std::min(std::max(rect.y() / H1, 0.0), std::max(1 - h, 0.0));
    // The position already leaves room for the size, so the upper limit here matters only for
    // rounding: it keeps x + w and y + h from passing 1 by a tiny fraction.
    w = std::min(std::max(w, kMin), 1 - x);
    h = std::min(std::max(h, kMin), 1 - y);
    return UnitRect{x, y, w, h};
}

CanvasObjectResizeResult resizeResult(const CanvasObjectResizeState& state, const Slide& slide,
                                      QSizeF canvasSize, const CanvasObjectResizeContext& context)
{
    switch (state.target.kind) {
    // A collage cell has no corner resize here and keeps its start frame.
    case CanvasHitTargetKind::collageCell:
        return unchanged(state);
    case CanvasHitTargetKind::shapeOverlay:
        return shapeResult(state, slide, canvasSize, context);
    case CanvasHitTargetKind::iconOverlay:
        return iconResult(state, slide, canvasSize, context);
    case CanvasHitTargetKind::mediaOverlay:
        return mediaResult(state, slide, canvasSize, context);
    case CanvasHitTargetKind::textBlock:
        return textResult(state, slide, canvasSize, context);
    case CanvasHitTargetKind::richTextBlock:
        return richTextResult(state, slide, canvasSize, context);
    }
    // Reached only by a value outside the listed kinds. As the switch has no default label,
    // compilers can warn when a new kind is added without a case.
    return unchanged(state);
}

} // namespace CanvasObjectResizeEngine
