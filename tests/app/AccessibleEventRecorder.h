#pragma once

#include <QAccessible>
#include <QList>
#include <QPointer>
#include <QString>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <private/qguiapplication_p.h>

// The accessibility events the application sends, as a running screen reader receives them.
// While it lives the platform's accessibility is on, as a reader switches it on; without that Qt
// hands no event on. Each event keeps its interface's texts as they were when it was sent.
class AccessibleEventRecorder
{
public:
    struct Event
    {
        QAccessible::Event type = QAccessible::InvalidEvent;
        QPointer<QObject> object;
        QAccessible::Role role = QAccessible::NoRole;
        QString name;
        QString description;
        QAccessible::State changed; // of a state change
    };

    AccessibleEventRecorder()
    {
        s_current = this;
        m_previous = QAccessible::installUpdateHandler(&AccessibleEventRecorder::take);
        platform()->setActive(true);
    }
    ~AccessibleEventRecorder()
    {
        platform()->setActive(false);
        QAccessible::installUpdateHandler(m_previous);
        s_current = nullptr;
    }
    AccessibleEventRecorder(const AccessibleEventRecorder&) = delete;
    AccessibleEventRecorder& operator=(const AccessibleEventRecorder&) = delete;

    void clear() { m_events.clear(); }
    const QList<Event>& events() const { return m_events; }
    // The events of one type, for one object when given.
    QList<Event> of(QAccessible::Event type, const QObject* object = nullptr) const
    {
        QList<Event> found;
        for (const Event& event : m_events)
            if (event.type == type && (!object || event.object == object))
                found.append(event);
        return found;
    }

private:
    static QPlatformAccessibility* platform()
    {
        return QGuiApplicationPrivate::platformIntegration()->accessibility();
    }

    static void take(QAccessibleEvent* event)
    {
        if (!s_current)
            return;
        Event taken;
        taken.type = event->type();
        taken.object = event->object();
        if (event->type() == QAccessible::StateChanged)
            taken.changed = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates();
        if (QAccessibleInterface* iface = event->accessibleInterface()) {
            taken.role = iface->role();
            taken.name = iface->text(QAccessible::Name);
            taken.description = iface->text(QAccessible::Description);
            if (!taken.object)
                taken.object = iface->object();
        }
        s_current->m_events.append(taken);
    }

    inline static AccessibleEventRecorder* s_current = nullptr;
    QAccessible::UpdateHandler m_previous = nullptr;
    QList<Event> m_events;
};
