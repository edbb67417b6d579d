#pragma once

#include <QEvent>
#include <QList>
#include <QPainterPath>
#include <QStyleOptionFocusRect>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>

#include <algorithm>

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
    // until, on a dark palette, it hardly differed from the others.
    void paintEvent(QPaintEvent* event) override
    {
        if (!isChecked()) {
            QToolButton::paintEvent(event);
            return;
        }
        QStylePainter painter(this);
        QStyleOptionToolButton option;
        initStyleOption(&option);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        painter.fillPath(shape, palette().color(QPalette::Button));
        option.state &= ~(QStyle::State_Sunken | QStyle::State_On | QStyle::State_MouseOver);
        painter.drawControl(QStyle::CE_ToolButtonLabel, option);
        if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = rect().adjusted(2, 2, -2, -2);
            painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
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
