#pragma once

#include <QByteArrayView>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

#include "icons/IconLibraryCategory.h"
#include "icons/IconLibraryItem.h"

// Every icon and emoji a user can place, per provider, with titles, categories and keywords
// derived from the names (emoji carry theirs in the table). Lists are built once on first use
// and only read afterwards, so every function may be called from any thread.
namespace IconLibraryCatalog {

// SF Symbols, Lucide, Heroicons, Phosphor Icons and Emoji; Material Symbols is not offered.
QList<IconOverlayProvider> availableProviders();

// The provider's whole list.
const QList<IconLibraryItem>& items(IconOverlayProvider provider);
// The provider's list narrowed by the scope, then by the query, in list order (recent order for
// the recent scope).
QList<IconLibraryItem> items(const QString& query, IconOverlayProvider provider,
                             IconLibraryScope scope, const QSet<IconLibraryItemKey>& favorites,
                             const QList<IconLibraryItemKey>& recent);
qsizetype itemCount(IconOverlayProvider provider);
// All, Favorites and Recent, then every category the provider's list has, in category order.
QList<IconLibraryScope> availableScopes(IconOverlayProvider provider,
                                        const QSet<IconLibraryItemKey>& favorites = {},
                                        const QList<IconLibraryItemKey>& recent = {});
// The item with exactly that symbol name; an emoji also matches without presentation selectors.
std::optional<IconLibraryItem> item(const IconLibraryItemKey& key);

// Builds every offered provider's list afresh with its search texts and look-up indexes, leaving
// the lists in use alone; the item total (benchmarks).
qsizetype buildAllListsUncached();

// The 40 curated symbol items: the SF Symbols list when no symbol name list is shipped.
const QList<IconLibraryItem>& fallbackItems();
// The SF Symbols list built from a JSON array of names; fallbackItems when it does not decode
// or is empty.
QList<IconLibraryItem> systemItems(QByteArrayView symbolNameList);

// The rules that derive an item's texts from an icon name.
QString title(QStringView name);
QStringList tokens(QStringView name);
IconLibraryCategory category(QStringView name);
QStringList keywords(QStringView name);
const QSet<QString>& localizedSuffixes();
// The string without U+FE0E and U+FE0F.
QString normalizedEmojiIdentifier(QStringView symbolName);

} // namespace IconLibraryCatalog
