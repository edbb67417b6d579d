#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>

#include <optional>

#include "model/ShapeOverlay.h"

// Symbol images for the shapes drawn as symbols (only the heart): a colour image, a white mask
// and an outline image, each of the pixel size rounded up (at least 1 × 1). The heart is the
// shape path's own heart, filling the whole size.
namespace ShapeOverlaySymbolRenderer {

bool canRender(ShapeOverlayKind kind);

// max(ceil(strokeWidth), 1) pixels; 0 for a stroke width not above 0.
int strokeImageOutset(double strokeWidth);

std::optional<QImage> renderedMaskImage(ShapeOverlayKind kind, QSizeF size);
// An unreadable colour draws in the label colour.
std::optional<QImage> renderedColorImage(ShapeOverlayKind kind, const QString& colorHex,
                                         QSizeF size);
// The heart grown by a disc of radius k = strokeImageOutset(strokeWidth) pixels, in the stroke
// colour (black when unreadable). The image is 2k larger than the size each way, with the heart
// k in from every edge, so that the band is not cut off where the heart touches its frame:
// draw it into the frame grown by k, under the fill. Nothing for a stroke width not above 0.
std::optional<QImage> renderedStrokeImage(ShapeOverlayKind kind, const QString& colorHex,
                                          double strokeWidth, QSizeF size);

} // namespace ShapeOverlaySymbolRenderer
