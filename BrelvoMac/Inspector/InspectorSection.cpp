/*
 * Builds a card with a heading above an initially empty content column, and paints the card
 * itself. Colours are taken from the widget's palette at each paint, so no colour is stored here.
 */
#include "BrelvoMac/Inspector/InspectorSection.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "BrelvoMac/Inspector/InspectorControlPalette.h"

InspectorSection::InspectorSection(const QString& title, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("inspectorSection"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);
    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("inspectorSectionTitle"));
    // Without this, QLabel could detect markup in a title and render it as rich text.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(InspectorControlPalette::headlineFont(font()));
    layout->addWidget(m_title);
    m_content = new QVBoxLayout;
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(8);
    m_content->setAlignment(Qt::AlignTop);
    layout->addLayout(m_content);
}

void InspectorSection::setTitle(const QString& title)
{
    m_title->setText(title);
}

QString InspectorSection::title() const
{
    return m_title->text();
}

void InspectorSection::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the one-pixel outline inside the widget: at width 200 the path
    // runs from 0.5 to 199.5, so the stroke covers 0 to 200.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(card, 8, 8);
    painter.fillPath(path, InspectorControlPalette::controlBackground(palette()));
    painter.setPen(QPen(InspectorControlPalette::secondary(palette(), 0.12), 1));
    painter.drawPath(path);
}
