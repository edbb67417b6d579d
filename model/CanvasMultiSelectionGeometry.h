#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

#include "model/CanvasMultiSelectionEdits.h"

enum class CanvasMultiSelectionAlignment {
    left,
    horizontalCenter,
    right,
    top,
    verticalCenter,
    bottom
};
QList<CanvasMultiSelectionAlignment> allCanvasMultiSelectionAlignments();

enum class CanvasMultiSelectionDistribution { horizontal, vertical };
QList<CanvasMultiSelectionDistribution> allCanvasMultiSelectionDistributions();

// Lays text objects out the way the canvas shows them: at the width max(frame width × canvas
// width, 1), with the font reference width of one panel of the slide. Heights are canvas points,
// not rounded. The rendering layer provides the real one.
class CanvasTextMeasuring
{
public:
    virtual ~CanvasTextMeasuring() = default;
    virtual double textHeight(const TextBlock& block, const Slide& slide,
                              QSizeF canvasSize) const = 0;
    virtual double textHeight(const RichTextBlock& block, const Slide& slide,
                              QSizeF canvasSize) const = 0;
};

// One selected object as the geometry sees it, in canvas points.
struct CanvasGeometryObject
{
    CanvasSelection selection;
    UnitRect frame;
    std::optional<double> visualHeightRatio; // text only: laid-out height ÷ canvas height
    bool clampsToVisualHeight = true;        // false for rich text
    double rotationDegrees = 0;              // negated for text; only its size matters
    bool isLocked = false;
    QRectF visualRect; // the turned box's axis-aligned bounds

    bool operator==(const CanvasGeometryObject&) const = default;
};

// Alignment and distribution of several selected objects of one slide. Canvas sizes below one
// point count as one. Without a text measurer, text objects are taken at their frame height:
// good for counting, not for placing.
namespace CanvasMultiSelectionGeometry {

// Every existing member, locked ones included, in set order.
QList<CanvasGeometryObject> selectedObjects(const CanvasObjectSelectionSet& selectionSet,
                                            const Slide& slide, QSizeF canvasSize,
                                            const CanvasTextMeasuring* measurer);
qsizetype editableObjectCount(const CanvasObjectSelectionSet& selectionSet, const Slide& slide);

QRectF unionRect(const QList<CanvasGeometryObject>& objects);
double alignmentTarget(CanvasMultiSelectionAlignment alignment,
                       const QList<CanvasGeometryObject>& objects);
// Moves by a delta in points, keeping the turned box inside the slide; absent for a zero delta.
std::optional<CanvasObjectFrameEdit> frameEdit(const CanvasGeometryObject& object, QPointF delta,
                                               QSizeF canvasSize);
QList<CanvasObjectFrameEdit> alignmentEdits(CanvasMultiSelectionAlignment alignment,
                                            const CanvasObjectSelectionSet& selectionSet,
                                            const Slide& slide, QSizeF canvasSize,
                                            const CanvasTextMeasuring* measurer);

// Ascending centres along the axis; ties by the selections' storage strings.
QList<CanvasGeometryObject>
sortedObjectsForDistribution(CanvasMultiSelectionDistribution axis,
                             const QList<CanvasGeometryObject>& objects);
// Whether distributing along the axis would move anything: three objects or more, and one of
// those strictly between the outermost two unlocked.
bool canDistribute(CanvasMultiSelectionDistribution axis,
                   const QList<CanvasGeometryObject>& objects);
QList<CanvasObjectFrameEdit> distributionEdits(CanvasMultiSelectionDistribution axis,
                                               const CanvasObjectSelectionSet& selectionSet,
                                               const Slide& slide, QSizeF canvasSize,
                                               const CanvasTextMeasuring* measurer);

std::optional<CanvasGeometryObject> object(const CanvasSelection& selection, const Slide& slide,
                                           QSizeF canvasSize, const CanvasTextMeasuring* measurer);

} // namespace CanvasMultiSelectionGeometry
