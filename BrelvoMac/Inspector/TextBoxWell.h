#pragma once

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <functional>
#include <optional>

#include "BrelvoMac/Inspector/EmojiTextHighlighter.h"
#include "BrelvoMac/TypingUndoKeystroke.h"
#include "model/ProjectDocumentEditor.h"

// A multi-line field that writes every change and is refreshed only where the user is not
// typing, so a refresh after each keystroke never moves the caret.
class CommittingTextEdit : public QPlainTextEdit
{
public:
    explicit CommittingTextEdit(std::function<void(const QString&)> write, QWidget* parent)
        : QPlainTextEdit(parent)
        , m_write(std::move(write))
    {
        setTabChangesFocus(true);
        new EmojiTextHighlighter(document());
        connect(this, &QPlainTextEdit::textChanged, this, [this] {
            if (!m_refreshing)
                m_write(toPlainText());
        });
    }

    // The height the field asks for when its layout has room; none keeps the widget's own.
    void setIdealHeight(int height) { m_idealHeight = height; }
    QSize sizeHint() const override
    {
        const QSize hint = QPlainTextEdit::sizeHint();
        return m_idealHeight > 0 ? QSize(hint.width(), m_idealHeight) : hint;
    }

    // `editor` joined to the burst of typing while a typing key writes.
    ProjectDocumentEditor typingEditor(const ProjectDocumentEditor& editor, const QString& target)
    {
        if (const auto typed = m_keystroke.edit(target, textCursor().position()))
            return editor.typing(*typed);
        return editor;
    }

    // A new owner (another block) always shows its own text.
    void present(const QString& ownerId, const QString& text)
    {
        if (ownerId == m_ownerId && (hasFocus() || toPlainText() == text))
            return;
        m_ownerId = ownerId;
        m_refreshing = true;
        setPlainText(text);
        m_refreshing = false;
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const QTextCursor cursor = textCursor();
        m_keystroke.begin(event, cursor.position(), cursor.hasSelection());
        if (TypingUndoKeystroke::isTypingKey(event)) {
            const qint64 now = TypingUndoKeystroke::now();
            if (m_lastTypedMs && now - *m_lastTypedMs >= TypingUndoCoalescer::kPauseMs)
                endUndoGroup();
            m_lastTypedMs = now;
        }
        QPlainTextEdit::keyPressEvent(event);
        m_keystroke.end();
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        m_keystroke.endSession();
        endUndoGroup();
        QPlainTextEdit::focusOutEvent(event);
    }

private:
    // The field's own Ctrl+Z undoes one burst of typing, as the window's Undo does: the text
    // document joins a typed character to the previous one only while it counts as modified.
    void endUndoGroup() { document()->setModified(false); }

    std::function<void(const QString&)> m_write;
    std::optional<qint64> m_lastTypedMs;
    QString m_ownerId;
    bool m_refreshing = false;
    int m_idealHeight = 0;
    TypingUndoKeystroke m_keystroke;
};

// The text block's editor: borderless, 96 to 180 points high (132 where there is room), in a
// rounded well filled with the text background and outlined in the separator colour.
class TextBoxWell final : public QWidget
{
public:
    static constexpr int kMinimumHeight = 96;
    static constexpr int kIdealHeight = 132;
    static constexpr int kMaximumHeight = 180;
    static constexpr int kInset = 6;

    TextBoxWell(CommittingTextEdit* editor, QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("textBlockTextBox"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(kInset, kInset, kInset, kInset);
        editor->setParent(this);
        editor->setFrameShape(QFrame::NoFrame);
        editor->setMinimumHeight(kMinimumHeight);
        editor->setMaximumHeight(kMaximumHeight);
        editor->setIdealHeight(kIdealHeight);
        editor->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // The well draws the background, so its corners stay round.
        QPalette clear = editor->palette();
        clear.setColor(QPalette::Base, Qt::transparent);
        editor->setPalette(clear);
        editor->viewport()->setAutoFillBackground(false);
        layout->addWidget(editor);
    }

    // The inspector's scroll column lays its cards out at their minimum heights, so the box
    // asks for its ideal height there.
    QSize minimumSizeHint() const override
    {
        return {QWidget::minimumSizeHint().width(), kIdealHeight + 2 * kInset};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath well;
        well.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        painter.fillPath(well, palette().color(QPalette::Base));
        QColor outline = palette().color(QPalette::Mid);
        outline.setAlphaF(0.7f);
        painter.setPen(QPen(outline, 1));
        painter.drawPath(well);
    }
};
