/*
 * Compares a keystroke with the last recorded one; without a recorded one no burst continues.
 */
#include "model/TypingUndoCoalescer.h"

bool TypingUndoCoalescer::continuesBurst(const TypingUndoEdit& edit, quint64 undoRevision) const
{
    if (!m_last || undoRevision != m_revision)
        return false;
    // A pause of 999 ms continues the burst, 1000 ms or a negative one does not.
    const qint64 pause = edit.timeMs - m_last->timeMs;
    return edit.target == m_last->target && edit.styleKey == m_last->styleKey &&
           edit.caretBefore == m_last->caretAfter && pause >= 0 && pause < kPauseMs;
}

void TypingUndoCoalescer::record(const TypingUndoEdit& edit, quint64 undoRevision)
{
    m_last = edit;
    m_revision = undoRevision;
}
