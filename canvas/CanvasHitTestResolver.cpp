#include "canvas/CanvasHitTestResolver.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "model/Slide.h"
#include "model/ValueClamping.h"
#include "rendering/CanvasObjectHitTesting.h"

namespace {

template <class Object>
void appendPlainTargets(const QList<Object>& objects, CanvasHitTargetKind kind, const Slide& slide,
                        QSizeF size, QList<CanvasHitTarget>& out)
{
    for (const Object& object : objects) {
        if (!object.isVisible)
            continue;
        CanvasHitTarget target;
        target.id = object.id;
        target.kind = kind;
        target.slideId = slide.id;
        target.rect = canvasPointRect(object.frame, size);
        target.selectionRect = target.rect;
        target.rotationDegrees = -object.rotationDegrees;
        target.isLocked = object.isLocked;
        out.append(target);
    }
}

template <class Block>
CanvasTextHitGeometry computeTextGeometry(const Block& block, const TextStyle& style,
                                          const Slide& slide, QSizeF size,
                                          const CanvasTextMeasurer& measurer)
{
    const TextBlockPreviewTypography::Layout layout = measurer.layout(block, slide, size);
    const double width = CanvasTextMeasurer::layoutWidth(block.frame, size);
    CanvasTextHitGeometry geometry;
    geometry.selectionRect = QRectF(block.frame.x * size.width(),
                                    block.frame.y * size.height() + layout.visualBounds.top(),
                                    width, std::max(layout.visualBounds.height(), 1.0));
    const QRectF& selection = geometry.selectionRect;
    // The layout was measured at the selection width, so its line-fragment size is the
    // measured text.
    const double contentWidth = std::min(layout.lineFragmentSize.width(), selection.width());
    const double contentHeight = std::min(layout.lineFragmentSize.height(), selection.height());
    double contentX = selection.left();
    if (style.alignment == TextAlignment::center)
        contentX = selection.center().x() - contentWidth / 2;
    else if (style.alignment == TextAlignment::trailing)
        contentX = selection.right() - contentWidth;
    const QRectF content(contentX, selection.top(), contentWidth, contentHeight);
    geometry.hitRect = content.adjusted(-8, -8, 8, 8).intersected(selection);
    return geometry;
}

} // namespace

QPointF rotatedPoint(QPointF point, QPointF centre, double degrees)
{
    const double theta = degrees * M_PI / 180;
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    const double dx = point.x() - centre.x();
    const double dy = point.y() - centre.y();
    return QPointF(centre.x() + c * dx - s * dy, centre.y() + s * dx + c * dy);
}

qint64 cellTargetZIndex(double areaZIndex)
{
    const qint64 rounded = roundedSaturatedInteger(areaZIndex);
    if (rounded < std::numeric_limits<qint64>::min() + 1000)
        return std::numeric_limits<qint64>::min();
    return rounded - 1000;
}

CanvasHitTestResolver::CanvasHitTestResolver(const CollagePresetRegistry& collageRegistry,
                                             CanvasTextHitGeometryCache* textGeometryCache)
    : m_collageRegistry(collageRegistry)
    , m_measurer(CarouselPanelLayout(collageRegistry))
    , m_textGeometryCache(textGeometryCache)
{}

CanvasTextHitGeometry CanvasHitTestResolver::textGeometry(const TextBlock& block,
                                                          const Slide& slide, QSizeF size) const
{
    return cachedTextGeometry(block, block.style, slide, size);
}

CanvasTextHitGeometry CanvasHitTestResolver::richTextGeometry(const RichTextBlock& block,
                                                              const Slide& slide, QSizeF size) const
{
    return cachedTextGeometry(block, block.baseStyle, slide, size);
}

template <class Block>
CanvasTextHitGeometry
CanvasHitTestResolver::cachedTextGeometry(const Block& block, const TextStyle& style,
                                          const Slide& slide, QSizeF size) const
{
    const auto compute = [&] { return computeTextGeometry(block, style, slide, size, m_measurer); };
    if (!m_textGeometryCache)
        return compute();
    return m_textGeometryCache->geometry(
        CanvasTextHitGeometryCache::Key(block, slide.id, size,
                                        m_measurer.fontReferenceWidth(slide, size)),
        compute);
}

QList<CanvasHitTarget> CanvasHitTestResolver::cellTargets(const Slide& slide, QSizeF size) const
{
    QList<CanvasHitTarget> result;
    if (slide.layout != SlideLayout::collage)
        return result;
    const CollageLayoutID layout = m_collageRegistry.layoutID(slide.collagePreset, slide.span);
    const QList<CollageArea> areas = m_collageRegistry.areas(slide.collagePreset, layout, size);
    const qsizetype count = std::min(areas.size(), slide.cells.size());
    for (qsizetype i = 0; i < count; ++i) {
        const CollageArea& area = areas.at(i);
        CanvasHitTarget target;
        target.id = slide.cells.at(i).id;
        target.kind = CanvasHitTargetKind::collageCell;
        target.slideId = slide.id;
        target.rect = CollagePresetRegistry::visibleImageRect(area, slide.collagePreset);
        target.selectionRect = target.rect;
        target.rotationDegrees = slide.cells.at(i).rotationDegrees + area.rotationDegrees;
        target.zIndex = cellTargetZIndex(area.zIndex);
        target.layerPriority = -1;
        result.append(target);
    }
    return result;
}

QList<CanvasHitTarget> CanvasHitTestResolver::orderedObjectTargets(const Slide& slide,
                                                                   QSizeF size) const
{
    QList<CanvasHitTarget> collected;
    appendPlainTargets(slide.shapeOverlays, CanvasHitTargetKind::shapeOverlay, slide, size,
                       collected);
    appendPlainTargets(slide.iconOverlays, CanvasHitTargetKind::iconOverlay, slide, size,
                       collected);
    appendPlainTargets(slide.mediaOverlays, CanvasHitTargetKind::mediaOverlay, slide, size,
                       collected);
    for (const TextBlock& block : slide.textBlocks) {
        if (!block.isVisible || block.text.isEmpty())
            continue;
        const CanvasTextHitGeometry geometry = textGeometry(block, slide, size);
        collected.append({block.id, CanvasHitTargetKind::textBlock, slide.id, geometry.hitRect,
                          geometry.selectionRect, -block.rotationDegrees, 0, 0, block.isLocked});
    }
    for (const RichTextBlock& block : slide.richTextBlocks) {
        if (!block.isVisible || block.text.isEmpty())
            continue;
        const CanvasTextHitGeometry geometry = richTextGeometry(block, slide, size);
        collected.append({block.id, CanvasHitTargetKind::richTextBlock, slide.id, geometry.hitRect,
                          geometry.selectionRect, -block.rotationDegrees, 0, 0, block.isLocked});
    }

    QHash<CanvasObjectReference, qsizetype> byReference;
    byReference.reserve(collected.size());
    // insert() keeps the last; walk backwards so that the first collected stays.
    for (qsizetype i = collected.size() - 1; i >= 0; --i) {
        const CanvasHitTarget& target = collected.at(i);
        byReference.insert({*objectReferenceKind(target.kind), target.id}, i);
    }

    QList<CanvasHitTarget> ordered;
    ordered.reserve(collected.size());
    const QList<CanvasObjectReference> order = slide.sanitizedCanvasObjectOrder();
    for (qsizetype position = 0; position < order.size(); ++position) {
        const auto found = byReference.constFind(order.at(position));
        if (found == byReference.constEnd())
            continue;
        CanvasHitTarget target = collected.at(found.value());
        target.zIndex = position;
        target.layerPriority = 0;
        ordered.append(target);
    }
    return ordered;
}

QList<CanvasHitTarget> CanvasHitTestResolver::allTargets(const Slide& slide, QSizeF size) const
{
    QList<CanvasHitTarget> result = cellTargets(slide, size);
    result.append(orderedObjectTargets(slide, size));
    return result;
}

bool CanvasHitTestResolver::targetContains(const CanvasHitTarget& target, QPointF point)
{
    return CanvasObjectHitTesting::contains(point, target.rect, target.rotationDegrees);
}

QList<CanvasHitTarget> CanvasHitTestResolver::targets(QPointF point, const Slide& slide,
                                                      QSizeF size) const
{
    const QList<CanvasHitTarget> all = allTargets(slide, size);
    QList<qsizetype> hits;
    for (qsizetype i = 0; i < all.size(); ++i)
        if (targetContains(all.at(i), point))
            hits.append(i);
    std::stable_sort(hits.begin(), hits.end(), [&](qsizetype l, qsizetype r) {
        const CanvasHitTarget& a = all.at(l);
        const CanvasHitTarget& b = all.at(r);
        if (a.zIndex != b.zIndex)
            return a.zIndex > b.zIndex;
        if (a.layerPriority != b.layerPriority)
            return a.layerPriority > b.layerPriority;
        // Cells of equal z stack in area order, as drawn: the later one is in front.
        if (a.kind == CanvasHitTargetKind::collageCell &&
            b.kind == CanvasHitTargetKind::collageCell)
            return l > r;
        return a.id > b.id;
    });
    QList<CanvasHitTarget> result;
    result.reserve(hits.size());
    for (qsizetype index : hits)
        result.append(all.at(index));
    return result;
}

bool CanvasHitTestResolver::contains(QPointF point, CanvasHitTargetKind kind, const Slide& slide,
                                     QSizeF size) const
{
    const QList<CanvasHitTarget> all = kind == CanvasHitTargetKind::collageCell
                                           ? cellTargets(slide, size)
                                           : orderedObjectTargets(slide, size);
    return std::any_of(all.begin(), all.end(), [&](const CanvasHitTarget& target) {
        return target.kind == kind && targetContains(target, point);
    });
}

std::optional<CanvasHitTarget>
CanvasHitTestResolver::selectedTarget(const QList<CanvasHitTarget>& targets,
                                      const CanvasSelection& selection)
{
    if (selection.isNone())
        return std::nullopt;
    for (const CanvasHitTarget& target : targets)
        if (matches(target.kind, selection.kind) && target.slideId == selection.slideId &&
            target.id == selection.objectId)
            return target;
    return std::nullopt;
}

std::optional<CanvasHitTarget>
CanvasHitTestResolver::selectedTarget(const Slide& slide, QSizeF size,
                                      const CanvasSelection& selection) const
{
    if (selection.isNone() || selection.slideId != slide.id)
        return std::nullopt;
    return selectedTarget(allTargets(slide, size), selection);
}

bool CanvasHitTestResolver::containsSelectedResizeHandle(QPointF point, const Slide& slide,
                                                         QSizeF size,
                                                         const CanvasSelection& selection) const
{
    const std::optional<CanvasHitTarget> target = selectedTarget(slide, size, selection);
    if (!target || target->kind == CanvasHitTargetKind::collageCell || target->isLocked)
        return false;
    const QRectF& box = target->selectionRect;
    const QPointF corners[] = {box.topLeft(), QPointF(box.right(), box.top()),
                               QPointF(box.left(), box.bottom()), box.bottomRight()};
    const double half = kResizeHandleSide / 2;
    for (QPointF corner : corners) {
        if (target->rotationDegrees != 0)
            corner = rotatedPoint(corner, box.center(), target->rotationDegrees);
        const QRectF handle(corner.x() - half, corner.y() - half, kResizeHandleSide,
                            kResizeHandleSide);
        if (CanvasObjectHitTesting::contains(point, handle, 0))
            return true;
    }
    return false;
}

std::optional<CanvasHitTarget>
CanvasHitTestResolver::cycledTarget(QPointF point, const Slide& slide, QSizeF size,
                                    const CanvasSelection& selection,
                                    CanvasObjectCycleDirection direction) const
{
    const QList<CanvasHitTarget> list = targets(point, slide, size);
    if (list.isEmpty())
        return std::nullopt;
    qsizetype index = -1;
    for (qsizetype i = 0; i < list.size() && index < 0; ++i)
        if (selectedTarget({list.at(i)}, selection))
            index = i;
    if (index < 0)
        return list.first();
    const qsizetype n = list.size();
    const qsizetype step = direction == CanvasObjectCycleDirection::next ? 1 : -1;
    return list.at((index + step + n) % n);
}
