#include "BrelvoMac/PortalColorSchemeWatcher.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

#include "BrelvoMac/AppAppearanceMode.h"

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kPortalSettings = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString kColorSchemeKey = QStringLiteral("color-scheme");

// The portal's value: 0 no preference, 1 prefer dark, 2 prefer light. Older portals wrap the
// value in a second variant.
DesktopColorScheme schemeFromPortalValue(QVariant value)
{
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    bool ok = false;
    const uint number = value.toUInt(&ok);
    if (!ok)
        return DesktopColorScheme::noPreference;
    switch (number) {
    case 1:
        return DesktopColorScheme::dark;
    case 2:
        return DesktopColorScheme::light;
    default:
        return DesktopColorScheme::noPreference;
    }
}

} // namespace

PortalColorSchemeWatcher::PortalColorSchemeWatcher(const QDBusConnection& bus, QObject* parent)
    : QObject(parent)
    , m_bus(bus)
{
    if (!m_bus.isConnected())
        return;
    // An empty service: a rule naming the portal would be tied to an owner it may not have yet.
    // The slot's argument type must be known by name before the bus can match it to the signal.
    qRegisterMetaType<QDBusVariant>();
    m_bus.connect(QString(), kPortalPath, kPortalSettings, QStringLiteral("SettingChanged"), this,
                  SLOT(settingChanged(QString, QString, QDBusVariant)));
    m_owners = new QDBusServiceWatcher(kPortalService, m_bus,
                                       QDBusServiceWatcher::WatchForRegistration, this);
    connect(m_owners, &QDBusServiceWatcher::serviceRegistered, this,
            &PortalColorSchemeWatcher::read);
    read();
}

void PortalColorSchemeWatcher::read()
{
    QDBusMessage message = QDBusMessage::createMethodCall(kPortalService, kPortalPath,
                                                          kPortalSettings, QStringLiteral("Read"));
    message << kAppearanceNamespace << kColorSchemeKey;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [](QDBusPendingCallWatcher* call) {
        const QDBusPendingReply<QDBusVariant> reply = *call;
        if (reply.isValid())
            AppAppearance::setDesktopColorScheme(schemeFromPortalValue(reply.value().variant()));
        call->deleteLater();
    });
}

void PortalColorSchemeWatcher::settingChanged(const QString& space, const QString& key,
                                              const QDBusVariant& value)
{
    if (space != kAppearanceNamespace || key != kColorSchemeKey)
        return;
    // Any peer could send this signal; only the portal's own owner is believed.
    const QDBusConnectionInterface* names = m_bus.interface();
    if (!names || message().service() != names->serviceOwner(kPortalService).value())
        return;
    AppAppearance::setDesktopColorScheme(schemeFromPortalValue(value.variant()));
}
