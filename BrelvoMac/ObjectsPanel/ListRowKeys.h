#pragma once

#include <QKeyCombination>
#include <QKeyEvent>

// The keys the panel's rows answer.
namespace ListRowKeys {

// Whether the event is the key, with exactly its modifiers; keypad and group-switch bits never
// change what a row key means.
inline bool matches(const QKeyEvent* event, QKeyCombination key)
{
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    return QKeyCombination(modifiers, Qt::Key(event->key())) == key;
}

} // namespace ListRowKeys
