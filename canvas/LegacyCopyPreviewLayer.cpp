/*
 * Draws the slide's title and caption in the export's coordinates, with the painter saved and
 * restored around it so that the transform never reaches what is painted afterwards.
 */
#include "canvas/LegacyCopyPreviewLayer.h"

#include "canvas/CanvasExportSpace.h"
#include "rendering/LayoutTextDrawing.h"

namespace LegacyCopyPreviewLayer {

void draw(QPainter& painter, const Slide& slide, const CanvasExportSpace& space)
{
    if (!LayoutTextDrawing::layoutDrawsTitle(slide))
        return;
    painter.save();
    space.apply(painter);
    LayoutTextDrawing::drawLayoutTextOverlay(painter, slide, space.strip.width(),
                                             space.fontReferenceWidth, space.strip.height());
    painter.restore();
}

} // namespace LegacyCopyPreviewLayer
