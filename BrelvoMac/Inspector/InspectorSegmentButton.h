#pragma once

#include <QEvent>
#include <QList>
#include <QPainterPath>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>

#include <algorithm>

#include "BrelvoMac/Inspector/InspectorControlPalette.h"

// One segment of a picker in the inspector column. Segments share a column that may be only 256
// points wide, so a segment may shrink below its title, which it then elides; its accessible
// name and tooltip keep the whole title.
class InspectorSegmentButton : public QToolButton
{
public:
    InspectorSegmentButton(const QString& title, QWidget* parent)
        : QToolButton(parent)
        , m_title(title)
    {
        setText(title);
        setToolTip(title);
        setAccessibleName(title);
    }

    QString title() const { return m_title; }
    QSize sizeHint() const override
    {
        return {fontMetrics().horizontalAdvance(m_title) + kSegmentPadding,
                QToolButton::sizeHint().height()};
    }
    QSize minimumSizeHint() const override { return {24, QToolButton::sizeHint().height()}; }

    static constexpr int kSegmentPadding = 8;

protected:
    // The chosen segment is drawn flat in the button colour its row gave it
    // (InspectorControlPalette::tintCheckedSegments): the style would darken and desaturate it
    // until, on a dark palette, it hardly differed from the others. With the keys here, a ring
    // shows it on either kind of segment: the style draws none on a tool button.
    void paintEvent(QPaintEvent* event) override
    {
        if (isChecked()) {
            QStylePainter painter(this);
            QStyleOptionToolButton option;
            initStyleOption(&option);
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath shape;
            shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
            painter.fillPath(shape, palette().color(QPalette::Button));
            option.state &= ~(QStyle::State_Sunken | QStyle::State_On | QStyle::State_MouseOver);
            painter.drawControl(QStyle::CE_ToolButtonLabel, option);
        } else {
            QToolButton::paintEvent(event);
        }
        if (hasFocus()) {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            // On the chosen fill, in its title's colour, which is chosen to read on it; on the
            // others, standing out from their gradient up to a quarter lighter than the button.
            const QColor ring =
                isChecked() ? palette().color(QPalette::ButtonText)
                            : InspectorControlPalette::focusRing(
                                  palette(), palette().color(QPalette::Button).lighter(125));
            painter.setPen(QPen(ring, 2));
            painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 2, 2);
        }
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QToolButton::resizeEvent(event);
        elide();
    }
    // The picker sets a smaller font after the segments took their widths.
    void changeEvent(QEvent* event) override
    {
        QToolButton::changeEvent(event);
        if (event->type() == QEvent::FontChange)
            elide();
    }

private:
    void elide()
    {
        const int room = qMax(0, width() - 4);
        const QString shown = fontMetrics().elidedText(m_title, Qt::ElideRight, room);
        if (shown != text())
            setText(shown);
    }

    QString m_title;
};

// The widths that segments wanting `wanted` get from `available`: all they want where it
// suffices, else one cap for all, so short titles stay whole and only the longest are elided.
inline QList<int> sharedSegmentWidths(const QList<int>& wanted, int available)
{
    int total = 0;
    for (int width : wanted)
        total += width;
    if (total <= available || wanted.isEmpty())
        return wanted;
    QList<int> sorted = wanted;
    std::sort(sorted.begin(), sorted.end());
    int left = std::max(available, 0);
    int cap = 0;
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        const int share = left / int(sorted.size() - i);
        if (sorted[i] > share) {
            cap = share;
            break;
        }
        left -= sorted[i];
        cap = sorted[i];
    }
    QList<int> result;
    for (int width : wanted)
        result.append(std::min(width, cap));
    return result;
}
