#include "BrelvoMac/Settings/QtKeychainSecretStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>

#include "BrelvoMac/Settings/APIKeyStore.h"

// The session bus is fixed per process, so each case runs this executable again as a child
// with its own bus: none at all, or a private one with a keyring daemon. A child never sees the
// user's home, keyring, session bus or display.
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

// The caller's environment without anything that leads to the desktop session, and with HOME
// and the XDG folders inside `root`.
QProcessEnvironment isolatedEnvironment(const QString& root)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "GNOME_KEYRING_CONTROL",
          "SSH_AUTH_SOCK", "XDG_CURRENT_DESKTOP", "XDG_SESSION_TYPE", "DESKTOP_SESSION",
          "KDE_FULL_SESSION", "KDE_SESSION_VERSION", "XAUTHORITY"})
        environment.remove(QLatin1String(name));
    const QDir dir(root);
    const std::pair<const char*, const char*> folders[] = {
        {"HOME", "home"},
        {"XDG_CONFIG_HOME", "config"},
        {"XDG_DATA_HOME", "data"},
        {"XDG_CACHE_HOME", "cache"},
        {"XDG_STATE_HOME", "state"},
        {"XDG_RUNTIME_DIR", "runtime"},
    };
    for (const auto& [name, folder] : folders) {
        dir.mkpath(QLatin1String(folder));
        environment.insert(QLatin1String(name), dir.filePath(QLatin1String(folder)));
    }
    QFile::setPermissions(dir.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

// A session bus that starts no service on demand: with no prompter to activate, anything that
// would ask the user fails at once instead of waiting for a window.
QString writeBusConfig(const QString& root)
{
    const QString path = QDir(root).filePath(QStringLiteral("bus.conf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
               "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig><type>session</type><listen>unix:tmpdir=" +
               QFile::encodeName(root) +
               "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
               "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
               "<allow own=\"*\"/></policy></busconfig>\n");
    return file.error() == QFile::NoError ? path : QString();
}

QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()).trimmed()
                                          : QString();
}

// Ends the process `pid` if it is still there and still runs `program`.
void endProcessIfStillRunning(qint64 pid, const QString& program)
{
    QFile command(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (pid > 0 && command.open(QIODevice::ReadOnly) &&
        command.readAll().startsWith(QFile::encodeName(program) + '\0'))
        ::kill(pid_t(pid), SIGKILL);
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
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QProcessEnvironment environment = isolatedEnvironment(root.path());
    environment.insert(QLatin1String(kChildVariable), QStringLiteral("unavailable"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QStringLiteral("unix:path=/nonexistent/brelvo-test-bus"));
    EXPECT_EQ(runChild(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--gtest_filter=QtKeychainSecretStoreChild.Unavailable")},
                       environment),
              0);
}

// Opt-in: needs dbus-run-session and a keyring daemon. The daemon gets a private bus and home
// and creates its default collection from a known password, so nothing ever prompts; where
// that cannot be set up the test is skipped with the reason, and only the round trip itself
// can fail it.
TEST(QtKeychainSecretStore, RoundTripsThroughAPrivateKeyring)
{
    const QString runSession = QStandardPaths::findExecutable(QStringLiteral("dbus-run-session"));
    const QString keyring = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
    if (runSession.isEmpty() || keyring.isEmpty())
        GTEST_SKIP() << "dbus-run-session or gnome-keyring-daemon is not installed";
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString busConfig = writeBusConfig(root.path());
    ASSERT_FALSE(busConfig.isEmpty());
    QProcessEnvironment environment = isolatedEnvironment(root.path());
    environment.insert(QLatin1String(kChildVariable), QStringLiteral("keyring"));
    // The "default" alias names the login collection that --unlock creates with the password,
    // so the first write needs no prompt to create a collection.
    QDir(root.path()).mkpath(QStringLiteral("data/keyrings"));
    QFile alias(QDir(root.path()).filePath(QStringLiteral("data/keyrings/default")));
    ASSERT_TRUE(alias.open(QIODevice::WriteOnly));
    alias.write("login");
    alias.close();
    const QString ready = QDir(root.path()).filePath(QStringLiteral("ready"));
    const QString log = QDir(root.path()).filePath(QStringLiteral("daemon.log"));
    const QString pidFile = QDir(root.path()).filePath(QStringLiteral("daemon.pid"));
    // The daemon runs in the foreground of this shell, which ends it whatever way the child
    // ends; it is ready once its keyring is written and it owns its name on the bus.
    const QString script = QStringLiteral(
        "printf 'brelvo-test-keyring' | \"$0\" --foreground --unlock --components=secrets "
        ">\"$2\" 2>&1 & daemon=$!; echo $daemon >\"$4\"; "
        "trap 'kill $daemon 2>/dev/null; wait $daemon 2>/dev/null' EXIT; tries=0; "
        "until [ -f \"$XDG_DATA_HOME/keyrings/login.keyring\" ] && dbus-send --session "
        "--print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus "
        "org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | "
        "grep -q true; do tries=$((tries + 1)); [ $tries -le 1200 ] && kill -0 $daemon "
        "2>/dev/null || exit 0; sleep 0.05; done; "
        ": >\"$3\"; \"$1\" --gtest_filter=QtKeychainSecretStoreChild.Keyring");
    const int exitCode =
        runChild(runSession,
                 {QStringLiteral("--config-file=") + busConfig, QStringLiteral("--"),
                  QStringLiteral("sh"), QStringLiteral("-c"), script, keyring,
                  QCoreApplication::applicationFilePath(), log, ready, pidFile},
                 environment);
    // Should the shell itself have been stopped, its daemon is ended here.
    endProcessIfStillRunning(readText(pidFile).toLongLong(), keyring);
    if (!QFile::exists(ready))
        GTEST_SKIP() << "no private keyring could be set up (exit " << exitCode
                     << "): " << readText(log).toStdString();
    EXPECT_EQ(exitCode, 0);
}
