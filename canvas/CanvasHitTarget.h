#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringView>

#include <optional>

#include "model/CanvasSelection.h"
#include "model/UnitRect.h"

enum class CanvasHitTargetKind {
    collageCell,
    shapeOverlay,
    iconOverlay,
    mediaOverlay,
    textBlock,
    richTextBlock
};
QString rawValue(CanvasHitTargetKind kind);
std::optional<CanvasHitTargetKind> canvasHitTargetKindFromRawValue(QStringView raw);
QList<CanvasHitTargetKind> allCanvasHitTargetKinds();
// The object kind of the same name; none for collage cells.
std::optional<CanvasObjectReferenceKind> objectReferenceKind(CanvasHitTargetKind kind);
CanvasHitTargetKind hitTargetKind(CanvasObjectReferenceKind kind);
// Whether the selection's case is the kind's namesake.
bool matches(CanvasHitTargetKind kind, CanvasSelection::Kind selectionKind);

// One hit-testable cell or object of a slide, in canvas points (origin top left, y down).
struct CanvasHitTarget
{
    QString id;
    CanvasHitTargetKind kind = CanvasHitTargetKind::shapeOverlay;
    QString slideId;
    QRectF rect;                // unrotated rectangle that takes hits
    QRectF selectionRect;       // unrotated selection box; its corners carry the resize handles
    double rotationDegrees = 0; // on-screen turn about the rectangle's centre, clockwise
    qint64 zIndex = 0;          // higher is nearer the front
    qint64 layerPriority = 0;   // second sort key, higher nearer the front
    bool isLocked = false;

    CanvasSelection selection() const;

    bool operator==(const CanvasHitTarget&) const = default;
};

// A frame in canvas points: (x·W, y·H, max(width·W, 1), max(height·H, 1)).
QRectF canvasPointRect(const UnitRect& frame, QSizeF canvasSize);

enum class CanvasObjectCycleDirection { next, previous };
