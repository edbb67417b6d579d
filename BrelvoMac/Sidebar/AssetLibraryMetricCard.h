#pragma once

#include <QFrame>
#include <QString>
#include <QStringList>

class AdaptiveTileGrid;
class QLabel;

// One tile of a destination's metrics grid: a bold value over a caption title.
class AssetLibraryMetricCard : public QFrame
{
    Q_OBJECT

public:
    AssetLibraryMetricCard(const QString& title, const QString& value, QWidget* parent = nullptr);

    QString title() const;
    QString value() const;
    void setValue(const QString& value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_title = nullptr;
    QLabel* m_value = nullptr;
};

// A destination's grid of metric tiles, one per title, each showing 0 until its first refresh.
AdaptiveTileGrid* metricTilesGrid(const QStringList& titles, QWidget* parent);
