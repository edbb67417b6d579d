#pragma once

#include <QPainter>

#include <optional>

#include "model/ProjectGuides.h"

struct Project;
struct Slide;

// The text the renderer draws itself: the title and caption that the cover, title and credits
// layouts carry, and the watermark. The painter's user space is in points, origin top left,
// y down.
namespace LayoutTextDrawing {

// Whether the slide's layout carries its own title and caption.
bool layoutDrawsTitle(const Slide& slide);

// layoutWidth places and wraps the lines, fontReferenceWidth sizes the fonts and the cover
// margin, height is the drawing space's height.
void drawLayoutTextOverlay(QPainter& painter, const Slide& slide, double layoutWidth,
                           double fontReferenceWidth, double height);

// The watermark the slide's mode picks, only when it is enabled and has text.
std::optional<WatermarkSettings> chosenWatermark(const Slide& slide, const Project& project);

// A centred line in a band 5 % to 10 % below the top edge of a width × height space.
void drawWatermark(QPainter& painter, const Slide& slide, const Project& project, double width,
                   double height);

} // namespace LayoutTextDrawing
