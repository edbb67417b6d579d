#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include "model/ProjectGuides.h"

// Where one panel of a split-focus slide looks into the strip of all its panels. The border
// frames the strip as a whole: the outer ends and the top and bottom of every panel, never the
// joint between two neighbours. Panel coordinates, y down, in points.
struct SplitFocusGeometry
{
    qint64 panelCount = 1;         // at least 1
    qint64 drawnPanel = 0;         // the requested index clamped to the panels
    bool isFirst = true;           // the window's left corners are rounded, its left edge restored
    bool isLast = true;            // the same for the right side
    QRectF stripContent;           // in strip coordinates
    QRectF window;                 // the part of this panel that shows strip content
    QPointF shift;                 // strip content origin in panel coordinates
    double fontReferenceWidth = 0; // one bordered panel's content width
    double windowCornerRadius = 0;

    static SplitFocusGeometry make(QSizeF panelSize, const BorderSettings& border,
                                   qint64 panelIndex, qint64 panelCount);

    QSizeF stripContentSize() const { return stripContent.size(); }
};
