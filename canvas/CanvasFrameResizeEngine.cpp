/*
 * Works out the frame a corner drag leads to, with frames in fractions of the canvas and the drag
 * in points. The drag first gives a candidate, either per axis or from one width when an aspect
 * ratio is held. That candidate becomes edges in points for snapping, and the outcome is clamped
 * back into fractions. A proportional resize that meets a guide is rebuilt from the start frame,
 * so that its ratio survives the snap.
 */
#include "canvas/CanvasFrameResizeEngine.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace {

// The proportional frame for a proposed width in points, from the start frame's fixed corner.
UnitRect proportionalFrame(double proposedWidth, double aspect, CanvasResizeCorner corner,
                           const UnitRect& start, QSizeF canvas, double m)
{
    const double W = canvas.width();
    const double W1 = std::max(W, 1.0);
    const double H1 = std::max(canvas.height(), 1.0);
    const double width = std::max(proposedWidth, W * m);
    // The aspect is width over height in points, not in fractions: on a 400 by 500 canvas, a width
    // of 200 at aspect 2 gives a height of 100, so w is 0.5 and h 0.2.
    const double heightPoints = width / std::max(aspect, 0.01);
    const double w = std::min(std::max(width / W1, m), 1.0);
    const double h = std::min(std::max(std::max(heightPoints, 1.0) / H1, 0.01), 1.0);
    const bool leading = movesLeftEdge(corner);
    const bool top = movesTopEdge(corner);
    const double anchorX = leading ? start.x + start.width : start.x;
    const double anchorY = top ? start.y + start.height : start.y;
    double x = leading ? anchorX - w : anchorX;
    double y = top ? anchorY - h : anchorY;
    // Staying on the canvas wins over the fixed corner: with the left edge at 0.6 and w at 0.5, x
    // moves back to 0.5.
    x = std::min(std::max(1 - w, 0.0), std::max(x, 0.0));
    y = std::min(std::max(1 - h, 0.0), std::max(y, 0.0));
    return UnitRect{x, y, w, h};
}

} // namespace

namespace CanvasFrameResizeEngine {

// Moves one edge of an axis while the other stays. With low 0.2, length 0.3 and m 0.1, moving the
// low edge by 0.4 stops at 0.4 and leaves length 0.1; moving it by -0.3 stops at 0 and gives 0.5.
// The high edge stops at 1, even if that leaves less than m.
std::pair<double, double> freeAxis(bool movesLow, double low, double length, double delta, double m)
{
    if (movesLow) {
        const double high = low + length;
        const double next = std::min(high - m, std::max(low + delta, 0.0));
        return {next, high - next};
    }
    return {low, std::min(1 - low, std::max(length + delta, m))};
}

CanvasFrameResizeResult resize(const UnitRect& frame, CanvasResizeCorner corner, QSizeF translation,
                               QSizeF canvasSize, double m, bool snapEnabled,
                               const CanvasSnapLines& lines, std::optional<double> aspectRatio)
{
    const double W = canvasSize.width();
    const double H = canvasSize.height();
    const double W1 = std::max(W, 1.0);
    const double H1 = std::max(H, 1.0);
    const double tx = translation.width();
    const double ty = translation.height();
    const bool leading = movesLeftEdge(corner);
    const bool top = movesTopEdge(corner);

    UnitRect next;
    if (!aspectRatio) {
        std::tie(next.x, next.width) = freeAxis(leading, frame.x, frame.width, tx / W1, m);
        std::tie(next.y, next.height) = freeAxis(top, frame.y, frame.height, ty / H1, m);
    } else {
        const double a = *aspectRatio;
        const double wp = std::max(frame.width * W, 1.0);
        const double hp = std::max(frame.height * H, 1.0);
        double proposed = 0;
        // The axis dragged further leads, and a tie goes to the width. For a 200 by 100 frame at
        // aspect 2 dragged by (10, 30) from the bottom right, the height leads: 130 * 2 = 260.
        if (std::abs(tx) < std::abs(ty))
            proposed = (top ? hp - ty : hp + ty) * a;
        else
            proposed = leading ? wp - tx : wp + tx;
        next = proportionalFrame(proposed, a, corner, frame, canvasSize, m);
    }

    CanvasEdges edges;
    edges.minX = next.x * W;
    edges.minY = next.y * H;
    edges.maxX = edges.minX + std::max(next.width * W, 1.0);
    edges.maxY = edges.minY + std::max(next.height * H, 1.0);

    CanvasFrameResizeResult result;
    double width = edges.maxX - edges.minX;
    double height = edges.maxY - edges.minY;
    if (snapEnabled) {
        const CanvasEdgeSnap snap = snapMovingEdges(edges, corner, W * m, H * m, canvasSize, lines);
        edges = snap.edges;
        result.guides = snap.guides;
        width = std::max(edges.maxX - edges.minX, W * m);
        height = std::max(edges.maxY - edges.minY, H * m);
        if (aspectRatio && !result.guides.isEmpty()) {
            const double a = *aspectRatio;
            double proposed = width;
            // A vertical guide fixes the width and a horizontal one the height, so the snapped
            // side sets the other. If both caught, the axis dragged further decides, as it did
            // before snapping.
            if (!snap.hasVertical())
                proposed = height * a;
            else if (snap.hasHorizontal() && std::abs(tx) < std::abs(ty))
                proposed = height * a;
            result.frame = proportionalFrame(proposed, a, corner, frame, canvasSize, m);
            return result;
        }
    }

    // Free resizes end here, and so do proportional ones that met no guide.
    double w = std::min(std::max(width / W1, m), 1.0);
    double h = std::min(std::max(height / H1, m), 1.0);
    // The origin gives way to the size: w 0.3 with a left edge at 0.8 puts x at 0.7.
    const double x = std::min(std::max(1 - w, 0.0), std::max(edges.minX / W1, 0.0));
    const double y = std::min(std::max(1 - h, 0.0), std::max(edges.minY / H1, 0.0));
    w = std::min(1 - x, std::max(w, m));
    h = std::min(1 - y, std::max(h, m));
    result.frame = UnitRect{x, y, w, h};
    return result;
}

} // namespace CanvasFrameResizeEngine
