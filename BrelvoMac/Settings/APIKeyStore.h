#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringView>

#include <functional>
#include <memory>
#include <optional>

#include "BrelvoMac/Settings/SecretStore.h"

// The four media providers whose keys the user supplies, in the order of every list.
enum class APIKeyProvider { giphy, unsplash, pexels, pixabay };
QString rawValue(APIKeyProvider provider);
// Exact, case-sensitive raw values only.
std::optional<APIKeyProvider> apiKeyProviderFromRawValue(QStringView raw);

namespace APIKeyProviders {

const QList<APIKeyProvider>& allCases();
QString displayName(APIKeyProvider provider);             // "GIPHY", "Unsplash", ...
QString environmentVariableName(APIKeyProvider provider); // "GIPHY_API_KEY", ...

} // namespace APIKeyProviders

// Where the keys live: the provider's environment variable wins over the secret store. The
// store answers asynchronously, so `load` reads the environment and a cache that `refresh`
// fills from the store; `save` and `remove` update the cache once the store confirms. Without
// a store nothing loads and every change fails as unavailable.
class APIKeyStore : public QObject
{
    Q_OBJECT

public:
    static inline const QString kAccount = QStringLiteral("api-key");

    // A change answers with nothing on success, else the message the settings row shows.
    using ChangeDone = std::function<void(std::optional<QString> failure)>;

    explicit APIKeyStore(QObject* parent = nullptr);
    ~APIKeyStore() override;

    // The store of the process; the application installs the desktop's, the tests their own.
    static APIKeyStore& shared();
    void setSecretStore(std::unique_ptr<SecretStore> store);
    bool hasSecretStore() const { return m_store != nullptr; }

    // "<identifier prefix>.api.<raw value>", for example "com.brelvo.api.giphy".
    static QString service(APIKeyProvider provider);

    // The effective key: the trimmed environment value, else the stored key, else none.
    std::optional<QString> load(APIKeyProvider provider) const;
    // The environment's key alone, trimmed; none when absent, blank or holding a control
    // character.
    std::optional<QString> environmentKey(APIKeyProvider provider) const;
    // Whether the store has answered for the provider since the last change of store.
    bool hasLoaded(APIKeyProvider provider) const { return m_loaded.contains(provider); }

    // Reads every provider's item from the store; `keysChanged` follows each answer.
    void refresh();
    // Stores the trimmed key; a blank key removes the item. A key holding a control character
    // is refused without touching the store.
    void save(const QString& key, APIKeyProvider provider, ChangeDone done = {});
    // Removes the item; a provider without one succeeds.
    void remove(APIKeyProvider provider, ChangeDone done = {});

    // The refusal message for a key that may not be stored, or none.
    static std::optional<QString> rejectionOf(QStringView trimmedKey);

signals:
    void keysChanged();

private:
    // False, having told `done`, when there is no secret store to change.
    bool hasStoreFor(const ChangeDone& done) const;
    // The store's answer to a save or a removal: a failure goes to `done` as it is, a success
    // is taken in as `storedKey`.
    SecretStore::WriteDone changeAnswer(APIKeyProvider provider, std::optional<QString> storedKey,
                                        ChangeDone done);
    void finishChange(APIKeyProvider provider, const std::optional<QString>& storedKey,
                      const ChangeDone& done);

    std::unique_ptr<SecretStore> m_store;
    QHash<APIKeyProvider, QString> m_keys;
    QHash<APIKeyProvider, bool> m_loaded;
    // Bumped by every change and store swap, so a read that started before it is ignored.
    QHash<APIKeyProvider, quint64> m_generation;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
