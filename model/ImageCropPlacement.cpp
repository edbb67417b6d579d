#include "model/ImageCropPlacement.h"

#include <algorithm>
#include <cmath>

namespace {

double clampedFocus(double focus)
{
    if (std::isnan(focus))
        return 0;
    return std::clamp(focus, 0.0, 1.0);
}

// Excess is pulled back and shortfall pushed forward by the same focus, so one expression
// covers an image larger or smaller than the frame.
double placedOrigin(double destinationOrigin, double destinationLength, double drawnLength,
                    double focus)
{
    const double overflow = std::max(drawnLength - destinationLength, 0.0);
    const double room = std::max(destinationLength - drawnLength, 0.0);
    return destinationOrigin - overflow * focus + room * focus;
}

} // namespace

namespace ImageCropPlacement {

QRectF aspectFillRect(QSizeF imageSize, const CropSettings& crop, QRectF destination,
                      double minimumZoom)
{
    const double iw = imageSize.width();
    const double ih = imageSize.height();
    const double dw = destination.width();
    const double dh = destination.height();
    // Written as "not above 0" so that a NaN size also gives the destination.
    if (!(iw > 0) || !(ih > 0) || !(dw > 0) || !(dh > 0))
        return destination;

    const double base = dw / dh >= iw / ih ? dw / iw : dh / ih;
    const double zoom = std::max(crop.zoom, minimumZoom);
    const double drawnWidth = iw * base * zoom;
    const double drawnHeight = ih * base * zoom;
    // The destination's minimum y is its top edge here, so focusY is used as it is.
    return QRectF(placedOrigin(destination.x(), dw, drawnWidth, clampedFocus(crop.focusX)),
                  placedOrigin(destination.y(), dh, drawnHeight, clampedFocus(crop.focusY)),
                  drawnWidth, drawnHeight);
}

} // namespace ImageCropPlacement
