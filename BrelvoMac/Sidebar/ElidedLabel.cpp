/*
 * Keeps the full text apart from the text the label displays, and works out the displayed one
 * again on each new text and each resize.
 */
#include "BrelvoMac/Sidebar/ElidedLabel.h"

#include <QResizeEvent>

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent, Qt::TextElideMode mode)
    : QLabel(parent)
    , m_mode(mode)
{
    setTextFormat(Qt::PlainText);
    // An ignored width hint, with the zero minimum width below, lets a layout make the label
    // narrower than its text.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setFullText(text);
}

void ElidedLabel::setFullText(const QString& text)
{
    m_fullText = text;
    updateElided();
}

QSize ElidedLabel::minimumSizeHint() const
{
    return QSize(0, QLabel::minimumSizeHint().height());
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    updateElided();
}

void ElidedLabel::updateElided()
{
    // Line breaks in document text would make a one-line label grow.
    QString flat = m_fullText;
    flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const int available = std::max(0, contentsRect().width());
    setText(available > 0 ? fontMetrics().elidedText(flat, m_mode, available) : flat);
}
