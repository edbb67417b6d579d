#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include "canvas/CanvasSnapping.h"

// The four corner handles; each moves its two edges while the opposite corner stays.
enum class CanvasResizeCorner { topLeading, topTrailing, bottomLeading, bottomTrailing };
QString rawValue(CanvasResizeCorner corner); // the case name
QList<CanvasResizeCorner> allCanvasResizeCorners();
bool movesLeftEdge(CanvasResizeCorner corner);
bool movesTopEdge(CanvasResizeCorner corner);
// The corner of a rectangle that the handle sits on.
QPointF cornerPoint(const QRectF& rect, CanvasResizeCorner corner);

// What a snapping gesture snaps to besides the canvas lines: the project's guide settings (the
// safe zone adds lines in mode "safe") and the other objects' lines from the collector.
struct CanvasSnapLines
{
    GuideMode guideMode = GuideMode::off;
    CanvasFormat canvasFormat = CanvasFormat::square;
    SafeZonePreset safeZonePreset = SafeZonePreset::square;
    QList<double> verticalCandidates;
    QList<double> horizontalCandidates;

    QList<double> axisCandidates(SnapGuideAxis axis, QSizeF canvasSize) const;
};

// The moving edges of a corner drag, in canvas points.
struct CanvasEdges
{
    double minX = 0;
    double minY = 0;
    double maxX = 0;
    double maxY = 0;
};

struct CanvasEdgeSnap
{
    CanvasEdges edges;
    QList<SnapGuide> guides; // de-duplicated, vertical first
    bool hasVertical() const;
    bool hasHorizontal() const;
};

// Snaps the corner's moving x edge, then its moving y edge, each as one anchor, keeping at least
// the minimum size and the canvas; a guide keeps the candidate even where a clamp moved the edge.
CanvasEdgeSnap snapMovingEdges(CanvasEdges edges, CanvasResizeCorner corner, double minimumWidth,
                               double minimumHeight, QSizeF canvasSize,
                               const CanvasSnapLines& lines);
