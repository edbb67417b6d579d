#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>
#include <optional>

#include "model/Expected.h"

// Why the desktop's secret store could not read, write or remove an item.
struct SecretStoreError
{
    enum class Reason {
        unavailable,     // no session bus or no secret service on it
        denied,          // the user or the service refused access
        promptCancelled, // the user dismissed the keyring's password prompt
        failed,          // any other failure of the service
    };
    Reason reason = Reason::failed;
    QString detail; // the service's own words, when it gave any

    // A failure the service reported in its own words. A password prompt the user dismissed
    // leaves the keyring locked or not created, which the service reports as a collection that
    // does not exist ("Object does not exist at path …/collection/login") or as a cancelled call.
    static SecretStoreError serviceFailure(const QString& serviceText);

    // Shown in the settings row's tooltip; a cancelled prompt also says where else a key can come
    // from: `environmentVariable`, the provider's variable, when given.
    QString description(const QString& environmentVariable = {}) const;
    bool operator==(const SecretStoreError&) const = default;
};

// Items are identified by service and account. Every operation may answer later, on the main
// thread; an item that does not exist reads as none and removes successfully.
class SecretStore
{
public:
    using ReadDone = std::function<void(Expected<std::optional<QByteArray>, SecretStoreError>)>;
    using WriteDone = std::function<void(Expected<void, SecretStoreError>)>;

    virtual ~SecretStore() = default;
    virtual void read(const QString& service, const QString& account, ReadDone done) = 0;
    virtual void write(const QString& service, const QString& account, const QByteArray& data,
                       WriteDone done) = 0;
    virtual void remove(const QString& service, const QString& account, WriteDone done) = 0;
};

// A store in memory: what the tests install in place of the desktop's.
class InMemorySecretStore : public SecretStore
{
public:
    void read(const QString& service, const QString& account, ReadDone done) override;
    void write(const QString& service, const QString& account, const QByteArray& data,
               WriteDone done) override;
    void remove(const QString& service, const QString& account, WriteDone done) override;

    // Every later operation fails with this error until it is reset.
    void setFailure(std::optional<SecretStoreError> failure) { m_failure = std::move(failure); }
    // Items by "service|account".
    const QHash<QString, QByteArray>& items() const { return m_items; }
    void setItem(const QString& service, const QString& account, const QByteArray& data);

private:
    QHash<QString, QByteArray> m_items;
    std::optional<SecretStoreError> m_failure;
};
