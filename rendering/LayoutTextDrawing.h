#pragma once

#include <QPainter>
#include <QRectF>
#include <QStringList>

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

// Where a layout's title and caption go. Cover and credits: the caption stands on the bottom
// margin and the title on the caption, inside margins of 0.14 × the font reference width. The
// title layout: the title from a third of the height down and the caption from 0.64 of it, above
// a bottom margin of 0.11 × that width. They never overlap: a title whose lines do not fit, or
// that needs more lines than it may have, is drawn smaller; lines that still do not fit are left
// out. Each box runs from its first line's top to the bottom of its lowest glyphs, across the
// wrap width; empty for other layouts and an absent caption.
struct LayoutTextFrames
{
    QRectF title;
    QRectF caption;
    double titleFontSize = 0;
    QStringList titleLines;
    QStringList captionLines;
};
LayoutTextFrames layoutTextFrames(const Slide& slide, double layoutWidth, double fontReferenceWidth,
                                  double height);

// The watermark the slide's mode picks, only when it is enabled and has text.
std::optional<WatermarkSettings> chosenWatermark(const Slide& slide, const Project& project);

// A centred line in a band 5 % to 10 % below the top edge of a width × height space.
void drawWatermark(QPainter& painter, const Slide& slide, const Project& project, double width,
                   double height);

} // namespace LayoutTextDrawing
