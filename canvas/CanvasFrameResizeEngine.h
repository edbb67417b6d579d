#pragma once

#include <QList>
#include <QSizeF>

#include <optional>
#include <utility>

#include "canvas/CanvasResizeCorner.h"
#include "model/UnitRect.h"

struct CanvasFrameResizeResult
{
    UnitRect frame;
    QList<SnapGuide> guides; // at most one per axis, vertical first

    bool operator==(const CanvasFrameResizeResult&) const = default;
};

// One corner drag of a rectangular object, recomputed from the start frame and the whole
// translation on every pointer move: free or with a kept aspect ratio, at least the minimum
// size, the moving edges snapped, always inside the slide.
namespace CanvasFrameResizeEngine {

// One axis of a free resize from the edge at `low` of a frame `length` long (slide fractions):
// the moving edge follows `delta` and stays on the slide, the other stays, and the length is at
// least m. Gives the new low edge and length.
std::pair<double, double> freeAxis(bool movesLow, double low, double length, double delta,
                                   double m);

// translation is in canvas points since the drag began; minimumSizeRatio is a fraction of the
// slide (0.03 for shapes); aspectRatio is width ÷ height in points, absent for a free resize.
CanvasFrameResizeResult resize(const UnitRect& frame, CanvasResizeCorner corner, QSizeF translation,
                               QSizeF canvasSize, double minimumSizeRatio, bool snapEnabled,
                               const CanvasSnapLines& lines, std::optional<double> aspectRatio);

} // namespace CanvasFrameResizeEngine
