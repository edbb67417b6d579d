/*
 * Resolves each provider's API key from its environment variable or, failing that, from an
 * in-memory cache of the secret store. A refresh asks the store about every provider and the
 * answers fill the cache; saves and removals go to the store first and reach the cache only once
 * it confirms. Both paths meet in a per-provider generation count, by which a confirmed change or
 * a swap of store cancels reads still under way. Listeners hear keysChanged and then ask load
 * again.
 */
#include "BrelvoMac/Settings/APIKeyStore.h"

#include <QStringDecoder>

#include "model/AppIdentity.h"
#include "model/JsonCoding.h"
#include "model/TextUtilities.h"

namespace {

// These strings are also the last part of the item names that service builds, so altering one
// makes the store look under a new name and leaves a saved key behind.
const EnumRawEntry<APIKeyProvider> kProviders[] = {
    {APIKeyProvider::giphy, "giphy"},
    {APIKeyProvider::unsplash, "unsplash"},
    {APIKeyProvider::pexels, "pexels"},
    {APIKeyProvider::pixabay, "pixabay"},
};

struct ProviderNames
{
    APIKeyProvider provider;
    const char* displayName;
    const char* environmentVariable;
};

const ProviderNames kNames[] = {
    {APIKeyProvider::giphy, "GIPHY", "GIPHY_API_KEY"},
    {APIKeyProvider::unsplash, "Unsplash", "UNSPLASH_ACCESS_KEY"},
    {APIKeyProvider::pexels, "Pexels", "PEXELS_API_KEY"},
    {APIKeyProvider::pixabay, "Pixabay", "PIXABAY_API_KEY"},
};

const ProviderNames* namesOf(APIKeyProvider provider)
{
    for (const ProviderNames& names : kNames) {
        if (names.provider == provider)
            return &names;
    }
    return nullptr;
}

bool holdsControlCharacter(QStringView text)
{
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

// Strict UTF-8: an item that does not decode cleanly is no key.
std::optional<QString> keyFromData(const QByteArray& data)
{
    if (data.isEmpty())
        return std::nullopt;
    // Stateless makes a sequence cut off at the end of the data an error instead of input held for
    // a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(data);
    // The decoding happens when the result is converted to the QString above, so hasError has an
    // answer only from here on.
    if (decoder.hasError() || text.isEmpty() || holdsControlCharacter(text))
        return std::nullopt;
    return text;
}

} // namespace

QString rawValue(APIKeyProvider provider)
{
    return enumToRaw(kProviders, provider);
}

std::optional<APIKeyProvider> apiKeyProviderFromRawValue(QStringView raw)
{
    return enumFromRaw(kProviders, raw);
}

const QList<APIKeyProvider>& APIKeyProviders::allCases()
{
    static const QList<APIKeyProvider> all = enumAllCases(kProviders);
    return all;
}

QString APIKeyProviders::displayName(APIKeyProvider provider)
{
    const ProviderNames* names = namesOf(provider);
    return names ? QString::fromLatin1(names->displayName) : QString();
}

QString APIKeyProviders::environmentVariableName(APIKeyProvider provider)
{
    const ProviderNames* names = namesOf(provider);
    return names ? QString::fromLatin1(names->environmentVariable) : QString();
}

APIKeyStore::APIKeyStore(QObject* parent)
    : QObject(parent)
{}

APIKeyStore::~APIKeyStore()
{
    *m_alive = false;
}

APIKeyStore& APIKeyStore::shared()
{
    static APIKeyStore* store = new APIKeyStore;
    return *store;
}

void APIKeyStore::setSecretStore(std::unique_ptr<SecretStore> store)
{
    // The cache is emptied and every generation raised before the signal, so listeners see an
    // unloaded cache and late answers from the former store are dropped. With a null store the
    // refresh returns at once and that state stays.
    m_store = std::move(store);
    m_keys.clear();
    m_loaded.clear();
    for (APIKeyProvider provider : APIKeyProviders::allCases())
        ++m_generation[provider];
    emit keysChanged();
    refresh();
}

QString APIKeyStore::service(APIKeyProvider provider)
{
    // The prefix of the application identifier without its last component.
    const QString identifier = applicationIdentifier();
    // With "a.b.c" the prefix is "a.b" and the giphy item "a.b.api.giphy"; an identifier without a
    // dot gives -1, for which left returns the whole string.
    const QString prefix = identifier.left(identifier.lastIndexOf(QLatin1Char('.')));
    return prefix + QStringLiteral(".api.") + rawValue(provider);
}

std::optional<QString> APIKeyStore::environmentKey(APIKeyProvider provider) const
{
    const QByteArray name = APIKeyProviders::environmentVariableName(provider).toLatin1();
    const QString value =
        trimmedWhitespaceAndNewlines(QString::fromLocal8Bit(qgetenv(name.constData())));
    if (value.isEmpty() || holdsControlCharacter(value))
        return std::nullopt;
    return value;
}

std::optional<QString> APIKeyStore::load(APIKeyProvider provider) const
{
    if (auto key = environmentKey(provider))
        return key;
    const auto found = m_keys.constFind(provider);
    if (found == m_keys.constEnd() || found->isEmpty())
        return std::nullopt;
    return *found;
}

void APIKeyStore::refresh()
{
    if (!m_store)
        return;
    for (APIKeyProvider provider : APIKeyProviders::allCases()) {
        // Suppose a read starts at generation 3 and a save is confirmed meanwhile, making it 4:
        // the read's answer still carries 3 and is dropped, so the older item cannot overwrite the
        // new key.
        const quint64 generation = m_generation.value(provider);
        const std::weak_ptr<bool> alive = m_alive;
        m_store->read(service(provider), kAccount,
                      [this, alive, provider,
                       generation](Expected<std::optional<QByteArray>, SecretStoreError> result) {
                          // Expiry is tested first because the generation belongs to this object.
                          // m_alive is the last member declared and so the first destroyed, which
                          // means a callback run while m_store is being destroyed also stops here.
                          if (alive.expired() || m_generation.value(provider) != generation)
                              return;
                          // An unreadable item reads as missing.
                          const std::optional<QString> key =
                              result && *result ? keyFromData(**result) : std::nullopt;
                          const auto previous = m_keys.contains(provider)
                                                    ? std::optional<QString>(m_keys.value(provider))
                                                    : std::nullopt;
                          // The first answer counts as a change even when there is no key, since
                          // it moves the provider from unloaded to missing; a later equal answer
                          // stays silent.
                          const bool changed = !m_loaded.contains(provider) || previous != key;
                          m_loaded.insert(provider, true);
                          if (key)
                              m_keys.insert(provider, *key);
                          else
                              m_keys.remove(provider);
                          if (changed)
                              emit keysChanged();
                      });
    }
}

std::optional<QString> APIKeyStore::rejectionOf(QStringView trimmedKey)
{
    if (holdsControlCharacter(trimmedKey))
        return tr("The key contains a control character such as a tab or a line break. Paste "
                  "it again as one line.");
    return std::nullopt;
}

void APIKeyStore::save(const QString& key, APIKeyProvider provider, ChangeDone done)
{
    const QString trimmed = trimmedWhitespaceAndNewlines(key);
    if (trimmed.isEmpty()) {
        remove(provider, std::move(done));
        return;
    }
    if (const auto rejection = rejectionOf(trimmed)) {
        if (done)
            done(rejection);
        return;
    }
    if (!hasStoreFor(done))
        return;
    m_store->write(service(provider), kAccount, trimmed.toUtf8(),
                   changeAnswer(provider, trimmed, std::move(done)));
}

void APIKeyStore::remove(APIKeyProvider provider, ChangeDone done)
{
    if (!hasStoreFor(done))
        return;
    m_store->remove(service(provider), kAccount,
                    changeAnswer(provider, std::nullopt, std::move(done)));
}

bool APIKeyStore::hasStoreFor(const ChangeDone& done) const
{
    if (m_store)
        return true;
    if (done)
        done(SecretStoreError{SecretStoreError::Reason::unavailable, {}}.description());
    return false;
}

// Builds the callback for both kinds of change: storedKey is the trimmed key for a save and none
// for a removal. A failure leaves cache and generation as they were; if this object is gone, done
// is not called.
SecretStore::WriteDone APIKeyStore::changeAnswer(APIKeyProvider provider,
                                                 std::optional<QString> storedKey, ChangeDone done)
{
    const std::weak_ptr<bool> alive = m_alive;
    return [this, alive, provider, storedKey, done](Expected<void, SecretStoreError> result) {
        if (alive.expired())
            return;
        if (!result) {
            if (done)
                done(
                    result.error().description(APIKeyProviders::environmentVariableName(provider)));
            return;
        }
        finishChange(provider, storedKey, done);
    };
}

void APIKeyStore::finishChange(APIKeyProvider provider, const std::optional<QString>& storedKey,
                               const ChangeDone& done)
{
    // Cache and generation are brought up to date before done and the signal, so both can call
    // load and see the new state. done comes first, so the caller has its own result before
    // keysChanged goes out.
    ++m_generation[provider];
    m_loaded.insert(provider, true);
    if (storedKey)
        m_keys.insert(provider, *storedKey);
    else
        m_keys.remove(provider);
    if (done)
        done(std::nullopt);
    emit keysChanged();
}
