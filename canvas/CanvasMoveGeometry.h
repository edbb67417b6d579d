#pragma once

#include <QList>
#include <QSizeF>

#include <optional>

#include "canvas/CanvasGroupMoveEngine.h"
#include "canvas/CanvasInteractionController.h"
#include "model/CanvasMultiSelectionGeometry.h"

// What a move reads besides the slide: the guide settings that add safe-zone lines, the
// snapping switch (the preference without Alt, read by the caller on every pointer move) and
// the text measurer for text objects.
struct CanvasMoveContext
{
    GuideMode guideMode = GuideMode::off;
    CanvasFormat canvasFormat = CanvasFormat::square;
    SafeZonePreset safeZonePreset = SafeZonePreset::square;
    bool isSnapEnabled = true;
    const CanvasTextMeasuring* measurer = nullptr; // text objects do not move without one
};

struct CanvasFrameMoveResult
{
    UnitRect frame;
    QList<SnapGuide> guides;

    bool operator==(const CanvasFrameMoveResult&) const = default;
};

using CanvasObjectMoveResult = CanvasFrameMoveResult;

// Turns a running canvas move into live frames and guides. A move keeps the turned object
// inside the canvas, snaps it to the canvas, the safe zone and the other objects, and never
// changes a width or height.
namespace CanvasMoveGeometry {

// One frame moved by a translation in points. The snap box uses the visual height where one is
// given (laid-out text); clampHeightRatio stands for the frame height in the clamp (plain text
// is kept inside by its laid-out height).
CanvasFrameMoveResult
frameMoveResult(const UnitRect& frame, QSizeF translation, const Slide& slide, QSizeF canvasSize,
                const std::optional<CanvasSnapExclusion>& excluding, double rotationDegrees,
                std::optional<double> snapVisualHeightRatio, const CanvasMoveContext& context,
                std::optional<double> clampHeightRatio = std::nullopt);

// The dragged object alone; absent for cells, locked and missing objects.
std::optional<CanvasObjectMoveResult> moveResult(const CanvasObjectDragState& state,
                                                 const Slide& slide, QSizeF canvasSize,
                                                 const CanvasMoveContext& context);
CanvasGroupMoveResult groupMoveResult(const CanvasObjectDragState& state, const Slide& slide,
                                      QSizeF canvasSize, const CanvasMoveContext& context);
// The group move when the drag carries group items, else the single move as one live edit.
std::optional<CanvasGroupMoveResult> liveMoveResult(const CanvasObjectDragState& state,
                                                    const Slide& slide, QSizeF canvasSize,
                                                    const CanvasMoveContext& context);

// The snap exclusion kind of a target kind; none for cells.
std::optional<CanvasSnapCandidateKind> snapCandidateKind(CanvasHitTargetKind kind);

} // namespace CanvasMoveGeometry
