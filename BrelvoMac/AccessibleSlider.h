#pragma once

#include <QString>

class QWidget;

// What a hand-drawn slider tells screen readers: they find it as a slider named after its
// title, with its numbers and step through the value interface and the text its label shows as
// its value text. The desktop's bridge passes on only the number as the value, so the shown
// text also leads the description ("18%, Drag to adjust"). A widget that inherits this is given
// that interface once `installFactory` has run.
class AccessibleSliderControl
{
public:
    virtual ~AccessibleSliderControl() = default;

    virtual double accessibleValue() const = 0;
    virtual double accessibleMinimum() const = 0;
    virtual double accessibleMaximum() const = 0;
    virtual double accessibleStep() const = 0;
    virtual QString accessibleValueText() const = 0;
    // A reader sets the value: written as one edit, as a key press would.
    virtual void setAccessibleValue(double value) = 0;

    // Once per process.
    static void installFactory();
    // The description readers get: the shown text, then the control's own hint.
    static QString description(const QString& valueText, const QString& hint);
    // Tells readers that the value of `slider` changed.
    static void notifyValueChanged(QWidget* slider, double value);
};
