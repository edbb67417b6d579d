#pragma once

#include "model/CanvasFrameOriginBounds.h"
#include "model/Project.h"
#include "model/RichTextBlock.h"
#include "model/Slide.h"
#include "model/TextBlock.h"

// The origin bounds of the text objects, which the X and Y sliders use as their ranges and the
// frame edits as their clamp.
namespace CanvasFrameOrigin {

// The model's bounds, with 0...1 where a frame or rotation that is not a number would give
// no slider range.
CanvasFrameOriginBounds bounds(double width, double heightFraction, double rotationDegrees,
                               const ExportResolution& resolution);
// Laid-out text measuring `measuredHeight` pixels, rounded up to whole pixels.
double textHeightFraction(double measuredHeight, double canvasHeight);

// Plain text measures its laid-out text at the project's resolution, one panel wide in font
// terms; rich text uses its stored frame height.
CanvasFrameOriginBounds textOriginBounds(const TextBlock& block, const Project& project,
                                         const Slide& slide);
CanvasFrameOriginBounds richTextOriginBounds(const RichTextBlock& block, const Project& project,
                                             const Slide& slide);

} // namespace CanvasFrameOrigin
