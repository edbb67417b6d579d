#pragma once

#include <QRectF>
#include <QSizeF>

#include "model/CropSettings.h"

namespace ImageCropPlacement {

// The rectangle to draw the whole image into so that it fills destination at the crop's zoom
// (never below minimumZoom). Coordinates are top-left origin, y down: a focus of 0 lines up the
// left and top edges, 1 the right and bottom edges; the focus is clamped to 0...1 and a focus
// that is not a number counts as 0. An image or destination without positive width and height
// gives the destination unchanged.
QRectF aspectFillRect(QSizeF imageSize, const CropSettings& crop, QRectF destination,
                      double minimumZoom);

} // namespace ImageCropPlacement
