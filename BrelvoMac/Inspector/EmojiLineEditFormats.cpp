#include "BrelvoMac/Inspector/EmojiLineEditFormats.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTextCharFormat>

#include "rendering/EmojiTextRuns.h"

EmojiLineEditFormats::EmojiLineEditFormats(QLineEdit* field)
    : QObject(field)
    , m_field(field)
{
    if (!EmojiTextRuns::emojiFontInstalled())
        return;
    field->installEventFilter(this);
    connect(field, &QLineEdit::textChanged, this, &EmojiLineEditFormats::apply);
}

bool EmojiLineEditFormats::eventFilter(QObject* watched, QEvent* event)
{
    // A text set while the field's signals were blocked gets its formats before it shows.
    if (watched == m_field && event->type() == QEvent::Paint && m_field->text() != m_text)
        apply();
    if (watched == m_field && event->type() == QEvent::InputMethod && !m_applying) {
        // A composition shows its own formats; once it ends, the emoji get theirs again.
        m_composing = !static_cast<QInputMethodEvent*>(event)->preeditString().isEmpty();
        if (!m_composing)
            QMetaObject::invokeMethod(this, &EmojiLineEditFormats::apply, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void EmojiLineEditFormats::apply()
{
    if (m_composing || m_field->isReadOnly() || m_field->echoMode() != QLineEdit::Normal)
        return;
    const QString text = m_field->text();
    m_text = text;
    QList<QInputMethodEvent::Attribute> attributes;
    QTextCharFormat emoji;
    emoji.setFontFamilies(QStringList{EmojiTextRuns::emojiFamily()});
    emoji.setFontStyleStrategy(QFont::NoFontMerging);
    // The field places the formats from its caret.
    const int caret = m_field->cursorPosition();
    for (const EmojiTextRuns::Run& run : EmojiTextRuns::find(text)) {
        if (EmojiTextRuns::emojiFontCovers(QStringView(text).mid(run.location, run.length)))
            attributes.append(
                {QInputMethodEvent::TextFormat, int(run.location) - caret, int(run.length), emoji});
    }
    // Text without emoji and without earlier formats needs no event at all.
    if (attributes.isEmpty() && !m_formatted)
        return;
    m_formatted = !attributes.isEmpty();
    m_applying = true;
    QInputMethodEvent event(QString(), attributes);
    QCoreApplication::sendEvent(m_field, &event);
    m_applying = false;
}
