#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QSizeF>

#include "canvas/CanvasSnapping.h"

class QPainter;

// The canvas's frame, the project's guides and the live snap lines, drawn over the slide
// preview in edit mode at the canvas size (points, origin top left). They draw only.
namespace GuideOverlayPainter {

// Three strokes of one rounded rectangle: white, black, then the accent inset by a point.
void drawPreviewBounds(QPainter& painter, QSizeF size, const QColor& accent);
// The same strokes drawn afresh, which drawPreviewBounds copies from an image where it can.
void strokePreviewBounds(QPainter& painter, QSizeF size, const QColor& accent);
// The safe zone, the thirds or the panel joints by guide mode; nothing for "off".
void drawGuides(QPainter& painter, GuideMode mode, CanvasFormat format, SafeZonePreset preset,
                const Slide& slide, QSizeF size);
// Dims the band outside the safe rectangle and outlines it with a dashed yellow line.
void drawSafeZone(QPainter& painter, const QRectF& safeRect, QSizeF size);
void drawThirds(QPainter& painter, QSizeF size);
void drawPanelJoints(QPainter& painter, qint64 span, QSizeF size);
void drawSnapGuide(QPainter& painter, const SnapGuide& guide, QSizeF size, const QColor& accent);

// The bounds and then the safe rectangle; filled even-odd, the band between them.
QPainterPath safeZoneMaskPath(const QRectF& bounds, const QRectF& safeRect);
QPainterPath thirdsPath(QSizeF size);
// Vertical lines at i × W ÷ span for i in 1 … span − 1; empty below two panels.
QPainterPath panelJointPath(qint64 span, QSizeF size);
QPainterPath snapGuidePath(const SnapGuide& guide, QSizeF size);

} // namespace GuideOverlayPainter
