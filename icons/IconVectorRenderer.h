#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSizeF>
#include <QStringView>

#include <optional>

#include "icons/IconVectorDefinition.h"
#include "model/IconOverlayProvider.h"

// Draws one icon of the vector catalogs in one colour. Understands the part of SVG the shipped
// sets use: path, line, circle, ellipse, rect, polygon and polyline with their geometry, and
// fill, stroke, stroke-width, opacity and fill-rule; painting attributes never bring colours of
// their own. Strokes are 2 view-box units wide with round caps and joins unless a node says
// otherwise. Nothing is cached here.
namespace IconVectorRenderer {

// The light-appearance label colour that an unreadable colour string draws in.
QColor fallbackColor();

// "#RRGGBB" or "#RRGGBBAA" (the "#" optional) after trimming white space and line breaks.
std::optional<QColor> iconColor(QStringView colorHex);

// A new transparent image of the size rounded up (at least 1 × 1 pixel) whose drawing space is
// the requested size. Nothing for an unknown icon or a size that cannot be allocated.
std::optional<QImage> renderedImage(IconOverlayProvider provider, QStringView name,
                                    QStringView colorHex, QSizeF size);
std::optional<QImage> renderedImage(const IconVectorDefinition& definition, const QColor& color,
                                    QSizeF size);

// Draws into (0, 0, size) of the painter's current coordinates, the view box fitted inside and
// centred. The painter's state is restored afterwards; node opacities multiply the painter's.
void draw(const IconVectorDefinition& definition, QStringView colorHex, QPainter& painter,
          QSizeF size);
void draw(const IconVectorDefinition& definition, const QColor& color, QPainter& painter,
          QSizeF size);

// The geometry of one node in view-box units, or nothing when a required attribute is missing
// or not a number, the point list is too short or odd, or the tag is not drawn.
std::optional<QPainterPath> nodePath(const IconVectorNode& node);
// A "points" list: numbers separated by blanks or commas, at least two pairs.
std::optional<QPainterPath> pointListPath(QStringView points, bool close);

} // namespace IconVectorRenderer
