#include "icons/IconLibraryItem.h"

#include <QHash>

#include "model/TextUtilities.h"

QString IconLibraryItemKey::storageValue() const
{
    return rawValue(provider) + QLatin1Char(':') + symbolName;
}

size_t qHash(const IconLibraryItemKey& key, size_t seed)
{
    return qHashMulti(seed, rawValue(key.provider), key.symbolName);
}

QString IconLibraryItem::searchText() const
{
    QString text = displayName(provider);
    const QLatin1Char blank(' ');
    text += blank + symbolName + blank + title + blank + ::title(category);
    for (const QString& keyword : keywords)
        text += blank + keyword;
    return text;
}

bool IconLibraryItem::matches(const QString& query) const
{
    const QString trimmed = trimmedWhitespaceAndNewlines(query);
    return trimmed.isEmpty() || searchText().contains(trimmed, Qt::CaseInsensitive);
}
