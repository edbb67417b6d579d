#include "BrelvoMac/Inspector/TypingLineEdit.h"

#include <QKeyEvent>

#include "BrelvoMac/Inspector/EmojiLineEditFormats.h"

TypingLineEdit::TypingLineEdit(QWidget* parent)
    : QLineEdit(parent)
{
    new EmojiLineEditFormats(this);
}

ProjectDocumentEditor TypingLineEdit::typingEditor(const ProjectDocumentEditor& editor,
                                                   const QString& target)
{
    if (const std::optional<TypingUndoEdit> typed = m_keystroke.edit(target, cursorPosition()))
        return editor.typing(*typed);
    return editor;
}

void TypingLineEdit::keyPressEvent(QKeyEvent* event)
{
    m_keystroke.begin(event, cursorPosition(), hasSelectedText());
    QLineEdit::keyPressEvent(event);
    m_keystroke.end();
}

void TypingLineEdit::focusOutEvent(QFocusEvent* event)
{
    m_keystroke.endSession();
    QLineEdit::focusOutEvent(event);
}
