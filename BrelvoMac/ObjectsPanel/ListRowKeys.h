#pragma once

#include <QKeyEvent>

// The keys the panel's lists answer on their rows, shared by the lists that act on a row.
namespace ListRowKeys {

// The key without Ctrl, Alt or Shift.
inline bool isPlain(const QKeyEvent* event, Qt::Key key)
{
    return event->key() == key &&
           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
}

// Keys a row acts on, which the list takes before any shortcut of the window can.
inline bool claimsBeforeShortcuts(const QKeyEvent* event)
{
    for (const Qt::Key key : {Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_F2, Qt::Key_Return,
                              Qt::Key_Enter, Qt::Key_Space})
        if (isPlain(event, key))
            return true;
    return false;
}

} // namespace ListRowKeys
