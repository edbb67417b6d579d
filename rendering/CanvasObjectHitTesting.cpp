#include "rendering/CanvasObjectHitTesting.h"

#include <algorithm>
#include <cmath>

#include "model/JsonCoding.h"

namespace {

const EnumRawEntry<CanvasObjectKind> kKindEntries[] = {
    {CanvasObjectKind::shapeOverlay, "shapeOverlay"},
    {CanvasObjectKind::mediaOverlay, "mediaOverlay"},
    {CanvasObjectKind::textBlock, "textBlock"},
};

bool halfOpenContains(QRectF rect, QPointF point)
{
    const QRectF r = rect.normalized();
    return r.left() <= point.x() && point.x() < r.right() && r.top() <= point.y() &&
           point.y() < r.bottom();
}

} // namespace

QString rawValue(CanvasObjectKind kind)
{
    return enumToRaw(kKindEntries, kind);
}

std::optional<CanvasObjectKind> canvasObjectKindFromRawValue(QStringView raw)
{
    return enumFromRaw(kKindEntries, raw);
}

namespace CanvasObjectHitTesting {

bool contains(QPointF point, QRectF rect, double rotationDegrees)
{
    if (rotationDegrees == 0)
        return halfOpenContains(rect, point);
    const double theta = -rotationDegrees * 3.141592653589793 / 180.0;
    const QPointF centre = rect.normalized().center();
    const double dx = point.x() - centre.x();
    const double dy = point.y() - centre.y();
    const QPointF turned(centre.x() + std::cos(theta) * dx - std::sin(theta) * dy,
                         centre.y() + std::sin(theta) * dx + std::cos(theta) * dy);
    return halfOpenContains(rect, turned);
}

std::optional<CanvasObjectTarget> topTarget(QPointF point, const QList<CanvasObjectTarget>& targets)
{
    QList<CanvasObjectTarget> hits;
    for (const CanvasObjectTarget& target : targets) {
        if (contains(point, target.rect, target.rotationDegrees))
            hits.append(target);
    }
    if (hits.isEmpty())
        return std::nullopt;
    std::stable_sort(hits.begin(), hits.end(),
                     [](const CanvasObjectTarget& a, const CanvasObjectTarget& b) {
                         if (a.zIndex != b.zIndex)
                             return a.zIndex > b.zIndex;
                         if (a.layerPriority != b.layerPriority)
                             return a.layerPriority > b.layerPriority;
                         return QString::compare(a.id, b.id, Qt::CaseSensitive) > 0;
                     });
    return hits.first();
}

} // namespace CanvasObjectHitTesting
