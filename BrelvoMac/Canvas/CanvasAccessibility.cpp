#include "BrelvoMac/Canvas/CanvasAccessibility.h"

#include "BrelvoMac/Canvas/InteractiveSlideCanvas.h"

namespace {

// One object of the canvas, found again by its key on every question, so it always answers
// for the slide as shown now.
class CanvasObjectAccessible : public QAccessibleInterface
{
public:
    CanvasObjectAccessible(InteractiveSlideCanvas* canvas, QString key)
        : m_canvas(canvas)
        , m_key(std::move(key))
    {}

    bool isValid() const override { return element().has_value(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override
    {
        return m_canvas ? m_canvas->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        return m_canvas ? QAccessible::queryAccessibleInterface(m_canvas) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        const std::optional<CanvasAccessibleObject> found = element();
        if (!found)
            return {};
        switch (t) {
        case QAccessible::Name:
            return found->label;
        case QAccessible::Value:
            return found->value;
        case QAccessible::Description:
        case QAccessible::Help:
            return found->hint;
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        const std::optional<CanvasAccessibleObject> found = element();
        if (!found || !m_canvas)
            return {};
        const QRect local = found->rect.toAlignedRect();
        return QRect(m_canvas->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override
    {
        // The key tells handles from objects even once the element is gone.
        return m_key.startsWith(u"handle/") ? QAccessible::Grip : QAccessible::Graphic;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        const std::optional<CanvasAccessibleObject> found = element();
        s.selectable = !found || !found->isHandle;
        s.selected = found && found->isSelected;
        s.focusable = s.selectable;
        s.focused = s.selected && m_canvas && m_canvas->hasFocus();
        s.invalid = !found;
        return s;
    }

private:
    std::optional<CanvasAccessibleObject> element() const
    {
        if (!m_canvas)
            return std::nullopt;
        for (const CanvasAccessibleObject& object : m_canvas->accessibleObjects()) {
            if (object.key == m_key)
                return object;
        }
        return std::nullopt;
    }

    QPointer<InteractiveSlideCanvas> m_canvas;
    QString m_key;
};

QAccessibleInterface* canvasFactory(const QString&, QObject* object)
{
    if (auto* canvas = qobject_cast<InteractiveSlideCanvas*>(object))
        return new InteractiveSlideCanvasAccessible(canvas);
    return nullptr;
}

} // namespace

InteractiveSlideCanvasAccessible::InteractiveSlideCanvasAccessible(InteractiveSlideCanvas* canvas)
    : QAccessibleWidget(canvas, QAccessible::Canvas, canvas->accessibleName())
{}

InteractiveSlideCanvasAccessible::~InteractiveSlideCanvasAccessible()
{
    for (QAccessible::Id id : std::as_const(m_children))
        QAccessible::deleteAccessibleInterface(id);
}

InteractiveSlideCanvas* InteractiveSlideCanvasAccessible::canvas() const
{
    return static_cast<InteractiveSlideCanvas*>(widget());
}

int InteractiveSlideCanvasAccessible::childCount() const
{
    return int(canvas()->accessibleObjects().size());
}

QAccessibleInterface* InteractiveSlideCanvasAccessible::child(int index) const
{
    const QList<CanvasAccessibleObject> objects = canvas()->accessibleObjects();
    if (index < 0 || index >= objects.size())
        return nullptr;
    const QString& key = objects.at(index).key;
    auto found = m_children.constFind(key);
    if (found == m_children.cend())
        found = m_children.insert(key, QAccessible::registerAccessibleInterface(
                                           new CanvasObjectAccessible(canvas(), key)));
    return QAccessible::accessibleInterface(*found);
}

int InteractiveSlideCanvasAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    for (int i = 0; i < childCount(); ++i) {
        if (this->child(i) == child)
            return i;
    }
    return -1;
}

QAccessibleInterface* InteractiveSlideCanvasAccessible::childAt(int x, int y) const
{
    const QList<CanvasAccessibleObject> objects = canvas()->accessibleObjects();
    const QPointF local = canvas()->mapFromGlobal(QPoint(x, y));
    // The front-most kind is listed last.
    for (int i = int(objects.size()) - 1; i >= 0; --i) {
        if (objects.at(i).rect.contains(local))
            return child(i);
    }
    return nullptr;
}

QAccessibleInterface* InteractiveSlideCanvasAccessible::focusChild() const
{
    return canvas()->hasFocus() ? selectedChild() : nullptr;
}

QAccessibleInterface* InteractiveSlideCanvasAccessible::selectedChild() const
{
    const QList<CanvasAccessibleObject> objects = canvas()->accessibleObjects();
    for (int i = 0; i < objects.size(); ++i) {
        if (objects.at(i).isSelected && !objects.at(i).isHandle)
            return child(i);
    }
    return nullptr;
}

void InteractiveSlideCanvasAccessible::installFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(canvasFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
