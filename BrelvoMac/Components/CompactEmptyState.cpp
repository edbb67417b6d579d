/*
 * Builds a top-aligned icon beside a title over a smaller, wrapping message. The two labels are
 * where the texts are kept, so the getters read them back and setTexts changes both in place,
 * while the symbol stays as constructed.
 */
#include "BrelvoMac/Components/CompactEmptyState.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "BrelvoMac/SymbolIcons.h"

CompactEmptyState::CompactEmptyState(const QString& symbol, const QString& title,
                                     const QString& message, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(8);
    auto* icon = new QLabel(this);
    icon->setFixedWidth(24);
    icon->setPixmap(symbolIcon(symbol).pixmap(20, 20));
    layout->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = new QLabel(title, this);
    // Plain text shows a title such as "<b>A</b>" literally; QLabel's default would detect markup
    // and render it.
    m_title->setTextFormat(Qt::PlainText);
    QFont bold = m_title->font();
    bold.setWeight(QFont::DemiBold);
    m_title->setFont(bold);
    texts->addWidget(m_title);
    m_message = new QLabel(message, this);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    QFont small = m_message->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    m_message->setFont(small);
    texts->addWidget(m_message);
    // The stretch gives the spare width to the texts, which the wrapping message needs.
    layout->addLayout(texts, 1);
}

QString CompactEmptyState::title() const
{
    return m_title->text();
}

QString CompactEmptyState::message() const
{
    return m_message->text();
}

void CompactEmptyState::setTexts(const QString& title, const QString& message)
{
    m_title->setText(title);
    m_message->setText(message);
}
