#include "BrelvoMac/AccessibleSlider.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace {

class AccessibleSliderWidget : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    AccessibleSliderWidget(QWidget* widget, AccessibleSliderControl* control)
        : QAccessibleWidget(widget, QAccessible::Slider)
        , m_control(control)
    {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return m_control->accessibleValueText();
        if (t == QAccessible::Description)
            return AccessibleSliderControl::description(m_control->accessibleValueText(),
                                                        QAccessibleWidget::text(t));
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return m_control->accessibleValue(); }
    void setCurrentValue(const QVariant& value) override
    {
        bool ok = false;
        const double v = value.toDouble(&ok);
        if (ok)
            m_control->setAccessibleValue(v);
    }
    QVariant maximumValue() const override { return m_control->accessibleMaximum(); }
    QVariant minimumValue() const override { return m_control->accessibleMinimum(); }
    QVariant minimumStepSize() const override { return m_control->accessibleStep(); }

private:
    AccessibleSliderControl* m_control;
};

QAccessibleInterface* sliderFactory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (auto* control = dynamic_cast<AccessibleSliderControl*>(widget))
        return new AccessibleSliderWidget(widget, control);
    return nullptr;
}

} // namespace

void AccessibleSliderControl::installFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(sliderFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

QString AccessibleSliderControl::description(const QString& valueText, const QString& hint)
{
    if (valueText.isEmpty())
        return hint;
    return hint.isEmpty() ? valueText : valueText + QStringLiteral(", ") + hint;
}

void AccessibleSliderControl::notifyValueChanged(QWidget* slider, double value)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleValueChangeEvent event(slider, value);
    QAccessible::updateAccessibility(&event);
    // The shown text travels in the description, so that changes too.
    QAccessibleEvent described(slider, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&described);
}
