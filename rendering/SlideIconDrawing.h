#pragma once

#include <QList>
#include <QPainter>
#include <QSizeF>

#include "model/IconOverlay.h"

// Drawing of icon and emoji overlays onto a slide. The painter's user space is the canvas area
// in points, origin at its top-left corner, y down; `size` is that area (for a multi-panel
// slide all panels together).
namespace SlideIconDrawing {

// Visible icons in ascending zIndex, ties by ascending id, each drawn from the shared icon
// image cache into its frame (at least one unit each way) with its rotation (positive turns
// counter-clockwise), opacity and drop shadow. An icon without an image is left out.
void drawIconOverlays(QPainter& painter, const QList<IconOverlay>& icons, QSizeF size);

// The drawing order drawIconOverlays uses.
QList<IconOverlay> drawingOrder(const QList<IconOverlay>& icons);

} // namespace SlideIconDrawing
