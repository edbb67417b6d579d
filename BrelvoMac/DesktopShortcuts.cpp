/*
 * Tests key combinations against a fixed set and swaps a command's combination through the remap
 * table; the swap does not consult the test, so a combination without a table row comes back
 * unchanged.
 */
#include "BrelvoMac/DesktopShortcuts.h"

namespace DesktopShortcuts {

bool isReserved(QKeyCombination key)
{
    // Numeric-pad keys carry an extra modifier; dropping it makes keypad arrows compare like the
    // others.
    const Qt::KeyboardModifiers modifiers = key.keyboardModifiers() & ~Qt::KeypadModifier;
    if (modifiers & Qt::MetaModifier)
        return true;
    // An exact match: Ctrl+Alt+Shift+T is not reserved.
    if (modifiers != (Qt::ControlModifier | Qt::AltModifier))
        return false;
    switch (key.key()) {
    case Qt::Key_T:
    case Qt::Key_L:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

bool isReserved(const QKeySequence& sequence)
{
    // One reserved press is enough; an empty sequence gives false.
    for (int i = 0; i < sequence.count(); ++i) {
        if (isReserved(sequence[i]))
            return true;
    }
    return false;
}

const QList<Remap>& remaps()
{
    static const QList<Remap> table = {
        {QStringLiteral("Add Text Block"), Qt::CTRL | Qt::ALT | Qt::Key_T,
         Qt::CTRL | Qt::SHIFT | Qt::Key_T},
    };
    return table;
}

QKeyCombination resolved(QKeyCombination wanted)
{
    for (const Remap& remap : remaps()) {
        if (remap.wanted == wanted)
            return remap.replacement;
    }
    return wanted;
}

} // namespace DesktopShortcuts
