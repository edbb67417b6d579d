#pragma once

#include <QString>
#include <QStringView>

#include <optional>

#include "model/Asset.h"

// The texts with which library pages search, title, describe and count an asset.
namespace AssetLibraryTexts {

// Lower-cased id, file name, GIPHY title and credit, stock provider and author, author and
// copyright, joined by single spaces; absent fields are left out, empty ones kept.
QString searchText(const Asset& asset);
// The file name, else the GIPHY title, else the id; an empty pick falls back to the id.
QString displayTitle(const Asset& asset);
// Dimensions, origin label and credit name joined by " · ", or the id when none is known.
QString libraryDetailText(const Asset& asset);
// "1080x1350"; none unless both sides are known.
std::optional<QString> dimensionsText(const Asset& asset);
// "UNSPLASH", "PEXELS", "PIXABAY", "GIPHY" or "REMOTE"; none for local sources.
std::optional<QString> providerLabel(const Asset& asset);

// The query as the search compares it: trimmed and lower-cased.
QString normalizedQuery(QStringView query);
// A plain substring test of the normalized query against searchText; an empty query passes all.
bool matchesSearch(const Asset& asset, QStringView normalizedQuery);

} // namespace AssetLibraryTexts

// How many times an asset is used in the project, with its card label.
struct AssetLibraryUsage
{
    int count = 0;

    // "Unused", "Used once", "Used 3x".
    QString label() const;

    bool operator==(const AssetLibraryUsage&) const = default;
};
