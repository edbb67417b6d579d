#pragma once

#include <QComboBox>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QWheelEvent>

#include <algorithm>

// A pop-up menu of the inspector column. Scrolling the column over a menu must not change it:
// the wheel reaches the menu only once the user has focused it, else the column scrolls. A
// title longer than the narrow column allows ends in an ellipsis instead of being cut off.
class InspectorComboBox : public QComboBox
{
public:
    explicit InspectorComboBox(QWidget* parent = nullptr)
        : QComboBox(parent)
    {
        setFocusPolicy(Qt::StrongFocus);
    }

    // The menu may be narrower than its longest title, which it then elides.
    QSize minimumSizeHint() const override
    {
        QSize size = QComboBox::minimumSizeHint();
        size.setWidth(std::min(size.width(), kMinimumWidth));
        return size;
    }

    static constexpr int kMinimumWidth = 80;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option,
                                              QStyle::SC_ComboBoxEditField, this);
        int width = field.width();
        if (!option.currentIcon.isNull())
            width -= option.iconSize.width() + 4;
        option.currentText =
            option.fontMetrics.elidedText(option.currentText, Qt::ElideRight, qMax(0, width));
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    }

    void wheelEvent(QWheelEvent* event) override
    {
        if (hasFocus())
            QComboBox::wheelEvent(event);
        else
            event->ignore();
    }
};
