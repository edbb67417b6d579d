/*
 * Paints a shortened copy of the text when the unfocused field is too narrow for it, and leaves
 * other cases to QLineEdit. The stored text is not changed, so text() and editing keep the whole
 * name.
 */
#include "BrelvoMac/Sidebar/ElidingLineEdit.h"

#include <QPainter>
#include <QStyleOptionFrame>

namespace {

// QLineEdit's own horizontal text margin.
constexpr int kTextMargin = 2;

} // namespace

ElidingLineEdit::ElidingLineEdit(QWidget* parent)
    : QLineEdit(parent)
{}

QRect ElidingLineEdit::textRect() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const QMargins margins = textMargins();
    return contents.adjusted(margins.left() + kTextMargin, margins.top(),
                             -margins.right() - kTextMargin, -margins.bottom());
}

QString ElidingLineEdit::shownText() const
{
    // In the other echo modes, returning the text whole makes paintEvent fall back to QLineEdit,
    // which hides or masks it. Drawing it here would reveal it.
    if (hasFocus() || echoMode() != QLineEdit::Normal)
        return text();
    return fontMetrics().elidedText(text(), Qt::ElideRight, std::max(0, textRect().width()));
}

void ElidingLineEdit::paintEvent(QPaintEvent* event)
{
    const QString shown = shownText();
    if (shown == text()) {
        QLineEdit::paintEvent(event);
        return;
    }
    // Draw the frame and background as the field does, then the shortened name in place.
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.setFont(font());
    painter.drawText(textRect(), int(Qt::AlignLeft | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
}
