#include "model/CanvasMultiSelectionGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using Alignment = CanvasMultiSelectionAlignment;
using Distribution = CanvasMultiSelectionDistribution;

struct CanvasExtent
{
    double width = 1;
    double height = 1;
};

CanvasExtent extent(QSizeF canvasSize)
{
    return {std::max(canvasSize.width(), 1.0), std::max(canvasSize.height(), 1.0)};
}

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

// The turned box of w by h about the centre (cx, cy).
QRectF turnedBounds(double cx, double cy, double w, double h, double degrees)
{
    const double theta = radians(degrees);
    const double c = std::abs(std::cos(theta));
    const double s = std::abs(std::sin(theta));
    const double rw = c * w + s * h;
    const double rh = s * w + c * h;
    return QRectF(cx - rw / 2, cy - rh / 2, rw, rh);
}

double clampedBetween(double value, double a, double b)
{
    return std::clamp(value, std::min(a, b), std::max(a, b));
}

double centre(const CanvasGeometryObject& object, Distribution axis)
{
    return axis == Distribution::horizontal ? object.visualRect.center().x()
                                            : object.visualRect.center().y();
}

} // namespace

QList<CanvasMultiSelectionAlignment> allCanvasMultiSelectionAlignments()
{
    return {Alignment::left, Alignment::horizontalCenter, Alignment::right,
            Alignment::top,  Alignment::verticalCenter,   Alignment::bottom};
}

QList<CanvasMultiSelectionDistribution> allCanvasMultiSelectionDistributions()
{
    return {Distribution::horizontal, Distribution::vertical};
}

namespace CanvasMultiSelectionGeometry {

std::optional<CanvasGeometryObject> object(const CanvasSelection& selection, const Slide& slide,
                                           QSizeF canvasSize, const CanvasTextMeasuring* measurer)
{
    const std::optional<CanvasSelectedObjectValues> values =
        CanvasSelectionResolver::resolve(selection, slide);
    if (!values)
        return std::nullopt;
    const CanvasExtent canvas = extent(canvasSize);
    const UnitRect& frame = values->frame;

    CanvasGeometryObject result;
    result.selection = selection;
    result.frame = frame;
    result.isLocked = values->isLocked;

    const double w = std::max(frame.width * canvas.width, 1.0);
    double h = std::max(frame.height * canvas.height, 1.0);
    const bool isText = values->textBlock || values->richTextBlock;
    if (isText) {
        double measured = frame.height * canvas.height;
        if (measurer) {
            const QSizeF size(canvas.width, canvas.height);
            measured = values->textBlock
                           ? measurer->textHeight(*values->textBlock, slide, size)
                           : measurer->textHeight(*values->richTextBlock, slide, size);
        }
        result.visualHeightRatio = std::max(std::ceil(measured), 1.0) / canvas.height;
        result.clampsToVisualHeight = values->textBlock != nullptr;
        result.rotationDegrees = -values->rotationDegrees;
        h = std::max(*result.visualHeightRatio * canvas.height, 1.0);
    } else {
        result.clampsToVisualHeight = true;
        result.rotationDegrees = values->rotationDegrees;
    }
    const double cx = frame.x * canvas.width + w / 2;
    const double cy = frame.y * canvas.height + h / 2;
    result.visualRect = turnedBounds(cx, cy, w, h, result.rotationDegrees);
    return result;
}

QList<CanvasGeometryObject> selectedObjects(const CanvasObjectSelectionSet& selectionSet,
                                            const Slide& slide, QSizeF canvasSize,
                                            const CanvasTextMeasuring* measurer)
{
    QList<CanvasGeometryObject> objects;
    for (const CanvasSelection& selection : selectionSet.selections)
        if (auto resolved = object(selection, slide, canvasSize, measurer))
            objects.append(*resolved);
    return objects;
}

qsizetype editableObjectCount(const CanvasObjectSelectionSet& selectionSet, const Slide& slide)
{
    qsizetype count = 0;
    for (const CanvasSelection& selection : selectionSet.selections)
        if (CanvasSelectionResolver::existsAndIsUnlocked(selection, slide))
            ++count;
    return count;
}

QRectF unionRect(const QList<CanvasGeometryObject>& objects)
{
    if (objects.isEmpty())
        return QRectF();
    // QRectF::united skips empty rectangles; a turned box never is one here.
    double left = objects.first().visualRect.left();
    double top = objects.first().visualRect.top();
    double right = objects.first().visualRect.right();
    double bottom = objects.first().visualRect.bottom();
    for (const CanvasGeometryObject& object : objects) {
        left = std::min(left, object.visualRect.left());
        top = std::min(top, object.visualRect.top());
        right = std::max(right, object.visualRect.right());
        bottom = std::max(bottom, object.visualRect.bottom());
    }
    return QRectF(left, top, right - left, bottom - top);
}

namespace {

double comparedValue(Alignment alignment, const QRectF& rect)
{
    switch (alignment) {
    case Alignment::left:
        return rect.left();
    case Alignment::horizontalCenter:
        return rect.center().x();
    case Alignment::right:
        return rect.right();
    case Alignment::top:
        return rect.top();
    case Alignment::verticalCenter:
        return rect.center().y();
    case Alignment::bottom:
        return rect.bottom();
    }
    return 0;
}

bool isHorizontal(Alignment alignment)
{
    return alignment == Alignment::left || alignment == Alignment::horizontalCenter ||
           alignment == Alignment::right;
}

} // namespace

double alignmentTarget(CanvasMultiSelectionAlignment alignment,
                       const QList<CanvasGeometryObject>& objects)
{
    if (objects.isEmpty())
        return 0;
    if (alignment == Alignment::horizontalCenter || alignment == Alignment::verticalCenter)
        return comparedValue(alignment, unionRect(objects));
    double target = comparedValue(alignment, objects.first().visualRect);
    for (const CanvasGeometryObject& object : objects) {
        const double value = comparedValue(alignment, object.visualRect);
        target = (alignment == Alignment::left || alignment == Alignment::top)
                     ? std::min(target, value)
                     : std::max(target, value);
    }
    return target;
}

std::optional<CanvasObjectFrameEdit> frameEdit(const CanvasGeometryObject& object, QPointF delta,
                                               QSizeF canvasSize)
{
    if (delta.x() == 0 && delta.y() == 0)
        return std::nullopt;
    const CanvasExtent canvas = extent(canvasSize);
    const UnitRect& frame = object.frame;
    double x = frame.x + delta.x() / canvas.width;
    double y = frame.y + delta.y() / canvas.height;

    const double effectiveHeight = object.visualHeightRatio && object.clampsToVisualHeight
                                       ? *object.visualHeightRatio
                                       : frame.height;
    const double w = std::max(frame.width * canvas.width, 1.0);
    const double h = std::max(effectiveHeight * canvas.height, 1.0);
    const double theta = radians(object.rotationDegrees);
    const double c = std::abs(std::cos(theta));
    const double s = std::abs(std::sin(theta));
    const double ox = (c * w + s * h - w) / (2 * canvas.width);
    const double oy = (s * w + c * h - h) / (2 * canvas.height);

    x = clampedBetween(x, ox, 1 - frame.width - ox);
    y = clampedBetween(y, oy, 1 - effectiveHeight - oy);
    return CanvasObjectFrameEdit{object.selection, UnitRect{x, y, frame.width, frame.height}};
}

namespace {

// Moves an unlocked object by `d` along one axis, where the move leaves it on the canvas.
void appendAxisMove(const CanvasGeometryObject& object, double d, bool horizontally,
                    QSizeF canvasSize, QList<CanvasObjectFrameEdit>& edits)
{
    if (object.isLocked)
        return;
    const QPointF delta = horizontally ? QPointF(d, 0) : QPointF(0, d);
    if (auto edit = frameEdit(object, delta, canvasSize))
        edits.append(*edit);
}

} // namespace

QList<CanvasObjectFrameEdit> alignmentEdits(CanvasMultiSelectionAlignment alignment,
                                            const CanvasObjectSelectionSet& selectionSet,
                                            const Slide& slide, QSizeF canvasSize,
                                            const CanvasTextMeasuring* measurer)
{
    QList<CanvasObjectFrameEdit> edits;
    const QList<CanvasGeometryObject> objects =
        selectedObjects(selectionSet, slide, canvasSize, measurer);
    if (objects.size() < 2)
        return edits;
    const double target = alignmentTarget(alignment, objects);
    for (const CanvasGeometryObject& object : objects) {
        const double d = target - comparedValue(alignment, object.visualRect);
        if (d != 0)
            appendAxisMove(object, d, isHorizontal(alignment), canvasSize, edits);
    }
    return edits;
}

QList<CanvasGeometryObject> sortedObjectsForDistribution(CanvasMultiSelectionDistribution axis,
                                                         const QList<CanvasGeometryObject>& objects)
{
    QList<CanvasGeometryObject> sorted = objects;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [axis](const CanvasGeometryObject& a, const CanvasGeometryObject& b) {
                         const double ca = centre(a, axis);
                         const double cb = centre(b, axis);
                         if (ca != cb)
                             return ca < cb;
                         return a.selection.storageValue().value_or(QString()) <
                                b.selection.storageValue().value_or(QString());
                     });
    return sorted;
}

bool canDistribute(CanvasMultiSelectionDistribution axis,
                   const QList<CanvasGeometryObject>& objects)
{
    if (objects.size() < 3)
        return false;
    const QList<CanvasGeometryObject> sorted = sortedObjectsForDistribution(axis, objects);
    for (qsizetype i = 1; i + 1 < sorted.size(); ++i)
        if (!sorted[i].isLocked)
            return true;
    return false;
}

QList<CanvasObjectFrameEdit> distributionEdits(CanvasMultiSelectionDistribution axis,
                                               const CanvasObjectSelectionSet& selectionSet,
                                               const Slide& slide, QSizeF canvasSize,
                                               const CanvasTextMeasuring* measurer)
{
    QList<CanvasObjectFrameEdit> edits;
    const QList<CanvasGeometryObject> objects =
        selectedObjects(selectionSet, slide, canvasSize, measurer);
    if (objects.size() < 3)
        return edits;
    const QList<CanvasGeometryObject> sorted = sortedObjectsForDistribution(axis, objects);
    const double first = centre(sorted.first(), axis);
    const double last = centre(sorted.last(), axis);
    const double step = (last - first) / double(std::max<qsizetype>(sorted.size(), 2) - 1);
    for (qsizetype i = 1; i + 1 < sorted.size(); ++i) {
        const CanvasGeometryObject& object = sorted[i];
        const double d = first + step * double(i) - centre(object, axis);
        appendAxisMove(object, d, axis == Distribution::horizontal, canvasSize, edits);
    }
    return edits;
}

} // namespace CanvasMultiSelectionGeometry
