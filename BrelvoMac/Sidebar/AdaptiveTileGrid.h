#pragma once

#include <QList>
#include <QWidget>

class QGridLayout;

// A grid of equally wide tiles whose column count follows the width: as many columns of at
// least the minimum width as fit, each stretched to share the row.
class AdaptiveTileGrid : public QWidget
{
    Q_OBJECT

public:
    explicit AdaptiveTileGrid(int minimumTileWidth, int spacing = 10, QWidget* parent = nullptr);

    void setTiles(const QList<QWidget*>& tiles); // takes ownership; old tiles are deleted
    const QList<QWidget*>& tiles() const { return m_tiles; }
    int columnCount() const { return m_columns; }

    // The columns that fit a width.
    static int columnsFor(int width, int minimumTileWidth, int spacing);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();

    QGridLayout* m_grid = nullptr;
    QList<QWidget*> m_tiles;
    int m_minimumTileWidth = 0;
    int m_spacing = 0;
    int m_columns = 1;
};
