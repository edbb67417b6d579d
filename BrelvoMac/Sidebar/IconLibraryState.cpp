/*
 * Turns the stored strings and the icon catalog's answers into the values the page shows, and
 * builds the new strings after a change. The functions keep no state: the caller passes in the
 * stored text, gets new text or a value back, and does its own saving. Provider and scope pass
 * through a lenient parse followed by a fallback, so a string that no longer parses still gives a
 * usable choice. Favourites and recents are parsed into keys, changed, then written back as text.
 */
#include "BrelvoMac/Sidebar/IconLibraryState.h"

#include <QCoreApplication>

#include <algorithm>

#include "icons/IconLibraryPreferences.h"

namespace IconLibraryState {

IconOverlayProvider defaultProvider()
{
    const QList<IconOverlayProvider> providers = IconLibraryCatalog::availableProviders();
    if (providers.contains(IconOverlayProvider::lucide))
        return IconOverlayProvider::lucide;
    // An empty list has no first(), so that case needs a fixed answer, and callers may then hold a
    // provider the catalog does not offer.
    return providers.isEmpty() ? IconOverlayProvider::sfSymbols : providers.first();
}

IconOverlayProvider selectedProvider(QStringView providerRawValue)
{
    const auto provider = iconOverlayProviderFromRawValue(providerRawValue);
    if (provider && IconLibraryCatalog::availableProviders().contains(*provider))
        return *provider;
    return defaultProvider();
}

QString normalizedProviderRawValue(const QString& providerRawValue)
{
    const auto provider = iconOverlayProviderFromRawValue(providerRawValue);
    if (provider && IconLibraryCatalog::availableProviders().contains(*provider))
        return providerRawValue;
    return rawValue(defaultProvider());
}

// Checks only that the text parses. Whether the current provider offers the scope is tested in
// normalizedScopeRawValue(), so run that first when the provider may have changed.
IconLibraryScope selectedScope(QStringView scopeRawValue)
{
    return iconLibraryScopeFromRawValue(scopeRawValue).value_or(IconLibraryScope::all);
}

QString normalizedScopeRawValue(const QString& scopeRawValue, IconOverlayProvider provider)
{
    const auto scope = iconLibraryScopeFromRawValue(scopeRawValue);
    if (scope && IconLibraryCatalog::availableScopes(provider).contains(*scope))
        return scopeRawValue;
    return rawValue(IconLibraryScope::all);
}

QSet<IconLibraryItemKey> favorites(const QString& stored)
{
    const QList<IconLibraryItemKey> keys = IconLibraryPreferences::itemKeys(stored);
    return QSet<IconLibraryItemKey>(keys.begin(), keys.end());
}

QList<IconLibraryItemKey> recents(const QString& stored)
{
    return IconLibraryPreferences::recentIcons(stored);
}

QString toggledFavorites(const QString& stored, const IconLibraryItemKey& key)
{
    QSet<IconLibraryItemKey> keys = favorites(stored);
    // remove() returns false when the key was absent, which makes this one test both the removal
    // and the decision to insert.
    if (!keys.remove(key))
        keys.insert(key);
    // A QSet has no stable iteration order. Sorting gives the same set of favourites the same
    // stored text each time.
    QList<IconLibraryItemKey> sorted(keys.begin(), keys.end());
    std::sort(sorted.begin(), sorted.end(),
              [](const IconLibraryItemKey& a, const IconLibraryItemKey& b) {
                  return a.storageValue() < b.storageValue();
              });
    return IconLibraryPreferences::storageValue(sorted);
}

QString recordedRecent(const QString& stored, const IconLibraryItemKey& key)
{
    QList<IconLibraryItemKey> keys = recents(stored);
    // Taking the old entry out first keeps the key unique: with A, B, C stored, using B gives B,
    // A, C.
    keys.removeAll(key);
    keys.prepend(key);
    return IconLibraryPreferences::storageValueForRecentIcons(keys);
}

// Stored keys of different providers share one list, so each is matched by provider: three Lucide
// keys and two emoji keys count as 2 for emoji.
Metrics metrics(IconOverlayProvider provider, const QSet<IconLibraryItemKey>& favorites,
                const QList<IconLibraryItemKey>& recents)
{
    Metrics result;
    result.total = IconLibraryCatalog::itemCount(provider);
    for (const IconLibraryItemKey& key : favorites)
        result.favorites += key.provider == provider ? 1 : 0;
    for (const IconLibraryItemKey& key : recents)
        result.recent += key.provider == provider ? 1 : 0;
    return result;
}

qsizetype scopeCount(IconOverlayProvider provider, IconLibraryScope scope,
                     const QSet<IconLibraryItemKey>& favorites,
                     const QList<IconLibraryItemKey>& recents)
{
    if (scope == IconLibraryScope::all)
        return IconLibraryCatalog::itemCount(provider);
    // The empty search text keeps the count independent of what the user has typed.
    return IconLibraryCatalog::items({}, provider, scope, favorites, recents).size();
}

QString scopeEntryLabel(IconLibraryScope scope, qsizetype count)
{
    return title(scope) + QLatin1Char(' ') + QLatin1Char('(') + QString::number(count) +
           QLatin1Char(')');
}

QString subtitle(IconOverlayProvider provider)
{
    const qsizetype count = IconLibraryCatalog::itemCount(provider);
    const QString noun = provider == IconOverlayProvider::emoji
                             ? QCoreApplication::translate("IconLibraryState", "emoji")
                             : QCoreApplication::translate("IconLibraryState", "icons");
    return displayName(provider) + QStringLiteral(" - ") + QString::number(count) +
           QLatin1Char(' ') + noun;
}

IconOverlay replacement(const IconOverlay& selected, const IconLibraryItem& item)
{
    IconOverlay result = selected;
    result.provider = item.provider;
    result.symbolName = item.symbolName;
    return result;
}

} // namespace IconLibraryState
