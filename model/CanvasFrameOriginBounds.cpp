#include "model/CanvasFrameOriginBounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

CanvasFrameOriginBounds CanvasFrameOriginBounds::make(double width, double height,
                                                      double rotationDegrees,
                                                      const ExportResolution& resolution)
{
    const double canvasWidth = resolution.width < 1 ? 1.0 : double(resolution.width);
    const double canvasHeight = resolution.height < 1 ? 1.0 : double(resolution.height);
    const double widthPx = std::max(width * canvasWidth, 1.0);
    const double heightPx = std::max(height * canvasHeight, 1.0);
    const double theta = rotationDegrees * std::numbers::pi / 180;
    const double s = std::abs(std::sin(theta));
    const double c = std::abs(std::cos(theta));
    // How far the rotated box reaches beyond the unrotated frame on each side (negative when it
    // is narrower).
    const double dx = (s * heightPx + c * widthPx - widthPx) / (2 * canvasWidth);
    const double dy = (s * widthPx + c * heightPx - heightPx) / (2 * canvasHeight);
    const double ax = 1 - width - dx;
    const double ay = 1 - height - dy;
    return {std::min(ax, dx), std::max(ax, dx), std::min(ay, dy), std::max(ay, dy)};
}

UnitRect CanvasFrameOriginBounds::clamping(const UnitRect& frame) const
{
    UnitRect clamped = frame;
    clamped.x = std::min(maxX, std::max(minX, frame.x));
    clamped.y = std::min(maxY, std::max(minY, frame.y));
    return clamped;
}
