#pragma once

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QSizeF>

#include <optional>

#include "model/ProjectGuides.h"
#include "rendering/CollageMaskShape.h"

// Which corners of a rectangle are rounded, named as they appear in the output image.
struct BorderRoundedCorners
{
    bool bottomLeft = true;
    bool bottomRight = true;
    bool topRight = true;
    bool topLeft = true;

    static BorderRoundedCorners all() { return {}; }
    bool operator==(const BorderRoundedCorners&) const = default;
};

// Along which edges a square-cornered border is repainted.
struct BorderRestorationEdges
{
    bool left = true;
    bool right = true;
    bool top = true;
    bool bottom = true;

    static BorderRestorationEdges all() { return {}; }
    bool operator==(const BorderRestorationEdges&) const = default;
};

// The external border of a panel, the rounded-rectangle path, collage mask paths and aspect
// fit. Coordinates are the painter's user space: top-left origin, y down.
namespace SlideBorderDrawing {

// With a positive width, fills (0, 0, size) with the border colour (the separator colour when
// it does not read); the content drawn afterwards covers the inside.
void drawBorderBackground(QPainter& painter, const BorderSettings& border, QSizeF size);

// The radius is clamped to 0...half the shorter side; 0 gives the plain rectangle. Rounded
// corners are quadratic curves whose control point is the rectangle's own corner.
QPainterPath roundedRectPath(const QRectF& rect, double radius, BorderRoundedCorners corners);

// Repaints the border over a copy of a finished panel image so that it stays one flat colour
// after whole-image looks. With an inner radius above 0 the whole ring outside the rounded
// content is repainted; otherwise strips along the chosen edges. scale is pixels per point;
// contentRect is in points (absent: derived from the image's point size by the border rule).
// The image comes back unchanged when the width is not above 0 or the image is empty.
QImage imageByRestoringExternalBorder(const QImage& image, const BorderSettings& border,
                                      double scale, std::optional<QRectF> contentRect,
                                      BorderRoundedCorners corners, BorderRestorationEdges edges);

// The strip thickness in pixels for an image of this pixel size.
int restorationStripThickness(QSize pixelSize, double borderWidth, double scale);

// A closed path inside rect; no shape or `rect` gives the rectangle.
QPainterPath maskPath(const QRectF& rect, std::optional<CollageMaskShape> shape);

// The whole image kept in proportion and centred in the destination.
QRectF aspectFitRect(QSizeF imageSize, const QRectF& destination);

} // namespace SlideBorderDrawing
