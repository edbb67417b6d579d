#pragma once

#include "model/ProjectPreset.h"
#include "model/UnitRect.h"

// Where a canvas object's frame origin may lie, in slide units, so that its rotated bounding box
// stays on the canvas. A box larger than the canvas swaps the ends: the origin then runs between
// the two places where the box spans the canvas edge to edge. A resolution below one pixel
// counts as one.
struct CanvasFrameOriginBounds
{
    double minX = 0;
    double maxX = 0;
    double minY = 0;
    double maxY = 0;

    static CanvasFrameOriginBounds make(double width, double height, double rotationDegrees,
                                        const ExportResolution& resolution);

    // The frame with x and y held inside the bounds; size unchanged.
    UnitRect clamping(const UnitRect& frame) const;

    bool operator==(const CanvasFrameOriginBounds&) const = default;
};
