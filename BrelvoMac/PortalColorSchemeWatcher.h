#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>

class QDBusServiceWatcher;
class QDBusVariant;

// Follows the desktop's colour scheme through the settings portal on `bus`: reads it once, again
// whenever the portal gets a new owner, and on every change it signals. The portal may start only
// because of our first read, so the change signal is matched on path and interface alone and its
// sender checked against the portal's owner when it arrives.
class PortalColorSchemeWatcher : public QObject, protected QDBusContext
{
    Q_OBJECT

public:
    PortalColorSchemeWatcher(const QDBusConnection& bus, QObject* parent);

private slots:
    void settingChanged(const QString& space, const QString& key, const QDBusVariant& value);

private:
    void read();

    QDBusConnection m_bus;
    QDBusServiceWatcher* m_owners = nullptr;
};
