/*
 * Works out the range in which a text object's origin may lie. Both kinds of text end in bounds(),
 * which leaves the geometry to the model and replaces an unusable result; they differ in where the
 * height fraction comes from.
 */
#include "BrelvoMac/Inspector/CanvasFrameOriginBounds.h"

#include <algorithm>
#include <cmath>

#include "canvas/CanvasTextMeasurer.h"

namespace CanvasFrameOrigin {

double textHeightFraction(double measuredHeight, double canvasHeight)
{
    // Text counts as at least one pixel high and the canvas too, so the division never meets zero:
    // 40.2 pixels on a canvas of 1000 give 41 / 1000 = 0.041.
    return std::max(std::ceil(measuredHeight), 1.0) / (canvasHeight >= 1 ? canvasHeight : 1);
}

CanvasFrameOriginBounds bounds(double width, double heightFraction, double rotationDegrees,
                               const ExportResolution& resolution)
{
    const CanvasFrameOriginBounds result =
        CanvasFrameOriginBounds::make(width, heightFraction, rotationDegrees, resolution);
    if (!std::isfinite(result.minX) || !std::isfinite(result.maxX) || !std::isfinite(result.minY) ||
        !std::isfinite(result.maxY))
        return {0, 1, 0, 1};
    return result;
}

CanvasFrameOriginBounds textOriginBounds(const TextBlock& block, const Project& project,
                                         const Slide& slide)
{
    // The same clamped size serves the layout and the division, so the fraction refers to the
    // canvas the text was measured on.
    const QSizeF size(std::max(double(project.resolution.width), 1.0),
                      std::max(double(project.resolution.height), 1.0));
    const double height = CanvasTextMeasurer().textHeight(block, slide, size);
    return bounds(block.frame.width, textHeightFraction(height, size.height()),
                  block.rotationDegrees, project.resolution);
}

CanvasFrameOriginBounds richTextOriginBounds(const RichTextBlock& block, const Project& project,
                                             const Slide&)
{
    return bounds(block.frame.width, block.frame.height, block.rotationDegrees, project.resolution);
}

} // namespace CanvasFrameOrigin
