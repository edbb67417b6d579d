#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>

#include "model/CanvasComponent.h"
#include "model/Project.h"
#include "model/Slide.h"

// A component laid out as a small slide of its own: its objects' bounds fitted into the target
// with a 12% inset, kept in proportion unless they are far wider or taller than the box.
namespace ComponentThumbnailLayout {

inline constexpr QSizeF kRenderSize{88, 66};
inline constexpr QSizeF kCompactSize{60, 45};

struct NormalizedObjects
{
    QList<TextBlock> textBlocks;
    QList<RichTextBlock> richTextBlocks;
    QList<ShapeOverlay> shapeOverlays;
    QList<IconOverlay> iconOverlays;
    QList<MediaOverlay> mediaOverlays;
    QList<CanvasObjectReference> canvasObjectOrder;

    bool operator==(const NormalizedObjects&) const = default;
};

// Null for no objects; rotation is not considered.
QRectF boundingRect(const QList<CanvasComponentObject>& objects, QSizeF sourceCanvasSize);
QRectF fittedTargetBounds(QSizeF sourceSize, QSizeF targetSize);
// The horizontal and vertical scale.
QSizeF targetScale(QSizeF sourceSize, QRectF targetBounds);
NormalizedObjects normalizedObjects(const QList<CanvasComponentObject>& objects,
                                    QSizeF sourceCanvasSize, QSizeF targetSize);
Slide slide(const CanvasComponent& component, QSizeF sourceCanvasSize, QSizeF targetSize);

// The project's export resolution, each side at least 1.
QSizeF sourceCanvasSize(const Project& project);

} // namespace ComponentThumbnailLayout
