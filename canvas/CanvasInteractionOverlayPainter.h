#pragma once

#include <QColor>
#include <QSizeF>

#include "model/CanvasSelection.h"

class CanvasObjectGestureRouter;
class QPainter;
struct PreviewProjectContext;

// The edit canvas's overlays above the slide, bottom first: the bounds, the guides, the cell
// overlay, the group outline, the selected object's frame and handles, the live snap lines and
// the drop highlight. Drawn in the content rectangle's coordinates; they take no input.
namespace CanvasInteractionOverlayPainter {

void paint(QPainter& painter, QSizeF size, const PreviewProjectContext& context,
           const CanvasObjectGestureRouter& router, const CanvasSelection& selection,
           bool isComponentDropTargeted, const QColor& accent, const QColor& foreground);

} // namespace CanvasInteractionOverlayPainter
