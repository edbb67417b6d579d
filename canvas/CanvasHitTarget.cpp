#include "canvas/CanvasHitTarget.h"

#include <algorithm>

QString rawValue(CanvasHitTargetKind kind)
{
    switch (kind) {
    case CanvasHitTargetKind::collageCell:
        return QStringLiteral("collageCell");
    case CanvasHitTargetKind::shapeOverlay:
        return QStringLiteral("shapeOverlay");
    case CanvasHitTargetKind::iconOverlay:
        return QStringLiteral("iconOverlay");
    case CanvasHitTargetKind::mediaOverlay:
        return QStringLiteral("mediaOverlay");
    case CanvasHitTargetKind::textBlock:
        return QStringLiteral("textBlock");
    case CanvasHitTargetKind::richTextBlock:
        return QStringLiteral("richTextBlock");
    }
    return QString();
}

QList<CanvasHitTargetKind> allCanvasHitTargetKinds()
{
    return {CanvasHitTargetKind::collageCell, CanvasHitTargetKind::shapeOverlay,
            CanvasHitTargetKind::iconOverlay, CanvasHitTargetKind::mediaOverlay,
            CanvasHitTargetKind::textBlock,   CanvasHitTargetKind::richTextBlock};
}

std::optional<CanvasHitTargetKind> canvasHitTargetKindFromRawValue(QStringView raw)
{
    for (CanvasHitTargetKind kind : allCanvasHitTargetKinds())
        if (rawValue(kind) == raw)
            return kind;
    return std::nullopt;
}

std::optional<CanvasObjectReferenceKind> objectReferenceKind(CanvasHitTargetKind kind)
{
    switch (kind) {
    case CanvasHitTargetKind::collageCell:
        return std::nullopt;
    case CanvasHitTargetKind::shapeOverlay:
        return CanvasObjectReferenceKind::shapeOverlay;
    case CanvasHitTargetKind::iconOverlay:
        return CanvasObjectReferenceKind::iconOverlay;
    case CanvasHitTargetKind::mediaOverlay:
        return CanvasObjectReferenceKind::mediaOverlay;
    case CanvasHitTargetKind::textBlock:
        return CanvasObjectReferenceKind::textBlock;
    case CanvasHitTargetKind::richTextBlock:
        return CanvasObjectReferenceKind::richTextBlock;
    }
    return std::nullopt;
}

CanvasHitTargetKind hitTargetKind(CanvasObjectReferenceKind kind)
{
    for (CanvasHitTargetKind target : allCanvasHitTargetKinds()) {
        if (objectReferenceKind(target) == kind)
            return target;
    }
    return CanvasHitTargetKind::shapeOverlay;
}

bool matches(CanvasHitTargetKind kind, CanvasSelection::Kind selectionKind)
{
    if (kind == CanvasHitTargetKind::collageCell)
        return selectionKind == CanvasSelection::Kind::collageCell;
    const CanvasSelection probe = CanvasSelection::object(*objectReferenceKind(kind), {}, {});
    return probe.kind == selectionKind;
}

CanvasSelection CanvasHitTarget::selection() const
{
    if (kind == CanvasHitTargetKind::collageCell)
        return CanvasSelection::collageCell(slideId, id);
    return CanvasSelection::object(*objectReferenceKind(kind), slideId, id);
}

QRectF canvasPointRect(const UnitRect& frame, QSizeF canvasSize)
{
    return QRectF(frame.x * canvasSize.width(), frame.y * canvasSize.height(),
                  std::max(frame.width * canvasSize.width(), 1.0),
                  std::max(frame.height * canvasSize.height(), 1.0));
}
