#include "BrelvoMac/WorkspacePlaceholderView.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

WorkspacePlaceholderView::WorkspacePlaceholderView(const QString& title, const QString& detail,
                                                   QWidget* parent)
    : QWidget(parent)
    , m_title(title)
{
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Sunken);

    auto* heading = new QLabel(title, frame);
    heading->setTextFormat(Qt::PlainText);
    heading->setAlignment(Qt::AlignCenter);
    QFont font = heading->font();
    font.setPointSizeF(font.pointSizeF() * 1.3);
    font.setBold(true);
    heading->setFont(font);

    auto* text = new QLabel(detail, frame);
    text->setTextFormat(Qt::PlainText);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    text->setForegroundRole(QPalette::PlaceholderText);

    auto* inner = new QVBoxLayout(frame);
    inner->addStretch();
    inner->addWidget(heading);
    inner->addWidget(text);
    inner->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(frame);
}
