#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringView>

#include <optional>

#include "icons/IconLibraryCatalog.h"
#include "model/IconOverlay.h"

// The Icons & Emojis page's decisions: which provider and scope the stored strings select,
// how favourites and recents change, and the texts and counts the page shows.
namespace IconLibraryState {

// Lucide when offered, else the first provider offered, else SF Symbols.
IconOverlayProvider defaultProvider();
// The stored provider when it is offered, else the default.
IconOverlayProvider selectedProvider(QStringView providerRawValue);
// What the stored provider string becomes when the page is shown.
QString normalizedProviderRawValue(const QString& providerRawValue);
// The stored scope, else all.
IconLibraryScope selectedScope(QStringView scopeRawValue);
// "all" when the stored scope is not offered for the provider, else the stored string.
QString normalizedScopeRawValue(const QString& scopeRawValue, IconOverlayProvider provider);

QSet<IconLibraryItemKey> favorites(const QString& stored);
QList<IconLibraryItemKey> recents(const QString& stored);
// The favourites string with the key added or removed, keys in ascending order of their text.
QString toggledFavorites(const QString& stored, const IconLibraryItemKey& key);
// The recents string with the key moved to the front, at most 24 keys.
QString recordedRecent(const QString& stored, const IconLibraryItemKey& key);

struct Metrics
{
    qsizetype total = 0;
    qsizetype favorites = 0; // stored keys of the provider, listed or not
    qsizetype recent = 0;
    bool operator==(const Metrics&) const = default;
};
Metrics metrics(IconOverlayProvider provider, const QSet<IconLibraryItemKey>& favorites,
                const QList<IconLibraryItemKey>& recents);
// The scope's item count for the filter menu; independent of the search.
qsizetype scopeCount(IconOverlayProvider provider, IconLibraryScope scope,
                     const QSet<IconLibraryItemKey>& favorites,
                     const QList<IconLibraryItemKey>& recents);
// "Favorites (3)".
QString scopeEntryLabel(IconLibraryScope scope, qsizetype count);
// "Lucide - 1711 icons", "Emoji - 3781 emoji".
QString subtitle(IconOverlayProvider provider);

// The selected icon with the item's provider and symbol; every other field kept.
IconOverlay replacement(const IconOverlay& selected, const IconLibraryItem& item);

} // namespace IconLibraryState
