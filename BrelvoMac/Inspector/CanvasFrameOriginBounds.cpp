#include "BrelvoMac/Inspector/CanvasFrameOriginBounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "canvas/CanvasTextMeasurer.h"

namespace {

QSizeF canvasSize(const Project& project)
{
    return {std::max(double(project.resolution.width), 1.0),
            std::max(double(project.resolution.height), 1.0)};
}

} // namespace

namespace CanvasFrameOrigin {

double textHeightFraction(double measuredHeight, double canvasHeight)
{
    return std::max(std::ceil(measuredHeight), 1.0) / (canvasHeight >= 1 ? canvasHeight : 1);
}

UnitRect clampedOrigin(UnitRect frame, const CanvasFrameOriginBounds& bounds)
{
    frame.x = std::min(bounds.upperX, std::max(bounds.lowerX, frame.x));
    frame.y = std::min(bounds.upperY, std::max(bounds.lowerY, frame.y));
    return frame;
}

CanvasFrameOriginBounds bounds(double width, double heightFraction, double rotationDegrees,
                               double canvasWidth, double canvasHeight)
{
    const double wc = canvasWidth >= 1 ? canvasWidth : 1;
    const double hc = canvasHeight >= 1 ? canvasHeight : 1;
    const double wp = std::max(width * wc, 1.0);
    const double hp = std::max(heightFraction * hc, 1.0);
    const double angle = rotationDegrees * std::numbers::pi / 180;
    const double c = std::abs(std::cos(angle));
    const double s = std::abs(std::sin(angle));
    const double dx = (c * wp + s * hp - wp) / (2 * wc);
    const double dy = (s * wp + c * hp - hp) / (2 * hc);
    const CanvasFrameOriginBounds result{std::min(dx, 1 - width - dx), std::max(dx, 1 - width - dx),
                                         std::min(dy, 1 - heightFraction - dy),
                                         std::max(dy, 1 - heightFraction - dy)};
    // A slider range cannot be formed from a frame or rotation that is not a number.
    if (!std::isfinite(result.lowerX) || !std::isfinite(result.upperX) ||
        !std::isfinite(result.lowerY) || !std::isfinite(result.upperY))
        return {};
    return result;
}

CanvasFrameOriginBounds textOriginBounds(const TextBlock& block, const Project& project,
                                         const Slide& slide)
{
    const QSizeF size = canvasSize(project);
    const double height = CanvasTextMeasurer().textHeight(block, slide, size);
    return bounds(block.frame.width, textHeightFraction(height, size.height()),
                  block.rotationDegrees, size.width(), size.height());
}

CanvasFrameOriginBounds richTextOriginBounds(const RichTextBlock& block, const Project& project,
                                             const Slide&)
{
    const QSizeF size = canvasSize(project);
    return bounds(block.frame.width, block.frame.height, block.rotationDegrees, size.width(),
                  size.height());
}

} // namespace CanvasFrameOrigin
