#pragma once

#include <QColor>
#include <QFrame>
#include <QList>
#include <QPixmap>
#include <QString>

#include "BrelvoMac/Overview/ProjectOverviewContent.h"

class QGridLayout;
class QLabel;
class QVBoxLayout;

QColor overviewAccentColor(OverviewAccent accent, const QPalette& palette);
// The symbol drawn in one colour.
QPixmap overviewSymbolPixmap(const QString& systemImage, int size, const QColor& color);

// A grid whose column count follows its width: as many columns of at least `minimumColumnWidth`
// as fit, never fewer than one.
class OverviewAdaptiveGrid : public QWidget
{
    Q_OBJECT

public:
    OverviewAdaptiveGrid(int minimumColumnWidth, int spacing, QWidget* parent = nullptr);
    void addTile(QWidget* tile);
    int columnCount() const { return m_columns; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(int columns);

    int m_minimumColumnWidth;
    int m_spacing;
    int m_columns = 0;
    QGridLayout* m_grid = nullptr;
    QList<QWidget*> m_tiles;
};

// The frame of every overview section: an icon tile, title and subtitle over the content, on a
// rounded card with an accent bar along its leading edge.
class OverviewDashboardCard : public QFrame
{
    Q_OBJECT

public:
    OverviewDashboardCard(const QString& title, const QString& subtitle, const QString& systemImage,
                          OverviewAccent accent, QWidget* parent = nullptr);

    QVBoxLayout* contentLayout() const { return m_content; }
    QString title() const;
    QString subtitle() const;
    void setSubtitle(const QString& subtitle);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    OverviewAccent m_accent;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    QVBoxLayout* m_content = nullptr;
};

// A compact figure with a symbol: value over title.
class OverviewStatPill : public QFrame
{
    Q_OBJECT

public:
    explicit OverviewStatPill(const OverviewFigure& figure, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A metric tile of the overview's headline grid.
class OverviewMetricCard : public QFrame
{
    Q_OBJECT

public:
    explicit OverviewMetricCard(const OverviewFigure& figure, QWidget* parent = nullptr);
    QString value() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_value = nullptr;
};

// A label and a selectable value.
class OverviewKeyValueRow : public QWidget
{
    Q_OBJECT

public:
    explicit OverviewKeyValueRow(const OverviewKeyValue& row, QWidget* parent = nullptr);
};

// A tinted tile with a symbol, title and wrapping detail: the target and insight rows.
class OverviewTargetRow : public QFrame
{
    Q_OBJECT

public:
    OverviewTargetRow(const OverviewTarget& target, int minimumHeight, double backgroundOpacity,
                      QWidget* parent = nullptr);
    const OverviewTarget& target() const { return m_target; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    OverviewTarget m_target;
    double m_backgroundOpacity;
};
