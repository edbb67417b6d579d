/*
 * Turns keyring failures into reasons and user-facing text, and implements the store that lives in
 * memory. Service text is sorted once by serviceFailure(), and description() later words the
 * resulting reason. The in-memory operations share one hash and one optional failure, which is
 * checked before the hash is touched. They call the callback before they return, so code using a
 * SecretStore must cope with an immediate answer as well as a later one.
 */
#include "BrelvoMac/Settings/SecretStore.h"

#include <QCoreApplication>

namespace {

// Joins both parts into one hash key: service "app" and account "x" give "app|x".
QString itemKey(const QString& service, const QString& account)
{
    return service + QLatin1Char('|') + account;
}

} // namespace

SecretStoreError SecretStoreError::serviceFailure(const QString& serviceText)
{
    // A path below either prefix names a keyring collection. For example, "Object does not exist
    // at path /org/freedesktop/secrets/collection/login" becomes promptCancelled, while "Timeout"
    // stays failed with "Timeout" as its detail.
    const bool missingCollection =
        serviceText.contains(QLatin1String("/org/freedesktop/secrets/collection/")) ||
        serviceText.contains(QLatin1String("/org/freedesktop/secrets/aliases/"));
    // The detail is dropped here because description() has its own full text for a cancelled
    // prompt.
    if (missingCollection || serviceText.contains(QLatin1String("cancel"), Qt::CaseInsensitive))
        return {Reason::promptCancelled, {}};
    return {Reason::failed, serviceText};
}

QString SecretStoreError::description(const QString& environmentVariable) const
{
    QString text;
    // The cancelled case returns at once; the others set a sentence and share the ending below.
    switch (reason) {
    case Reason::promptCancelled:
        return environmentVariable.isEmpty()
                   ? QCoreApplication::translate(
                         "SecretStore",
                         "The keyring's password prompt was cancelled, so the key was not stored. "
                         "Try again and unlock the keyring when it asks, or set the provider's "
                         "API key environment variable before starting Brelvo.")
                   : QCoreApplication::translate(
                         "SecretStore",
                         "The keyring's password prompt was cancelled, so the key was not stored. "
                         "Try again and unlock the keyring when it asks, or set %1 in the "
                         "environment before starting Brelvo.")
                         .arg(environmentVariable);
    case Reason::unavailable:
        text = QCoreApplication::translate(
            "SecretStore", "No secret store is available: the desktop's Secret Service could not "
                           "be reached.");
        break;
    case Reason::denied:
        text = QCoreApplication::translate("SecretStore",
                                           "The secret store refused access to the key.");
        break;
    case Reason::failed:
        text = QCoreApplication::translate("SecretStore", "The secret store failed.");
        break;
    }
    // With reason failed and detail "Timeout" the result is "The secret store failed. Timeout".
    if (!detail.isEmpty())
        text += QLatin1Char(' ') + detail;
    return text;
}

void InMemorySecretStore::read(const QString& service, const QString& account, ReadDone done)
{
    if (m_failure) {
        done(Unexpected(*m_failure));
        return;
    }
    const auto found = m_items.constFind(itemKey(service, account));
    if (found == m_items.constEnd())
        done(std::optional<QByteArray>());
    else
        done(std::optional<QByteArray>(*found));
}

void InMemorySecretStore::write(const QString& service, const QString& account,
                                const QByteArray& data, WriteDone done)
{
    if (m_failure) {
        done(Unexpected(*m_failure));
        return;
    }
    // The item is stored before the callback runs, so a callback that reads it back finds the new
    // data.
    m_items.insert(itemKey(service, account), data);
    done({});
}

void InMemorySecretStore::remove(const QString& service, const QString& account, WriteDone done)
{
    if (m_failure) {
        done(Unexpected(*m_failure));
        return;
    }
    // Removing an absent key does nothing and still reports success, as the interface promises.
    m_items.remove(itemKey(service, account));
    done({});
}

// Bypasses the failure check and has no callback, so items can be put in place even while a
// failure is set.
void InMemorySecretStore::setItem(const QString& service, const QString& account,
                                  const QByteArray& data)
{
    m_items.insert(itemKey(service, account), data);
}
