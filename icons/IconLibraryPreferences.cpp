#include "icons/IconLibraryPreferences.h"

#include "icons/IconLibraryCatalog.h"
#include "model/TextUtilities.h"

namespace IconLibraryPreferences {

QStringList storageItems(const QString& stored)
{
    return stored.split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

QList<IconLibraryItemKey> itemKeys(const QString& stored)
{
    QList<IconLibraryItemKey> keys;
    for (const QString& piece : storageItems(stored)) {
        const QString trimmed = trimmedWhitespaceAndNewlines(piece);
        const qsizetype colon = trimmed.indexOf(QLatin1Char(':'));
        if (trimmed.isEmpty() || colon < 0)
            continue;
        const auto provider = iconOverlayProviderFromRawValue(QStringView(trimmed).left(colon));
        const QString symbol = trimmed.mid(colon + 1);
        if (!provider || symbol.isEmpty())
            continue;
        keys.append({*provider, symbol});
    }
    return keys;
}

QString storageValue(const QList<IconLibraryItemKey>& keys)
{
    QStringList values;
    values.reserve(keys.size());
    for (const IconLibraryItemKey& key : keys)
        values.append(key.storageValue());
    return values.join(QLatin1Char('|'));
}

QList<IconLibraryItemKey> recentIcons(const QString& stored)
{
    QList<IconLibraryItemKey> keys = itemKeys(stored);
    keys.removeIf([](const IconLibraryItemKey& key) { return !IconLibraryCatalog::item(key); });
    return keys;
}

QString storageValueForRecentIcons(const QList<IconLibraryItemKey>& keys)
{
    return storageValue(keys.mid(0, recentLimit));
}

} // namespace IconLibraryPreferences
