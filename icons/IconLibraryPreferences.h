#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "icons/IconLibraryItem.h"

// The preference strings of favourite and recent icons: storage values joined by "|".
namespace IconLibraryPreferences {

inline constexpr const char* favoritesKey = "iconLibraryFavoriteSymbols";
inline constexpr const char* recentsKey = "iconLibraryRecentSymbols";
inline constexpr int recentLimit = 24;

QStringList storageItems(const QString& stored);
// The well-formed keys in stored order; blank, unknown-provider and empty-symbol pieces are
// skipped, repeats kept.
QList<IconLibraryItemKey> itemKeys(const QString& stored);
QString storageValue(const QList<IconLibraryItemKey>& keys);
// The stored keys that still find an item, as stored.
QList<IconLibraryItemKey> recentIcons(const QString& stored);
// The first 24 keys.
QString storageValueForRecentIcons(const QList<IconLibraryItemKey>& keys);

} // namespace IconLibraryPreferences
