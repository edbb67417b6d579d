#include "BrelvoMac/Inspector/InspectorSectionWidget.h"

#include <QEvent>
#include <QLayout>

namespace {

void collectTabStops(QLayout* layout, QList<QWidget*>& stops);

void collectTabStops(QWidget* widget, QList<QWidget*>& stops)
{
    if (widget->focusPolicy() & Qt::TabFocus)
        stops.append(widget);
    if (QLayout* layout = widget->layout())
        collectTabStops(layout, stops);
}

void collectTabStops(QLayout* layout, QList<QWidget*>& stops)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* widget = item->widget())
            collectTabStops(widget, stops);
        else if (QLayout* inner = item->layout())
            collectTabStops(inner, stops);
    }
}

} // namespace

void InspectorSectionWidget::orderTabsByLayout(QWidget* root)
{
    QList<QWidget*> stops;
    if (QLayout* layout = root->layout())
        collectTabStops(layout, stops);
    for (qsizetype i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops.at(i - 1), stops.at(i));
}

bool InspectorSectionWidget::event(QEvent* event)
{
    // Sections add their rows in their constructors, shared rows first: once they are all
    // made, before the section is first shown, the order follows the layout.
    if (event->type() == QEvent::Polish)
        orderTabsByLayout(this);
    return QWidget::event(event);
}
