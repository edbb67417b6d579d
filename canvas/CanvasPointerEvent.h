#pragma once

#include <QPointF>
#include <QSizeF>

// One mouse press, move or release as the canvas widget forwards it, in canvas points.
struct CanvasPointerEvent
{
    QPointF position;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// The value a drag reports on every change and at its end.
struct CanvasDragValue
{
    QPointF startLocation;
    QPointF location;

    QSizeF translation() const
    {
        return QSizeF(location.x() - startLocation.x(), location.y() - startLocation.y());
    }
    bool operator==(const CanvasDragValue&) const = default;
};

// Alt stands for Option: held, it switches snapping off for that pointer move.
inline bool isSnapEnabled(bool snappingPreference, Qt::KeyboardModifiers modifiers)
{
    return snappingPreference && !modifiers.testFlag(Qt::AltModifier);
}

inline bool isAspectLockRequested(Qt::KeyboardModifiers modifiers)
{
    return modifiers.testFlag(Qt::ShiftModifier);
}
