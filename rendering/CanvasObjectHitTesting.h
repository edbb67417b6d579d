#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringView>

#include <optional>

enum class CanvasObjectKind { shapeOverlay, mediaOverlay, textBlock };

QString rawValue(CanvasObjectKind kind);
std::optional<CanvasObjectKind> canvasObjectKindFromRawValue(QStringView raw);

// One candidate under the pointer, in the caller's plane.
struct CanvasObjectTarget
{
    QString id;
    CanvasObjectKind kind = CanvasObjectKind::shapeOverlay;
    QRectF rect; // unrotated frame
    double rotationDegrees = 0;
    qint64 zIndex = 0;
    qint64 layerPriority = 0; // breaks zIndex ties, greater wins

    bool operator==(const CanvasObjectTarget&) const = default;
};

namespace CanvasObjectHitTesting {

// Whether point lies in rect turned by rotationDegrees about its centre. Edges follow the
// half-open rule: min ≤ x < max, so an empty rectangle contains nothing.
bool contains(QPointF point, QRectF rect, double rotationDegrees);

// The front-most hit: greater zIndex, then greater layerPriority, then the greater id, then
// the earlier entry.
std::optional<CanvasObjectTarget> topTarget(QPointF point,
                                            const QList<CanvasObjectTarget>& targets);

} // namespace CanvasObjectHitTesting
