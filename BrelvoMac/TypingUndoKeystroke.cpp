/*
 * Describes the key a text field is handling as an undo edit. begin() stores the caret for a
 * typing key and clears it for any other, and that stored caret is what makes edit() answer at
 * all. edit() joins it with the target, session number, time and style key.
 */
#include "BrelvoMac/TypingUndoKeystroke.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QKeySequence>

namespace {

std::function<qint64()>& clockOverride()
{
    static std::function<qint64()> clock;
    return clock;
}

} // namespace

bool TypingUndoKeystroke::isTypingKey(const QKeyEvent* event)
{
    // Tested ahead of the Delete key, since Shift+Delete is a Cut shortcut on some platforms and
    // would pass as typing below.
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut))
        return false;
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)
        return true;
    if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return false;
    const QString text = event->text();
    // Return delivers '\r', which is not printable, so it is let in by name.
    return !text.isEmpty() && (text.at(0).isPrint() || text.at(0) == u'\r');
}

void TypingUndoKeystroke::begin(const QKeyEvent* event, qint64 caret, bool hasSelection,
                                const QString& styleKey)
{
    m_caretBefore.reset();
    if (!isTypingKey(event))
        return;
    // Typing over a selection replaces it: a step of its own.
    m_caretBefore = hasSelection ? -1 : caret;
    m_styleKey = styleKey;
}

std::optional<TypingUndoEdit> TypingUndoKeystroke::edit(const QString& target, qint64 caretAfter)
{
    if (!m_caretBefore)
        return std::nullopt;
    // The session number is part of the target: "title" in session 2 becomes "title#2", which no
    // longer equals the "title#1" of the burst before.
    TypingUndoEdit edit{target + u'#' + QString::number(m_session), *m_caretBefore, caretAfter,
                        now(), m_styleKey};
    // A key that writes twice continues from its own first write.
    m_caretBefore = caretAfter;
    return edit;
}

qint64 TypingUndoKeystroke::now()
{
    if (clockOverride())
        return clockOverride()();
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

void TypingUndoKeystroke::setClockForTesting(std::function<qint64()> clock)
{
    clockOverride() = std::move(clock);
}
