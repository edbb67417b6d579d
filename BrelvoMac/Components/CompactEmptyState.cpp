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
    auto* heading = new QLabel(title, this);
    heading->setTextFormat(Qt::PlainText);
    QFont bold = heading->font();
    bold.setWeight(QFont::DemiBold);
    heading->setFont(bold);
    texts->addWidget(heading);
    auto* body = new QLabel(message, this);
    body->setTextFormat(Qt::PlainText);
    body->setWordWrap(true);
    QFont small = body->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    body->setFont(small);
    texts->addWidget(body);
    layout->addLayout(texts, 1);
}
