#pragma once

#include <QString>

#include <optional>

// One keystroke's edit of a text, as a text view describes it to the undo coalescing.
struct TypingUndoEdit
{
    QString target; // what is typed into, e.g. one block of one slide
    qint64 caretBefore = 0;
    qint64 caretAfter = 0;
    qint64 timeMs = 0; // a monotonic clock
    QString styleKey;  // the typing style; a change starts a new step
    bool operator==(const TypingUndoEdit&) const = default;
};

// Decides whether a keystroke continues the burst of typing whose undo step is still the newest
// one, so that a burst undoes as one step as in any text editor. A burst ends when the target or
// the style changes, the caret moved elsewhere since the last keystroke, about a second passed
// without one, or anything else touched the undo stack (its revision moved on).
class TypingUndoCoalescer
{
public:
    static constexpr qint64 kPauseMs = 1000;

    bool continuesBurst(const TypingUndoEdit& edit, quint64 undoRevision) const;
    // The edit was applied; `undoRevision` is the stack's revision after it.
    void record(const TypingUndoEdit& edit, quint64 undoRevision);
    void endBurst() { m_last.reset(); }

private:
    std::optional<TypingUndoEdit> m_last;
    quint64 m_revision = 0;
};
