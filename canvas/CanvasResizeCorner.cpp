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

    const bool left = movesLeftEdge(corner);
    if (const auto snap =
            CanvasSnapEngine::bestSnap({{left ? edges.minX : edges.maxX, 0}},
                                       lines.axisCandidates(SnapGuideAxis::vertical, canvasSize))) {
        const double c = snap->position;
        if (left)
            edges.minX = std::min(edges.maxX - minimumWidth, std::max(c, 0.0));
        else
            edges.maxX = std::min(std::max(c, edges.minX + minimumWidth), w);
        guides.append({SnapGuideAxis::vertical, c});
    }

    const bool top = movesTopEdge(corner);
    if (const auto snap = CanvasSnapEngine::bestSnap(
            {{top ? edges.minY : edges.maxY, 0}},
            lines.axisCandidates(SnapGuideAxis::horizontal, canvasSize))) {
        const double c = snap->position;
        if (top)
            edges.minY = std::min(edges.maxY - minimumHeight, std::max(c, 0.0));
        else
            edges.maxY = std::min(std::max(c, edges.minY + minimumHeight), h);
        guides.append({SnapGuideAxis::horizontal, c});
    }
    return {edges, CanvasSnapEngine::uniqueGuides(guides)};
}
