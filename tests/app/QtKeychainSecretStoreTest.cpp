#include "BrelvoMac/Settings/QtKeychainSecretStore.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include "BrelvoMac/Settings/APIKeyStore.h"

// The session bus is fixed per process, so each case runs this executable again as a child
// with its own bus: none at all, or a private one with a keyring daemon.
namespace {

const char* const kChildVariable = "BRELVO_KEYCHAIN_CHILD";

int runChild(const QString& program, const QStringList& arguments,
             const QProcessEnvironment& environment)
{
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(program, arguments);
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished();
        return -1;
    }
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
}

// Runs one operation and waits for its answer.
template <class Start> void waitFor(bool& done, Start start)
{
    done = false;
    start();
    QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
}

} // namespace

TEST(QtKeychainSecretStoreChild, Unavailable)
{
    if (qgetenv(kChildVariable) != "unavailable")
        GTEST_SKIP() << "runs as a child process";
    APIKeyStore store;
    store.setSecretStore(std::make_unique<QtKeychainSecretStore>());
    std::optional<QString> failure;
    bool done = false;
    waitFor(done, [&] {
        store.save(QStringLiteral("key"), APIKeyProvider::giphy, [&](std::optional<QString> f) {
            failure = f;
            done = true;
        });
    });
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->startsWith(QStringLiteral("No secret store is available")));
    EXPECT_EQ(store.load(APIKeyProvider::giphy), std::nullopt);
}

TEST(QtKeychainSecretStoreChild, Keyring)
{
    if (qgetenv(kChildVariable) != "keyring")
        GTEST_SKIP() << "runs as a child process";
    QtKeychainSecretStore secrets;
    const QString service = APIKeyStore::service(APIKeyProvider::pexels);
    bool done = false;
    bool ok = false;
    waitFor(done, [&] {
        secrets.write(service, APIKeyStore::kAccount, "abc",
                      [&](Expected<void, SecretStoreError> r) {
                          ok = r.hasValue();
                          done = true;
                      });
    });
    EXPECT_TRUE(ok);
    std::optional<QByteArray> read;
    waitFor(done, [&] {
        secrets.read(service, APIKeyStore::kAccount,
                     [&](Expected<std::optional<QByteArray>, SecretStoreError> r) {
                         if (r)
                             read = *r;
                         done = true;
                     });
    });
    EXPECT_EQ(read, QByteArray("abc"));
    for (int i = 0; i < 2; ++i) { // removing twice: the second finds nothing and still succeeds
        waitFor(done, [&] {
            secrets.remove(service, APIKeyStore::kAccount, [&](Expected<void, SecretStoreError> r) {
                ok = r.hasValue();
                done = true;
            });
        });
        EXPECT_TRUE(ok);
    }
}

TEST(QtKeychainSecretStore, FailsAsUnavailableWithoutASessionBus)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(kChildVariable), QStringLiteral("unavailable"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QStringLiteral("unix:path=/nonexistent/brelvo-test-bus"));
    EXPECT_EQ(runChild(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--gtest_filter=QtKeychainSecretStoreChild.Unavailable")},
                       environment),
              0);
}

// Opt-in: needs dbus-run-session and a keyring daemon; skipped where they are missing.
TEST(QtKeychainSecretStore, RoundTripsThroughAPrivateKeyring)
{
    const QString runSession = QStandardPaths::findExecutable(QStringLiteral("dbus-run-session"));
    const QString keyring = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
    if (runSession.isEmpty() || keyring.isEmpty())
        GTEST_SKIP() << "dbus-run-session or gnome-keyring-daemon is not installed";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(kChildVariable), QStringLiteral("keyring"));
    const QString script =
        QStringLiteral("printf '' | \"$0\" --unlock --components=secrets >/dev/null && exec \"$1\" "
                       "--gtest_filter=QtKeychainSecretStoreChild.Keyring");
    EXPECT_EQ(runChild(runSession,
                       {QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"), script,
                        keyring, QCoreApplication::applicationFilePath()},
                       environment),
              0);
}
