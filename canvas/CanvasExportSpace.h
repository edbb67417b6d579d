#pragma once

#include <QPainter>
#include <QRectF>
#include <QSizeF>

#include "model/Project.h"

// Canvas objects are laid out in the export's own space and drawn scaled down to the canvas, so
// text measures and breaks its lines exactly where the export breaks them, whatever the
// canvas's size or device pixel ratio (fonts floor at a minimum size, and layout is not exactly
// proportional to it).
struct CanvasExportSpace
{
    // The export's content width over all panels, in its pixels, and the canvas's height at
    // that scale.
    QSizeF strip;
    double fontReferenceWidth = 1; // one panel's content width in the export
    double scaleX = 1;             // canvas points per export pixel
    double scaleY = 1;

    // The export's content at the project's resolution inside the slide's border; a resolution
    // the export could not draw leaves the canvas's own space.
    static CanvasExportSpace make(const Slide& slide, const Project& project, QSizeF contentSize,
                                  qint64 panelCount);

    // From export pixels to canvas points.
    QRectF toCanvas(const QRectF& rect) const;
    // Makes the painter's user space the export's; the caller saves and restores.
    void apply(QPainter& painter) const { painter.scale(scaleX, scaleY); }

    bool operator==(const CanvasExportSpace&) const = default;
};
