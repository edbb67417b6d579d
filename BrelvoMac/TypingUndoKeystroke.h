#pragma once

#include <QString>

#include <functional>
#include <optional>

#include "model/TypingUndoCoalescer.h"

class QKeyEvent;

// The typing key a text field is handling, so that the edit it writes can join the current
// burst of typing (TypingUndoCoalescer). A field calls begin() and end() around its base
// keyPressEvent and asks edit() while writing; edits outside a typing key (paste, cut, a
// toolbar command) get none and so are steps of their own.
class TypingUndoKeystroke
{
public:
    // Characters, Backspace and Delete; not paste, cut or any other Ctrl chord.
    static bool isTypingKey(const QKeyEvent* event);

    void begin(const QKeyEvent* event, qint64 caret, bool hasSelection,
               const QString& styleKey = {});
    void end() { m_caretBefore.reset(); }
    // Editing ended (focus left, the island closed): the next keystroke starts a new burst.
    void endSession() { ++m_session; }

    // The keystroke's edit of `target`, now ending at `caretAfter`.
    std::optional<TypingUndoEdit> edit(const QString& target, qint64 caretAfter);

    // Milliseconds on a monotonic clock; tests put their own clock in.
    static qint64 now();
    static void setClockForTesting(std::function<qint64()> clock);

private:
    std::optional<qint64> m_caretBefore;
    QString m_styleKey;
    quint64 m_session = 0;
};
