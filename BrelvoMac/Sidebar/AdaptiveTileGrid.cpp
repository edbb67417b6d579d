/*
 * Arranges tiles in a grid and moves them when the width allows a different number of columns.
 * Both a new tile list and a resize lead to relayout(), which rebuilds the grid only if the column
 * count has changed.
 */
#include "BrelvoMac/Sidebar/AdaptiveTileGrid.h"

#include <QGridLayout>
#include <QResizeEvent>

#include <algorithm>

AdaptiveTileGrid::AdaptiveTileGrid(int minimumTileWidth, int spacing, QWidget* parent)
    : QWidget(parent)
    , m_grid(new QGridLayout(this))
    , m_minimumTileWidth(minimumTileWidth)
    , m_spacing(spacing)
{
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(spacing);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

int AdaptiveTileGrid::columnsFor(int width, int minimumTileWidth, int spacing)
{
    // N columns need N minimum widths and N-1 gaps, so one gap is added to the width before
    // dividing. With minimum 100 and spacing 10, width 320 gives 330 / 110 = 3 columns and 319
    // gives 2. The outer max keeps one column in a narrow widget, the inner one prevents division
    // by zero.
    return std::max(1, (width + spacing) / std::max(1, minimumTileWidth + spacing));
}

void AdaptiveTileGrid::setTiles(const QList<QWidget*>& tiles)
{
    for (QWidget* tile : std::as_const(m_tiles)) {
        m_grid->removeWidget(tile);
        // Tiles that are also in the new list survive, so a caller may pass some of them again.
        if (!tiles.contains(tile))
            delete tile;
    }
    m_tiles = tiles;
    for (QWidget* tile : tiles)
        tile->setParent(this);
    // columnsFor() never returns 0, so relayout() cannot take its early exit.
    m_columns = 0; // force a layout
    relayout();
}

void AdaptiveTileGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void AdaptiveTileGrid::relayout()
{
    const int columns = columnsFor(width(), m_minimumTileWidth, m_spacing);
    if (columns == m_columns)
        return;
    for (QWidget* tile : std::as_const(m_tiles))
        m_grid->removeWidget(tile);
    // QGridLayout does not shrink its column count. Going from 3 columns to 2, the third would
    // keep its stretch and hold an empty strip.
    for (int c = 0; c < m_grid->columnCount(); ++c)
        m_grid->setColumnStretch(c, 0);
    m_columns = columns;
    for (int i = 0; i < m_tiles.size(); ++i) {
        m_grid->addWidget(m_tiles[i], i / columns, i % columns);
        // A widget given a new parent is hidden until it is shown.
        m_tiles[i]->show();
    }
    for (int c = 0; c < columns; ++c)
        m_grid->setColumnStretch(c, 1);
}
