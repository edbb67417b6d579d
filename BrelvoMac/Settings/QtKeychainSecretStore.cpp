/*
 * Carries out secret reads, writes and removals as QtKeychain jobs against the desktop's keyring.
 * Each operation first asks the session bus whether a secret service is running or can be started;
 * without one it answers unavailable and creates no job. Otherwise it prepares a job, connects to
 * its finished signal and only then starts it. Both paths end in one call of the caller's
 * callback, with any job error translated into a SecretStoreError.
 */
#include "BrelvoMac/Settings/QtKeychainSecretStore.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace {

const QString kSecretsService = QStringLiteral("org.freedesktop.secrets");

// Codes with no case of their own pass their text to serviceFailure(), which may still recognise a
// dismissed password prompt in it.
SecretStoreError errorOf(const QKeychain::Job& job)
{
    switch (job.error()) {
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        return {SecretStoreError::Reason::unavailable, {}};
    case QKeychain::AccessDenied:
        return {SecretStoreError::Reason::denied, {}};
    case QKeychain::AccessDeniedByUser:
        return {SecretStoreError::Reason::promptCancelled, {}};
    default:
        return SecretStoreError::serviceFailure(job.errorString());
    }
}

// The job deletes itself after it finishes, so nobody may keep the pointer beyond the finished
// handler. With the insecure fallback off, a missing keyring ends in an error instead of a secret
// saved in plain text.
template <class Job> Job* preparedJob(const QString& service, const QString& account)
{
    auto* job = new Job(service);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(account);
    return job;
}

// Answers on the next turn of the event loop, as the service would.
template <class Done, class Value> void answerLater(Done done, Value value)
{
    // Callback and value are moved into the timer's closure because the calling operation has
    // returned by the time it runs.
    QTimer::singleShot(0, [done = std::move(done), value = std::move(value)] { done(value); });
}

} // namespace

bool QtKeychainSecretStore::secretServiceReachable()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    // A failed bus call yields false here and falls through to the second check.
    if (bus.interface()->isServiceRegistered(kSecretsService).value())
        return true;
    // A service that is not running still counts if the bus can start it on demand: not registered
    // but listed as activatable gives true.
    const QDBusReply<QStringList> activatable =
        bus.interface()->call(QStringLiteral("ListActivatableNames"));
    return activatable.isValid() && activatable.value().contains(kSecretsService);
}

void QtKeychainSecretStore::read(const QString& service, const QString& account, ReadDone done)
{
    if (!secretServiceReachable()) {
        answerLater(std::move(done),
                    Expected<std::optional<QByteArray>, SecretStoreError>(
                        Unexpected(SecretStoreError{SecretStoreError::Reason::unavailable, {}})));
        return;
    }
    auto* job = preparedJob<QKeychain::ReadPasswordJob>(service, account);
    // Connected before start() so that no result can be missed. The job is also the connection's
    // context, so the handler goes away with it.
    QObject::connect(job, &QKeychain::Job::finished, job,
                     [done = std::move(done)](QKeychain::Job* j) {
                         auto* read = static_cast<QKeychain::ReadPasswordJob*>(j);
                         // A missing entry is a successful read of an empty optional, which lets
                         // callers tell "no key stored" from "store failed".
                         if (read->error() == QKeychain::NoError)
                             done(std::optional<QByteArray>(read->binaryData()));
                         else if (read->error() == QKeychain::EntryNotFound)
                             done(std::optional<QByteArray>());
                         else
                             done(Unexpected(errorOf(*read)));
                     });
    job->start();
}

void QtKeychainSecretStore::write(const QString& service, const QString& account,
                                  const QByteArray& data, WriteDone done)
{
    if (!secretServiceReachable()) {
        answerLater(std::move(done), Expected<void, SecretStoreError>(Unexpected(SecretStoreError{
                                         SecretStoreError::Reason::unavailable, {}})));
        return;
    }
    auto* job = preparedJob<QKeychain::WritePasswordJob>(service, account);
    // Stored as bytes, matching the binaryData() that read() returns, so no text conversion
    // happens in between.
    job->setBinaryData(data);
    QObject::connect(job, &QKeychain::Job::finished, job,
                     [done = std::move(done)](QKeychain::Job* j) {
                         if (j->error() == QKeychain::NoError)
                             done({});
                         else
                             done(Unexpected(errorOf(*j)));
                     });
    job->start();
}

void QtKeychainSecretStore::remove(const QString& service, const QString& account, WriteDone done)
{
    if (!secretServiceReachable()) {
        answerLater(std::move(done), Expected<void, SecretStoreError>(Unexpected(SecretStoreError{
                                         SecretStoreError::Reason::unavailable, {}})));
        return;
    }
    auto* job = preparedJob<QKeychain::DeletePasswordJob>(service, account);
    QObject::connect(
        job, &QKeychain::Job::finished, job, [done = std::move(done)](QKeychain::Job* j) {
            // An entry that is already gone counts as removed, so removing twice succeeds both
            // times.
            if (j->error() == QKeychain::NoError || j->error() == QKeychain::EntryNotFound)
                done({});
            else
                done(Unexpected(errorOf(*j)));
        });
    job->start();
}
