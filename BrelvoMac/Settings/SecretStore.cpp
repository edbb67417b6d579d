#include "BrelvoMac/Settings/SecretStore.h"

#include <QCoreApplication>

namespace {

QString itemKey(const QString& service, const QString& account)
{
    return service + QLatin1Char('|') + account;
}

} // namespace

QString SecretStoreError::description() const
{
    QString text;
    switch (reason) {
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
    m_items.insert(itemKey(service, account), data);
    done({});
}

void InMemorySecretStore::remove(const QString& service, const QString& account, WriteDone done)
{
    if (m_failure) {
        done(Unexpected(*m_failure));
        return;
    }
    m_items.remove(itemKey(service, account));
    done({});
}

void InMemorySecretStore::setItem(const QString& service, const QString& account,
                                  const QByteArray& data)
{
    m_items.insert(itemKey(service, account), data);
}
