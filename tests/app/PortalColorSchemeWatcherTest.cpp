#include "BrelvoMac/PortalColorSchemeWatcher.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "BrelvoMac/AppAppearanceMode.h"
#include "tests/app/AppTestSupport.h"

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");

// A bus of the test's own with no services to activate, so no real portal can answer.
class PrivateBus
{
public:
    PrivateBus()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty() || !m_folder.isValid())
            return;
        const QString config = writeFile(
            m_folder.path(), QStringLiteral("bus.conf"),
            QByteArrayLiteral("<busconfig><type>session</type>"
                              "<listen>unix:tmpdir=/tmp</listen>"
                              "<policy context=\"default\"><allow send_destination=\"*\"/>"
                              "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>"
                              "</busconfig>"));
        m_daemon.start(daemon, {QStringLiteral("--config-file=") + config,
                                QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        if (m_daemon.waitForStarted(5000) && m_daemon.waitForReadyRead(5000))
            m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        for (const QString& name : m_names)
            QDBusConnection::disconnectFromBus(name);
        m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }

    bool isRunning() const { return !m_address.isEmpty(); }
    QDBusConnection connect(const QString& name)
    {
        m_names.append(name);
        return QDBusConnection::connectToBus(m_address, name);
    }

private:
    QTemporaryDir m_folder;
    QProcess m_daemon;
    QString m_address;
    QStringList m_names;
};

void sendSchemeChange(QDBusConnection& sender, uint value)
{
    QDBusMessage signal = QDBusMessage::createSignal(
        QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"));
    signal << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
           << QVariant::fromValue(QDBusVariant(QVariant::fromValue(value)));
    ASSERT_TRUE(sender.send(signal));
}

} // namespace

// The watcher starts before any portal owns its name, as when our own first read starts it;
// changes signalled once it runs still arrive, and a peer that is not the portal is ignored.
TEST(PortalColorSchemeWatcher, FollowsAPortalThatAppearsLaterAndOnlyThePortal)
{
    PrivateBus bus;
    if (!bus.isRunning())
        GTEST_SKIP() << "dbus-daemon is not installed";
    AppAppearance::setDesktopColorScheme(DesktopColorScheme::noPreference);

    QObject owner;
    new PortalColorSchemeWatcher(bus.connect(QStringLiteral("watcher")), &owner);
    QTest::qWait(50);

    QDBusConnection stranger = bus.connect(QStringLiteral("stranger"));
    sendSchemeChange(stranger, 1);
    QTest::qWait(200);
    EXPECT_EQ(AppAppearance::desktopColorScheme(), DesktopColorScheme::noPreference);

    QDBusConnection portal = bus.connect(QStringLiteral("portal"));
    ASSERT_TRUE(portal.registerService(kPortalService));
    sendSchemeChange(portal, 1);
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return AppAppearance::desktopColorScheme() == DesktopColorScheme::dark; }, 5000));
    sendSchemeChange(portal, 2);
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return AppAppearance::desktopColorScheme() == DesktopColorScheme::light; }, 5000));

    AppAppearance::setDesktopColorScheme(DesktopColorScheme::noPreference);
}
