#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPoint>

// The antialiased coverage of the transitions' masks, worked out from their shapes instead of
// filled by the raster engine: a large fill there is handed to Qt's thread pool and waits for
// threads that the encoder keeps busy, and a feathered edge fills the frame eight times over.
namespace MaskCoverage {

// Writes into `alpha` (Format_Alpha8, its top left at `at` in pixels) each path filled with its
// colour's alpha, one over the other as painting them antialiased would, when every path is a
// rectangle along the axes, a circle or a convex polygon; false, with nothing written, when one is
// anything else. A pixel is covered by its area inside the shape, near a circle's edge by its
// area inside the tangent there.
bool cover(QImage& alpha, QPoint at, const QList<QPainterPath>& paths,
           const QList<QColor>& colours);

} // namespace MaskCoverage
