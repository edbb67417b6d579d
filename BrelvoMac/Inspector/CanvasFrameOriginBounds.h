#pragma once

#include "model/Project.h"
#include "model/RichTextBlock.h"
#include "model/Slide.h"
#include "model/TextBlock.h"
#include "model/UnitRect.h"

// The range of a canvas object's frame origin, as fractions of the canvas, inside which its
// rotated box stays on the canvas. When the box is larger than the canvas the limits change
// places, so the range is never empty.
struct CanvasFrameOriginBounds
{
    double lowerX = 0;
    double upperX = 1;
    double lowerY = 0;
    double upperY = 1;

    bool operator==(const CanvasFrameOriginBounds&) const = default;
};

namespace CanvasFrameOrigin {

// A frame `width` × `heightFraction` (fractions of the canvas) rotated by `rotationDegrees`, on a
// canvas of `canvasWidth` × `canvasHeight` pixels (each taken as 1 when smaller). Bounds that
// would not be finite fall back to 0...1.
CanvasFrameOriginBounds bounds(double width, double heightFraction, double rotationDegrees,
                               double canvasWidth, double canvasHeight);
// Laid-out text measuring `measuredHeight` pixels, rounded up to whole pixels.
double textHeightFraction(double measuredHeight, double canvasHeight);
// The frame with its origin held inside the bounds; the size stays as written.
UnitRect clampedOrigin(UnitRect frame, const CanvasFrameOriginBounds& bounds);

// Plain text measures its laid-out text at the project's resolution, one panel wide in font
// terms; rich text uses its stored frame height.
CanvasFrameOriginBounds textOriginBounds(const TextBlock& block, const Project& project,
                                         const Slide& slide);
CanvasFrameOriginBounds richTextOriginBounds(const RichTextBlock& block, const Project& project,
                                             const Slide& slide);

} // namespace CanvasFrameOrigin
