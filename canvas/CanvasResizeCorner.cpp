/*
 * Maps each corner to the two rectangle edges it moves and pulls those edges onto nearby snap
 * lines. The two edge predicates decide which side a corner owns: cornerPoint places the handle by
 * them, and snapMovingEdges uses them to pick the edge that moves. CanvasSnapLines supplies the
 * candidate lines, the snap engine chooses the nearest one, and the result carries both the new
 * edges and the guides to show.
 */
#include "canvas/CanvasResizeCorner.h"

#include <algorithm>

QString rawValue(CanvasResizeCorner corner)
{
    switch (corner) {
    case CanvasResizeCorner::topLeading:
        return QStringLiteral("topLeading");
    case CanvasResizeCorner::topTrailing:
        return QStringLiteral("topTrailing");
    case CanvasResizeCorner::bottomLeading:
        return QStringLiteral("bottomLeading");
    case CanvasResizeCorner::bottomTrailing:
        return QStringLiteral("bottomTrailing");
    }
    return QString();
}

QList<CanvasResizeCorner> allCanvasResizeCorners()
{
    return {CanvasResizeCorner::topLeading, CanvasResizeCorner::topTrailing,
            CanvasResizeCorner::bottomLeading, CanvasResizeCorner::bottomTrailing};
}

bool movesLeftEdge(CanvasResizeCorner corner)
{
    return corner == CanvasResizeCorner::topLeading || corner == CanvasResizeCorner::bottomLeading;
}

bool movesTopEdge(CanvasResizeCorner corner)
{
    return corner == CanvasResizeCorner::topLeading || corner == CanvasResizeCorner::topTrailing;
}

QPointF cornerPoint(const QRectF& rect, CanvasResizeCorner corner)
{
    return QPointF(movesLeftEdge(corner) ? rect.left() : rect.right(),
                   movesTopEdge(corner) ? rect.top() : rect.bottom());
}

QList<double> CanvasSnapLines::axisCandidates(SnapGuideAxis axis, QSizeF canvasSize) const
{
    return CanvasSnapEngine::axisCandidates(
        axis, canvasSize, guideMode, canvasFormat, safeZonePreset,
        axis == SnapGuideAxis::vertical ? verticalCandidates : horizontalCandidates);
}

bool CanvasEdgeSnap::hasVertical() const
{
    // Asks the guides, not the edges, so an axis counts as snapped even when a clamp kept the edge
    // off its line.
    return std::any_of(guides.begin(), guides.end(),
                       [](const SnapGuide& g) { return g.axis == SnapGuideAxis::vertical; });
}

bool CanvasEdgeSnap::hasHorizontal() const
{
    return std::any_of(guides.begin(), guides.end(),
                       [](const SnapGuide& g) { return g.axis == SnapGuideAxis::horizontal; });
}

CanvasEdgeSnap snapMovingEdges(CanvasEdges edges, CanvasResizeCorner corner, double minimumWidth,
                               double minimumHeight, QSizeF canvasSize,
                               const CanvasSnapLines& lines)
{
    const double w = canvasSize.width();
    const double h = canvasSize.height();
    QList<SnapGuide> guides;
    // The moving edge of one axis goes to its best line, keeping the minimum length and the
    // slide.
    const auto snapAxis = [&](SnapGuideAxis axis, bool movesLow, double& low, double& high,
                              double minimum, double limit) {
        // The edge is its own anchor, hence offset 0. With no line in reach it stays as passed in,
        // and neither clamp below is applied.
        const auto snap = CanvasSnapEngine::bestSnap({{movesLow ? low : high, 0}},
                                                     lines.axisCandidates(axis, canvasSize));
        if (!snap)
            return;
        const double c = snap->position;
        // With low 170, high 200, minimum 30 and a line at 175, low becomes min(170, 175) = 170,
        // while the guide still reports 175. The outer clamp has the last word: the minimum length
        // for a low edge, the slide's limit for a high one.
        if (movesLow)
            low = std::min(high - minimum, std::max(c, 0.0));
        else
            high = std::min(std::max(c, low + minimum), limit);
        guides.append({axis, c});
    };
    snapAxis(SnapGuideAxis::vertical, movesLeftEdge(corner), edges.minX, edges.maxX, minimumWidth,
             w);
    snapAxis(SnapGuideAxis::horizontal, movesTopEdge(corner), edges.minY, edges.maxY, minimumHeight,
             h);
    return {edges, CanvasSnapEngine::uniqueGuides(guides)};
}
