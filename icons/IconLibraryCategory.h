#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// The categories of the icon and emoji library, in display order; raw values are the names.
enum class IconLibraryCategory {
    navigation,
    arrows,
    actions,
    status,
    commerce,
    social,
    media,
    devices,
    people,
    transport,
    places,
    health,
    weather,
    nature,
    text,
    layout,
    diagram,
    objects,
    emojiSmileys,
    emojiFood,
    emojiActivities,
    emojiSymbols,
    emojiFlags
};

QString rawValue(IconLibraryCategory category);
std::optional<IconLibraryCategory> iconLibraryCategoryFromRawValue(QStringView raw);
QList<IconLibraryCategory> allIconLibraryCategories();
QString title(IconLibraryCategory category);

// What the library lists: everything, the favourites, the recents or one category.
enum class IconLibraryScope {
    all,
    favorites,
    recent,
    navigation,
    arrows,
    actions,
    status,
    commerce,
    social,
    media,
    devices,
    people,
    transport,
    places,
    health,
    weather,
    nature,
    text,
    layout,
    diagram,
    objects,
    emojiSmileys,
    emojiFood,
    emojiActivities,
    emojiSymbols,
    emojiFlags
};

QString rawValue(IconLibraryScope scope);
std::optional<IconLibraryScope> iconLibraryScopeFromRawValue(QStringView raw);
QList<IconLibraryScope> allIconLibraryScopes();
QString title(IconLibraryScope scope);

IconLibraryScope scopeOf(IconLibraryCategory category);
// The category a category scope stands for; none for all, favorites and recent.
std::optional<IconLibraryCategory> categoryOf(IconLibraryScope scope);
