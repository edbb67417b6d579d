#include "canvas/CanvasExportSpace.h"

#include <algorithm>
#include <cmath>

#include "rendering/SlideBorderGeometry.h"

CanvasExportSpace CanvasExportSpace::make(const Slide& slide, const Project& project,
                                          QSizeF contentSize, qint64 panelCount)
{
    const qint64 panels = std::max<qint64>(panelCount, 1);
    CanvasExportSpace canvasOwn{contentSize, contentSize.width() / double(panels), 1, 1};
    const QSizeF resolution(double(project.resolution.width), double(project.resolution.height));
    if (!(contentSize.width() > 0 && contentSize.height() > 0 && resolution.width() > 0 &&
          resolution.height() > 0))
        return canvasOwn;
    // As the export lays out a panel and a panorama strip: inside the border of one panel.
    const double panelWidth = SlideBorderGeometry::contentRect(
                                  SlideBorderGeometry::effectiveBorder(slide, project), resolution)
                                  .width();
    const double stripWidth = panelWidth * double(panels);
    if (!(stripWidth > 0 && std::isfinite(stripWidth)))
        return canvasOwn;
    // One scale for both axes: widths and font sizes are the export's, so lines break alike,
    // and a canvas of another aspect than the resolution draws nothing squashed.
    const double scale = contentSize.width() / stripWidth;
    return {QSizeF(stripWidth, contentSize.height() / scale), panelWidth, scale, scale};
}

QRectF CanvasExportSpace::toCanvas(const QRectF& rect) const
{
    return QRectF(rect.x() * scaleX, rect.y() * scaleY, rect.width() * scaleX,
                  rect.height() * scaleY);
}
