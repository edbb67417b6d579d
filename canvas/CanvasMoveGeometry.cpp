/*
 * Computes where dragged objects land, as frames in fractions of the canvas, from a start frame
 * and a travel in canvas points. liveMoveResult is the entry for both cases: group items go to the
 * group engine, and a single object goes through moveResult, which picks the heights for its kind,
 * to frameMoveResult. There the frame is clamped, snapped and clamped again. Nothing is written to
 * the slide; the results are live edits and guides.
 */
#include "canvas/CanvasMoveGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

double clamped(double value, double lower, double upper)
{
    // An object larger than the canvas swaps the bounds, so it keeps covering the canvas.
    if (lower > upper)
        std::swap(lower, upper);
    // An unrotated width of 1.5 gives the bounds 0 and -0.5; once swapped, x may run from -0.5 to
    // 0, and neither side of the canvas is uncovered.
    return std::min(std::max(value, lower), upper);
}

template <typename T> const T* first(const QList<T>& list, const QString& id)
{
    const auto found =
        std::find_if(list.cbegin(), list.cend(), [&](const T& item) { return item.id == id; });
    return found == list.cend() ? nullptr : &*found;
}

CanvasSnapLines snapLines(const CanvasMoveContext& context,
                          std::pair<QList<double>, QList<double>> candidates)
{
    return CanvasSnapLines{context.guideMode, context.canvasFormat, context.safeZonePreset,
                           std::move(candidates.first), std::move(candidates.second)};
}

} // namespace

namespace CanvasMoveGeometry {

// A kind without a candidate kind cannot be moved either: moveResult gives up on an empty answer.
std::optional<CanvasSnapCandidateKind> snapCandidateKind(CanvasHitTargetKind kind)
{
    switch (kind) {
    case CanvasHitTargetKind::collageCell:
        return std::nullopt;
    case CanvasHitTargetKind::shapeOverlay:
        return CanvasSnapCandidateKind::shapeOverlay;
    case CanvasHitTargetKind::iconOverlay:
        return CanvasSnapCandidateKind::iconOverlay;
    case CanvasHitTargetKind::mediaOverlay:
        return CanvasSnapCandidateKind::mediaOverlay;
    case CanvasHitTargetKind::textBlock:
        return CanvasSnapCandidateKind::textBlock;
    case CanvasHitTargetKind::richTextBlock:
        return CanvasSnapCandidateKind::richTextBlock;
    }
    return std::nullopt;
}

// Moves one frame and keeps its width and height. The two height ratios stand in for the frame's
// height, one in the snapped box and one in the bounds, because text may be taller or shorter than
// its frame; each falls back to the frame's height when absent.
CanvasFrameMoveResult
frameMoveResult(const UnitRect& frame, QSizeF translation, const Slide& slide, QSizeF canvasSize,
                const std::optional<CanvasSnapExclusion>& excluding, double rotationDegrees,
                std::optional<double> snapVisualHeightRatio, const CanvasMoveContext& context,
                std::optional<double> clampHeightRatio)
{
    // At least one point each way, so an empty canvas never causes a division by zero.
    const double sW = std::max(canvasSize.width(), 1.0);
    const double sH = std::max(canvasSize.height(), 1.0);
    const double theta = rotationDegrees * M_PI / 180;
    // Absolute values give the size of the rotated bounding box for an angle in any quadrant.
    const double s = std::abs(std::sin(theta));
    const double c = std::abs(std::cos(theta));

    const double x0 = frame.x + translation.width() / sW;
    const double y0 = frame.y + translation.height() / sH;
    const double heightRatio = clampHeightRatio.value_or(frame.height);
    const double pw = std::max(frame.width * sW, 1.0);
    const double ph = std::max(heightRatio * sH, 1.0);
    // Half the difference between the rotated box and the plain one, as a canvas fraction. On a
    // 1000 by 500 canvas, a 200 by 100 object turned by 90 degrees gets mx = (100 - 200) / 2000 =
    // -0.05 and my = (200 - 100) / 1000 = 0.1, so x may go down to -0.05 while y stops at 0.1,
    // where the visible box touches the edge.
    const double mx = (pw * c + ph * s - pw) / (2 * sW);
    const double my = (pw * s + ph * c - ph) / (2 * sH);
    const auto clampX = [&](double x) { return clamped(x, mx, (1 - frame.width) - mx); };
    const auto clampY = [&](double y) { return clamped(y, my, (1 - heightRatio) - my); };
    // Clamped before snapping, so the snap is sought from a place the object can really take.
    const double cx = clampX(x0);
    const double cy = clampY(y0);
    if (!context.isSnapEnabled)
        return {UnitRect{cx, cy, frame.width, frame.height}, {}};

    const double vh = std::max(snapVisualHeightRatio.value_or(frame.height) * sH, 1.0);
    const double bw = pw * c + vh * s;
    const double bh = pw * s + vh * c;
    // The centre lies half the visual height below the frame's top, so a text height other than
    // the frame's extends the box from the top down.
    const QPointF centre(cx * sW + pw / 2, cy * sH + vh / 2);
    const QRectF box(centre.x() - bw / 2, centre.y() - bh / 2, bw, bh);

    // Without the exclusion the object could snap to its own lines.
    QList<CanvasSnapExclusion> exclusions;
    if (excluding)
        exclusions.append(*excluding);
    const CanvasSnapLines lines = snapLines(
        context, CanvasSnapCandidateCollector(slide, canvasSize).candidateLists(exclusions));
    QList<SnapGuide> guides;
    double minX = box.left();
    double minY = box.top();
    if (const auto snap =
            CanvasSnapEngine::bestSnap(CanvasSnapEngine::rectAnchors(SnapGuideAxis::vertical, box),
                                       lines.axisCandidates(SnapGuideAxis::vertical, canvasSize))) {
        guides.append({SnapGuideAxis::vertical, snap->position});
        // The matched anchor lands on the line: a line at 500 and an anchor offset of 100 put the
        // box's left edge at 400. Without a snap, minX stays at the box's edge and the shift below
        // is zero.
        minX = snap->position - snap->offset;
    }
    if (const auto snap = CanvasSnapEngine::bestSnap(
            CanvasSnapEngine::rectAnchors(SnapGuideAxis::horizontal, box),
            lines.axisCandidates(SnapGuideAxis::horizontal, canvasSize))) {
        guides.append({SnapGuideAxis::horizontal, snap->position});
        minY = snap->position - snap->offset;
    }
    // The frame takes over the distance the rotated box was shifted. It is clamped again because a
    // snap may carry it past the bounds, and the bounds win.
    const double x = clampX(cx + (minX - box.left()) / sW);
    const double y = clampY(cy + (minY - box.top()) / sH);
    return {UnitRect{x, y, frame.width, frame.height}, CanvasSnapEngine::uniqueGuides(guides)};
}

// Moves the single dragged object. The result is empty for a locked target, for a cell, and for
// text whose block is not on the slide or that has no measurer.
std::optional<CanvasObjectMoveResult> moveResult(const CanvasObjectDragState& state,
                                                 const Slide& slide, QSizeF canvasSize,
                                                 const CanvasMoveContext& context)
{
    const CanvasHitTarget& target = state.dragStart.target;
    if (target.isLocked)
        return std::nullopt;
    const std::optional<CanvasSnapCandidateKind> kind = snapCandidateKind(target.kind);
    if (!kind)
        return std::nullopt;
    const CanvasSnapExclusion exclusion{*kind, target.id};
    const double sH = std::max(canvasSize.height(), 1.0);
    switch (target.kind) {
    case CanvasHitTargetKind::collageCell:
        return std::nullopt;
    case CanvasHitTargetKind::shapeOverlay:
    case CanvasHitTargetKind::iconOverlay:
    case CanvasHitTargetKind::mediaOverlay:
        return frameMoveResult(state.startFrame, state.translation, slide, canvasSize, exclusion,
                               target.rotationDegrees, std::nullopt, context);
    case CanvasHitTargetKind::richTextBlock: {
        const RichTextBlock* block = first(slide.richTextBlocks, target.id);
        if (!block || !context.measurer)
            return std::nullopt;
        // The measured height as a fraction of the canvas, passed here only for the snapped box;
        // plain text below passes it for the bounds too.
        const double ratio = context.measurer->textHeight(*block, slide, canvasSize) / sH;
        return frameMoveResult(state.startFrame, state.translation, slide, canvasSize, exclusion,
                               target.rotationDegrees, ratio, context);
    }
    case CanvasHitTargetKind::textBlock: {
        const TextBlock* block = first(slide.textBlocks, target.id);
        if (!block || !context.measurer)
            return std::nullopt;
        // A text 60 points high on a canvas of 600 gives 0.1, which replaces the frame's height in
        // both the box and the bounds.
        const double ratio = context.measurer->textHeight(*block, slide, canvasSize) / sH;
        return frameMoveResult(state.startFrame, state.translation, slide, canvasSize, exclusion,
                               target.rotationDegrees, ratio, context, ratio);
    }
    }
    return std::nullopt;
}

CanvasGroupMoveResult groupMoveResult(const CanvasObjectDragState& state, const Slide& slide,
                                      QSizeF canvasSize, const CanvasMoveContext& context)
{
    // The group's items travel together, so none of them may offer snap lines to the others.
    QList<CanvasSelection> excluding;
    excluding.reserve(state.groupMoveItems.size());
    for (const CanvasGroupMoveItem& item : state.groupMoveItems)
        excluding.append(item.selection);
    // The lines stay empty with snapping off, which saves collecting candidates from the slide.
    CanvasSnapLines lines;
    if (context.isSnapEnabled)
        lines = snapLines(
            context, CanvasSnapCandidateCollector(slide, canvasSize).candidateLists(excluding));
    return CanvasGroupMoveEngine::move(state.groupMoveItems, state.translation, canvasSize,
                                       context.isSnapEnabled, lines);
}

std::optional<CanvasGroupMoveResult> liveMoveResult(const CanvasObjectDragState& state,
                                                    const Slide& slide, QSizeF canvasSize,
                                                    const CanvasMoveContext& context)
{
    if (!state.groupMoveItems.isEmpty())
        return groupMoveResult(state, slide, canvasSize, context);
    const std::optional<CanvasObjectMoveResult> single =
        moveResult(state, slide, canvasSize, context);
    if (!single)
        return std::nullopt;
    // A single move is wrapped as a group result with one edit, so callers handle one form. The
    // edit's live font sizes stay unset, since a move changes only the frame.
    return CanvasGroupMoveResult{{CanvasLiveEdit{state.dragStart.selection, single->frame}},
                                 single->guides};
}

} // namespace CanvasMoveGeometry
