#pragma once

#include <QWidget>

struct InspectorContext;

// One section of the inspector column. The column builds a section the first time its scope
// shows it and keeps it, so a refresh updates the controls in place (with their signals
// blocked) and never loses what the user is typing. Tab visits its controls from top to bottom
// as they are laid out, not in the order they were made.
class InspectorSectionWidget : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    virtual void refresh(const InspectorContext& context) = 0;

    // Chains the Tab order of the controls in `root`'s layouts in layout order.
    static void orderTabsByLayout(QWidget* root);

protected:
    bool event(QEvent* event) override;
};
