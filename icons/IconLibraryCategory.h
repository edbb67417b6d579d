#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// The categories of the icon and emoji library, in display order; raw values are the names.
// Both enums below and the raw-value table are made from this one list.
// clang-format off
#define BRELVO_ICON_LIBRARY_CATEGORIES(X) \
    X(navigation) \
    X(arrows) \
    X(actions) \
    X(status) \
    X(commerce) \
    X(social) \
    X(media) \
    X(devices) \
    X(people) \
    X(transport) \
    X(places) \
    X(health) \
    X(weather) \
    X(nature) \
    X(text) \
    X(layout) \
    X(diagram) \
    X(objects) \
    X(emojiSmileys) \
    X(emojiFood) \
    X(emojiActivities) \
    X(emojiSymbols) \
    X(emojiFlags)
// clang-format on

#define BRELVO_ICON_LIBRARY_ENUMERATOR(name) name,

enum class IconLibraryCategory { BRELVO_ICON_LIBRARY_CATEGORIES(BRELVO_ICON_LIBRARY_ENUMERATOR) };

QString rawValue(IconLibraryCategory category);
std::optional<IconLibraryCategory> iconLibraryCategoryFromRawValue(QStringView raw);
QList<IconLibraryCategory> allIconLibraryCategories();
QString title(IconLibraryCategory category);

// What the library lists: everything, the favourites, the recents or one category.
enum class IconLibraryScope {
    all,
    favorites,
    recent,
    BRELVO_ICON_LIBRARY_CATEGORIES(BRELVO_ICON_LIBRARY_ENUMERATOR)
};

#undef BRELVO_ICON_LIBRARY_ENUMERATOR

QString rawValue(IconLibraryScope scope);
std::optional<IconLibraryScope> iconLibraryScopeFromRawValue(QStringView raw);
QList<IconLibraryScope> allIconLibraryScopes();
QString title(IconLibraryScope scope);

IconLibraryScope scopeOf(IconLibraryCategory category);
// The category a category scope stands for; none for all, favorites and recent.
std::optional<IconLibraryCategory> categoryOf(IconLibraryScope scope);
