#pragma once

#include <QString>
#include <QStringList>

#include "icons/IconLibraryCategory.h"
#include "model/IconOverlayProvider.h"

// One icon of one provider: the provider and the symbol name, compared case-sensitively.
struct IconLibraryItemKey
{
    IconOverlayProvider provider = IconOverlayProvider::sfSymbols;
    QString symbolName;

    // "lucide:arrow-right"; also the key's identity.
    QString storageValue() const;
    QString id() const { return storageValue(); }

    bool operator==(const IconLibraryItemKey&) const = default;
};

size_t qHash(const IconLibraryItemKey& key, size_t seed = 0);

// One entry of a provider's list.
struct IconLibraryItem
{
    IconOverlayProvider provider = IconOverlayProvider::sfSymbols;
    QString symbolName;
    QString title;
    IconLibraryCategory category = IconLibraryCategory::objects;
    QStringList keywords;

    IconLibraryItemKey key() const { return {provider, symbolName}; }
    QString id() const { return key().storageValue(); }

    // The provider's name, symbol name, title, category title and keywords, joined by blanks:
    // the one text a query is looked for in.
    QString searchText() const;
    // A case-insensitive substring test of the trimmed query; an empty query matches.
    bool matches(const QString& query) const;

    bool operator==(const IconLibraryItem&) const = default;
};
