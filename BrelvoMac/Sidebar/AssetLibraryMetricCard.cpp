/*
 * Draws a metric tile as two labels on a rounded, palette-coloured panel, and builds a grid of
 * such tiles whose values are replaced later through setValue().
 */
#include "BrelvoMac/Sidebar/AssetLibraryMetricCard.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "BrelvoMac/Sidebar/AdaptiveTileGrid.h"
#include "BrelvoMac/Sidebar/SidebarTextStyles.h"

AssetLibraryMetricCard::AssetLibraryMetricCard(const QString& title, const QString& value,
                                               QWidget* parent)
    : QFrame(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(4);
    m_value = SidebarTextStyles::label(value, SidebarTextStyles::Style::title3, this);
    m_title = SidebarTextStyles::label(title, SidebarTextStyles::Style::caption, this);
    layout->addWidget(m_value);
    layout->addWidget(m_title);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QString AssetLibraryMetricCard::title() const
{
    return m_title->text();
}

QString AssetLibraryMetricCard::value() const
{
    return m_value->text();
}

void AssetLibraryMetricCard::setValue(const QString& value)
{
    m_value->setText(value);
}

void AssetLibraryMetricCard::paintEvent(QPaintEvent*)
{
    // Colours are read from the palette at each paint, so a repaint after a change of appearance
    // picks up the new ones.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset keeps the one-pixel edge inside the widget: at a width of 140 the path
    // runs from 0.5 to 139.5 and its stroke covers 0 to 140.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    QColor fill = palette().color(QPalette::AlternateBase);
    painter.fillPath(path, fill);
    QColor edge = palette().color(QPalette::Mid);
    edge.setAlpha(80);
    painter.setPen(edge);
    painter.drawPath(path);
}

AdaptiveTileGrid* metricTilesGrid(const QStringList& titles, QWidget* parent)
{
    auto* grid = new AdaptiveTileGrid(140, 10, parent);
    QList<QWidget*> tiles;
    // Tiles keep the order of the titles, which lets a caller match values to them by index.
    for (const QString& title : titles)
        tiles.append(new AssetLibraryMetricCard(title, QStringLiteral("0")));
    grid->setTiles(tiles);
    return grid;
}
