#pragma once

#include <QLineEdit>

#include "BrelvoMac/TypingUndoKeystroke.h"
#include "model/ProjectDocumentEditor.h"

// A one-line inspector field whose typing undoes in bursts, as in any text editor, instead of
// one step per character. Its emoji sequences show whole, in the colour-emoji font.
class TypingLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TypingLineEdit(QWidget* parent = nullptr);

    // `editor` joined to the burst of typing when the change comes from a typing key; `target`
    // names what the field edits (the field and its owner).
    ProjectDocumentEditor typingEditor(const ProjectDocumentEditor& editor, const QString& target);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    TypingUndoKeystroke m_keystroke;
};
