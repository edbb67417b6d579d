#pragma once

#include <QPainterPath>
#include <QRectF>

#include "model/ShapeOverlay.h"

// Which way y grows where a path is drawn: down from the top edge (painters on images, the
// canvas) or up from the bottom edge.
enum class ShapeOverlayPathCoordinateSpace { topDown, bottomUp };

// The outlines of the shape kinds, the same for the renderer and the canvas.
namespace ShapeOverlayPathFactory {

// cornerRadius is a fraction of the rectangle's shorter side; the radius drawn is clamped to
// 0...half that side, so the corners never overlap (0.5 on a square gives a circle).
QPainterPath path(ShapeOverlayKind kind, const QRectF& rect, double cornerRadius,
                  ShapeOverlayPathCoordinateSpace space = ShapeOverlayPathCoordinateSpace::topDown);

double roundedRectangleRadius(const QRectF& rect, double cornerRadius);

// Apex at the middle of the top edge, base along the bottom edge.
QPainterPath trianglePath(const QRectF& rect, ShapeOverlayPathCoordinateSpace space);
// Five points, outer radius half the shorter side, inner radius 0.44 of it, first point
// straight above the centre.
QPainterPath starPath(const QRectF& rect, ShapeOverlayPathCoordinateSpace space);
// Eight cubic curves, mirror-symmetric; two control points lie 1 % outside the rectangle.
QPainterPath heartPath(const QRectF& rect, ShapeOverlayPathCoordinateSpace space);

} // namespace ShapeOverlayPathFactory
