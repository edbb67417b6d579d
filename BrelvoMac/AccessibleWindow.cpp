#include "BrelvoMac/AccessibleWindow.h"

#include <QAccessibleWidget>
#include <QMetaObject>
#include <QWidget>

namespace {

// The nearest Qt class the window's own class derives from: only plain widgets and frames are
// ours to describe; every Qt control and window kind has its own interface.
bool isPlainWidget(const QObject* object)
{
    const QMetaObject* meta = object->metaObject();
    while (meta && !QByteArray(meta->className()).startsWith('Q'))
        meta = meta->superClass();
    if (!meta)
        return false;
    const QByteArray name = meta->className();
    return name == "QWidget" || name == "QFrame";
}

class AccessibleTopLevel : public QAccessibleWidget
{
public:
    AccessibleTopLevel(QWidget* widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role)
    {}

    QString text(QAccessible::Text t) const override
    {
        // A popup has no title bar, so its accessible name is its title.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return widget()->windowTitle();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* windowFactory(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    // Asked once per class of the object, most derived first: answer that first question only.
    if (!widget || !widget->isWindow() ||
        className != QLatin1String(object->metaObject()->className()) || !isPlainWidget(object))
        return nullptr;
    const Qt::WindowType type = widget->windowType();
    const QAccessible::Role role =
        type == Qt::Dialog || type == Qt::Sheet ? QAccessible::Dialog : QAccessible::Window;
    return new AccessibleTopLevel(widget, role);
}

} // namespace

namespace AccessibleWindow {

void installFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(windowFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace AccessibleWindow
