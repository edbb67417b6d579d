#include "BrelvoMac/Canvas/CanvasAccessibility.h"

#include <QCoreApplication>
#include <QLineF>

#include <cmath>

#include "BrelvoMac/Canvas/InteractiveSlideCanvas.h"

namespace {

const QString kHandlePrefix = QStringLiteral("handle/");

// What a key names: a handle, a text of either kind, or another object.
bool isHandleKey(const QString& key)
{
    return key.startsWith(kHandlePrefix);
}

bool isTextKey(const QString& key)
{
    return key.startsWith(QString::number(int(CanvasOverlayMember::text)) + u'/') ||
           key.startsWith(QStringLiteral("hit/") +
                          QString::number(int(CanvasHitTargetKind::richTextBlock)) + u'/');
}

// The AT-SPI bridge of this Qt carries no text value: readers hear "Selected" or "Not selected"
// through the description, before the hint that also tells a lock.
QString descriptionOf(const CanvasAccessibleObject& object)
{
    if (object.value.isEmpty())
        return object.hint;
    return object.hint.isEmpty() ? object.value : object.value + QStringLiteral(". ") + object.hint;
}

// Selection and lock as states too, for readers that announce states rather than descriptions:
// a locked object is read-only and can be neither moved nor resized.
QAccessible::State stateOf(const CanvasAccessibleObject& object)
{
    QAccessible::State s;
    s.selected = object.isSelected;
    if (!object.isHandle) {
        s.readOnly = object.isLocked;
        s.movable = !object.isLocked;
        s.sizeable = !object.isLocked;
    }
    return s;
}

// One object of the canvas, found again by its key on every question, so it always answers
// for the slide as shown now. A resize handle is a button whose increase and decrease actions
// drag it 10 points out from the object or in towards it, one undo step each.
class CanvasObjectAccessible : public QAccessibleInterface, public QAccessibleActionInterface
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
            m_told.name = found->label;
            return found->label;
        case QAccessible::Value:
            return found->value;
        case QAccessible::Description:
            m_told.description = descriptionOf(*found);
            return *m_told.description;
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
        // The key tells the kind even once the element is gone.
        if (isHandleKey(m_key))
            return QAccessible::Button;
        return isTextKey(m_key) ? QAccessible::StaticText : QAccessible::Graphic;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        const std::optional<CanvasAccessibleObject> found = element();
        if (found)
            s = stateOf(*found);
        s.selectable = !found || !found->isHandle;
        s.focusable = s.selectable;
        s.focused = s.selected && m_canvas && m_canvas->hasFocus();
        s.invalid = !found;
        if (found)
            m_told.state = s;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ActionInterface && isHandleKey(m_key))
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override
    {
        if (!handle())
            return {};
        return {increaseAction(), decreaseAction()};
    }
    QString localizedActionDescription(const QString& name) const override
    {
        if (name == increaseAction())
            return QCoreApplication::translate("SlideCanvas",
                                               "Enlarge the object from this corner");
        if (name == decreaseAction())
            return QCoreApplication::translate("SlideCanvas", "Shrink the object from this corner");
        return {};
    }
    void doAction(const QString& name) override
    {
        if (name == increaseAction())
            resizeBy(kActionStep);
        else if (name == decreaseAction())
            resizeBy(-kActionStep);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // What a reader was last given, so that only a change of it is sent.
    struct Told
    {
        std::optional<QString> name;
        std::optional<QString> description;
        std::optional<QAccessible::State> state;
    };
    Told& told() const { return m_told; }

private:
    static constexpr double kActionStep = 10; // canvas points along each axis

    // The handle of the selected object that this key names, as the router has it now.
    std::optional<CanvasObjectResizeHandle> handle() const
    {
        if (!m_canvas || !isHandleKey(m_key))
            return std::nullopt;
        for (const CanvasObjectResizeHandle& h : m_canvas->router().selectedObjectResizeHandles())
            if (kHandlePrefix + h.id() == m_key)
                return h;
        return std::nullopt;
    }

    // As a drag of the handle, away from the object's centre (or towards it), released at once;
    // snapping is left out so that each step is exactly the same.
    void resizeBy(double step)
    {
        const std::optional<CanvasObjectResizeHandle> found = handle();
        if (!found || found->target.isLocked)
            return;
        QPointF centre;
        const QList<CanvasObjectResizeHandle> all =
            m_canvas->router().selectedObjectResizeHandles();
        for (const CanvasObjectResizeHandle& h : all)
            centre += h.position / double(all.size());
        const QLineF outward(centre, found->position);
        if (outward.length() <= 0)
            return;
        const QPointF direction = (found->position - centre) / outward.length();
        const QPointF end = found->position + direction * step * std::sqrt(2.0);
        m_canvas->router().resizeEnded(CanvasDragValue{found->position, end}, *found,
                                       Qt::AltModifier);
    }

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
    mutable Told m_told;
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

void InteractiveSlideCanvasAccessible::announceChanges(const QList<CanvasAccessibleObject>& objects,
                                                       bool slideChanged)
{
    for (const CanvasAccessibleObject& object : objects) {
        const auto found = m_children.constFind(object.key);
        if (found == m_children.cend())
            continue; // no reader has it, so none holds a stale text
        auto* child =
            static_cast<CanvasObjectAccessible*>(QAccessible::accessibleInterface(*found));
        if (!child)
            continue;
        CanvasObjectAccessible::Told& told = child->told();
        if (slideChanged || (told.name && *told.name != object.label)) {
            told.name = object.label;
            QAccessibleEvent named(child, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&named);
        }
        const QString description = descriptionOf(object);
        if (slideChanged || (told.description && *told.description != description)) {
            told.description = description;
            QAccessibleEvent described(child, QAccessible::DescriptionChanged);
            QAccessible::updateAccessibility(&described);
        }
        if (!told.state)
            continue;
        const QAccessible::State now = stateOf(object);
        QAccessible::State changed;
        changed.selected = told.state->selected != now.selected;
        changed.readOnly = told.state->readOnly != now.readOnly;
        changed.movable = told.state->movable != now.movable;
        changed.sizeable = told.state->sizeable != now.sizeable;
        if (changed == QAccessible::State())
            continue;
        told.state->selected = now.selected;
        told.state->readOnly = now.readOnly;
        told.state->movable = now.movable;
        told.state->sizeable = now.sizeable;
        QAccessibleStateChangeEvent stateChanged(child, changed);
        QAccessible::updateAccessibility(&stateChanged);
    }
}

void InteractiveSlideCanvasAccessible::installFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(canvasFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
