/*
 * Checks how API keys are saved, loaded and removed, using an in-memory secret store in place of
 * the system keyring. The fixture fills that store, hands it to the key store and keeps a plain
 * pointer to it, so tests can look at the raw items or make the store fail. Results come back
 * through callbacks that carry a failure text, or nothing on success. Environment variables are
 * set through a guard, because a usable one wins over a stored key.
 */
#include "BrelvoMac/Settings/APIKeyStore.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Sets or clears one environment variable for the life of the guard.
class EnvironmentGuard
{
public:
    // A null value means the variable is absent, which is a different case from a pointer to blank
    // bytes.
    EnvironmentGuard(const char* name, const QByteArray* value)
        : m_name(name)
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~EnvironmentGuard() { qunsetenv(m_name); }

private:
    // Only the pointer is kept, so the name must outlive the guard, as a string literal does.
    const char* m_name;
};

struct StoreFixture
{
    // Not owned: the key store holds the object, so this is valid only while that store keeps it.
    InMemorySecretStore* secrets = nullptr;
    APIKeyStore store;

    explicit StoreFixture(const QHash<APIKeyProvider, QByteArray>& items = {})
    {
        // Items go straight into the secret store, past the checks in save, so a test can plant
        // bytes that save would refuse.
        auto memory = std::make_unique<InMemorySecretStore>();
        for (auto it = items.cbegin(); it != items.cend(); ++it)
            memory->setItem(APIKeyStore::service(it.key()), APIKeyStore::kAccount, it.value());
        // Taken before the move, which leaves the unique pointer empty.
        secrets = memory.get();
        store.setSecretStore(std::move(memory));
    }

    std::optional<QString> saved(const QString& key, APIKeyProvider provider)
    {
        // Starts as a failure text, so a callback that is never called can't pass for success. The
        // callback writes to this local, so it has to run before save returns.
        std::optional<QString> failure = QStringLiteral("no answer");
        store.save(key, provider, [&](std::optional<QString> f) { failure = f; });
        return failure;
    }
    QByteArray item(APIKeyProvider provider) const
    {
        // Items are keyed by service and account joined with a bar. A missing item gives an empty
        // byte array.
        return secrets->items().value(APIKeyStore::service(provider) + QStringLiteral("|api-key"));
    }
};

} // namespace

TEST(APIKeyStore, NamesOneItemPerProviderUnderTheIdentifierPrefix)
{
    QStringList services;
    for (APIKeyProvider provider : APIKeyProviders::allCases())
        services.append(APIKeyStore::service(provider));
    // The list is compared in order, so it pins the order of the providers as well as their
    // service names.
    EXPECT_EQ(services, (QStringList{"com.brelvo.api.giphy", "com.brelvo.api.unsplash",
                                     "com.brelvo.api.pexels", "com.brelvo.api.pixabay"}));
    EXPECT_EQ(APIKeyProviders::environmentVariableName(APIKeyProvider::unsplash),
              "UNSPLASH_ACCESS_KEY");
    // Raw values match by exact case, so a capital letter gives no provider.
    EXPECT_EQ(apiKeyProviderFromRawValue(u"Giphy"), std::nullopt);

    StoreFixture fixture;
    for (APIKeyProvider provider : APIKeyProviders::allCases())
        EXPECT_EQ(fixture.saved(QStringLiteral("key-") + rawValue(provider), provider),
                  std::nullopt);
    // Four items after four saves show that no provider overwrites another's key.
    EXPECT_EQ(fixture.secrets->items().size(), 4);
    for (APIKeyProvider provider : APIKeyProviders::allCases())
        EXPECT_EQ(fixture.store.load(provider), QStringLiteral("key-") + rawValue(provider));
}

// Each case stores the same key and varies only the variable. "  env-key \n" is usable after
// trimming and wins, while "env\nkey" keeps its line break inside and falls back to "stored-key".
TEST(APIKeyStore, EnvironmentTakesPrecedenceWhenItHoldsAUsableKey)
{
    struct Case
    {
        const char* name;
        std::optional<QByteArray> environment;
        std::optional<QString> expected;
    } cases[] = {
        {"absent", std::nullopt, QStringLiteral("stored-key")},
        {"blank", QByteArray("   \t "), QStringLiteral("stored-key")},
        {"trimmed", QByteArray("  env-key \n"), QStringLiteral("env-key")},
        {"control character", QByteArray("env\x01key"), QStringLiteral("stored-key")},
        {"inner line break", QByteArray("env\nkey"), QStringLiteral("stored-key")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EnvironmentGuard guard("PEXELS_API_KEY", c.environment ? &*c.environment : nullptr);
        StoreFixture fixture({{APIKeyProvider::pexels, "stored-key"}});
        EXPECT_EQ(fixture.store.load(APIKeyProvider::pexels), c.expected);
    }
}

TEST(APIKeyStore, SavesTrimmedRefusesControlCharactersAndDeletesOnBlank)
{
    StoreFixture fixture;
    QSignalSpy changed(&fixture.store, &APIKeyStore::keysChanged);
    EXPECT_EQ(fixture.saved(QStringLiteral("  abc123 \n"), APIKeyProvider::giphy), std::nullopt);
    EXPECT_EQ(fixture.item(APIKeyProvider::giphy), "abc123");
    EXPECT_EQ(fixture.store.load(APIKeyProvider::giphy), QStringLiteral("abc123"));
    EXPECT_EQ(changed.count(), 1);

    // Saving again updates the one item.
    EXPECT_EQ(fixture.saved(QStringLiteral("def"), APIKeyProvider::giphy), std::nullopt);
    EXPECT_EQ(fixture.secrets->items().size(), 1);

    // The tab sits between two visible halves, so trimming can't remove it, and both halves are
    // the same text, so a message quoting either one is caught.
    const auto refused = fixture.saved(QStringLiteral("zq\tzq"), APIKeyProvider::giphy);
    ASSERT_TRUE(refused.has_value());
    EXPECT_FALSE(refused->contains(QStringLiteral("zq"))); // the key never appears in the message
    // A refused save leaves the earlier key in place.
    EXPECT_EQ(fixture.item(APIKeyProvider::giphy), "def");

    // Saving a blank key counts as a deletion and reports success.
    EXPECT_EQ(fixture.saved(QStringLiteral(" \n "), APIKeyProvider::giphy), std::nullopt);
    EXPECT_TRUE(fixture.secrets->items().isEmpty());
    EXPECT_EQ(fixture.store.load(APIKeyProvider::giphy), std::nullopt);
    // Blank again, and removing a provider without an item, both succeed.
    EXPECT_EQ(fixture.saved(QStringLiteral(" "), APIKeyProvider::giphy), std::nullopt);
    std::optional<QString> failure = QStringLiteral("no answer");
    fixture.store.remove(APIKeyProvider::pixabay, [&](std::optional<QString> f) { failure = f; });
    EXPECT_EQ(failure, std::nullopt);
}

TEST(APIKeyStore, UnreadableItemsAndMissingStoresLoadNothing)
{
    // Four kinds of stored item: empty, bytes that can't occur in UTF-8, a control character at
    // the end, and a good one that shows the other three don't block it.
    StoreFixture fixture({{APIKeyProvider::giphy, QByteArray()},
                          {APIKeyProvider::unsplash, QByteArray("\xff\xfe")},
                          {APIKeyProvider::pexels, QByteArray("ok\x07")},
                          {APIKeyProvider::pixabay, QByteArray("fine")}});
    EXPECT_EQ(fixture.store.load(APIKeyProvider::giphy), std::nullopt);
    EXPECT_EQ(fixture.store.load(APIKeyProvider::unsplash), std::nullopt);
    EXPECT_EQ(fixture.store.load(APIKeyProvider::pexels), std::nullopt);
    EXPECT_EQ(fixture.store.load(APIKeyProvider::pixabay), QStringLiteral("fine"));

    // A failing store keeps the cache as it was and reports the failure.
    fixture.secrets->setFailure(SecretStoreError{SecretStoreError::Reason::denied, {}});
    const auto failure = fixture.saved(QStringLiteral("new"), APIKeyProvider::pixabay);
    EXPECT_TRUE(failure.has_value());
    EXPECT_EQ(fixture.store.load(APIKeyProvider::pixabay), QStringLiteral("fine"));

    // No secret store is ever set here, yet save must still answer through its callback.
    APIKeyStore without;
    std::optional<QString> unavailable;
    without.save(QStringLiteral("key"), APIKeyProvider::giphy,
                 [&](std::optional<QString> f) { unavailable = f; });
    ASSERT_TRUE(unavailable.has_value());
    EXPECT_TRUE(unavailable->contains(QStringLiteral("No secret store is available")));
    EXPECT_EQ(without.load(APIKeyProvider::giphy), std::nullopt);
}

// A keyring prompt the user dismissed reads as such, with where else a key can come from,
// instead of the service's own words; other failures keep the service's words.
TEST(APIKeyStore, ACancelledKeyringPromptSaysWhereElseAKeyCanComeFrom)
{
    const struct
    {
        const char* serviceText;
        SecretStoreError::Reason reason;
    } cases[] = {
        {"Object does not exist at path \u201C/org/freedesktop/secrets/collection/login\u201D",
         SecretStoreError::Reason::promptCancelled},
        {"No such secret collection at path: /org/freedesktop/secrets/aliases/default",
         SecretStoreError::Reason::promptCancelled},
        {"Operation was cancelled", SecretStoreError::Reason::promptCancelled},
        {"The name org.freedesktop.secrets was not provided by any .service files",
         SecretStoreError::Reason::failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serviceText);
        // The texts hold curly quotes, so they are decoded as UTF-8. The reason is worked out from
        // the wording alone.
        EXPECT_EQ(SecretStoreError::serviceFailure(QString::fromUtf8(c.serviceText)).reason,
                  c.reason);
    }
    EXPECT_EQ(SecretStoreError::serviceFailure("Unexpected reply").description(),
              "The secret store failed. Unexpected reply");

    StoreFixture fixture;
    fixture.secrets->setFailure(SecretStoreError::serviceFailure(
        "Object does not exist at path \u201C/org/freedesktop/secrets/collection/login\u201D"));
    const auto failure = fixture.saved(QStringLiteral("new"), APIKeyProvider::pexels);
    // The variable named in the message belongs to the provider being saved, here Pexels.
    EXPECT_EQ(failure, "The keyring's password prompt was cancelled, so the key was not stored. "
                       "Try again and unlock the keyring when it asks, or set PEXELS_API_KEY in "
                       "the environment before starting Brelvo.");
}
