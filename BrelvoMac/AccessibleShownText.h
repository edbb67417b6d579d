#pragma once

#include <QPointer>
#include <QString>

#include <optional>

class QAccessibleInterface;
class QObject;

// What screen readers were last told a control shows. A reader keeps the name, description and
// value it read until an event says they changed. Qt sends those events for its own widgets'
// texts, but not for texts our interfaces compute, nor for a window title's modified mark, and
// the views refresh with their signals blocked, so no signal of the widget says so either.
// `announce` reads the control's texts now and sends the change event of each one that differs
// from what was told: a refresh that changes what the control shows tells readers, one that
// changes nothing tells them nothing.
class AccessibleShownText
{
public:
    // Tracks the interface that owns this tracker.
    explicit AccessibleShownText(QAccessibleInterface* owner);
    // Tracks the interface of `object`, asked for each time.
    explicit AccessibleShownText(QObject* object);
    ~AccessibleShownText();
    AccessibleShownText(const AccessibleShownText&) = delete;
    AccessibleShownText& operator=(const AccessibleShownText&) = delete;

    // Takes the texts as they are now as told, telling nothing; nothing while no reader runs.
    // Every tracker records when a reader starts.
    void record();
    // Tells running readers what changed since the last time; nothing while none runs.
    void announce();

    // Announces every tracked control, as after the views refreshed.
    static void announceAll();

private:
    struct Texts
    {
        QString name;
        QString description;
        QString value;
        bool operator==(const Texts&) const = default;
    };

    QAccessibleInterface* interface() const;
    std::optional<Texts> read() const;

    QAccessibleInterface* m_owner = nullptr;
    QPointer<QObject> m_object;
    std::optional<Texts> m_told;
};
