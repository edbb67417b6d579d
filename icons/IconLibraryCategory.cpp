#include "icons/IconLibraryCategory.h"

#include <QCoreApplication>

#include "model/JsonCoding.h"

namespace {

constexpr int kCategoryScopeOffset = 3;

#define BRELVO_ICON_LIBRARY_ENTRY(name) {IconLibraryCategory::name, #name},
const EnumRawEntry<IconLibraryCategory> kCategories[] = {
    BRELVO_ICON_LIBRARY_CATEGORIES(BRELVO_ICON_LIBRARY_ENTRY)};
#undef BRELVO_ICON_LIBRARY_ENTRY

const char* const kCategoryTitles[] = {
    QT_TRANSLATE_NOOP("IconLibraryCategory", "Navigation"),
    QT_TRANSLATE_NOOP("IconLibraryCategory", "Arrows"),
    QT_TRANSLATE_NOOP("IconLibraryCategory", "Actions"),
    QT_TRANSLATE_NOOP("IconLibraryCategory", "Status"),
    QT_TRANSLATE_NOOP("IconLibraryCategory", "Commerce"),
    QT_TRANSLATE_NOOP("IconLibraryCategory", "Social"),
    QT_TRANSLATE_NOOP("IconLibraryCategory", "Media"),
    QT_TRANSLATE_NOOP("IconLibraryCategory", "Devices"),
    QT_TRANSLATE_NOOP("IconLibraryCategory", "People"),
    QT_TRANSLATE_NOOP("IconLibraryCategory", "Transport"),
    QT_TRANSLATE_NOOP("IconLibraryCategory", "Places"),
    QT_TRANSLATE_NOOP("IconLibraryCategory", "Health"),
    QT_TRANSLATE_NOOP("IconLibraryCategory", "Weather"),
    QT_TRANSLATE_NOOP("IconLibraryCategory", "Nature"),
    QT_TRANSLATE_NOOP("IconLibraryCategory", "Text"),
    QT_TRANSLATE_NOOP("IconLibraryCategory", "Layout"),
    QT_TRANSLATE_NOOP("IconLibraryCategory", "Diagram"),
    QT_TRANSLATE_NOOP("IconLibraryCategory", "Objects"),
    QT_TRANSLATE_NOOP("IconLibraryCategory", "Smileys"),
    QT_TRANSLATE_NOOP("IconLibraryCategory", "Food & Drink"),
    QT_TRANSLATE_NOOP("IconLibraryCategory", "Activities"),
    QT_TRANSLATE_NOOP("IconLibraryCategory", "Symbols"),
    QT_TRANSLATE_NOOP("IconLibraryCategory", "Flags"),
};

const EnumRawEntry<IconLibraryScope> kFixedScopes[] = {
    {IconLibraryScope::all, "all"},
    {IconLibraryScope::favorites, "favorites"},
    {IconLibraryScope::recent, "recent"},
};

} // namespace

QString rawValue(IconLibraryCategory category)
{
    return enumToRaw(kCategories, category);
}

std::optional<IconLibraryCategory> iconLibraryCategoryFromRawValue(QStringView raw)
{
    return enumFromRaw(kCategories, raw);
}

QList<IconLibraryCategory> allIconLibraryCategories()
{
    return enumAllCases(kCategories);
}

QString title(IconLibraryCategory category)
{
    return QCoreApplication::translate("IconLibraryCategory", kCategoryTitles[int(category)]);
}

QString rawValue(IconLibraryScope scope)
{
    if (const auto category = categoryOf(scope))
        return rawValue(*category);
    return enumToRaw(kFixedScopes, scope);
}

std::optional<IconLibraryScope> iconLibraryScopeFromRawValue(QStringView raw)
{
    if (const auto fixed = enumFromRaw(kFixedScopes, raw))
        return fixed;
    if (const auto category = iconLibraryCategoryFromRawValue(raw))
        return scopeOf(*category);
    return std::nullopt;
}

QList<IconLibraryScope> allIconLibraryScopes()
{
    QList<IconLibraryScope> scopes = enumAllCases(kFixedScopes);
    for (IconLibraryCategory category : allIconLibraryCategories())
        scopes.append(scopeOf(category));
    return scopes;
}

QString title(IconLibraryScope scope)
{
    if (const auto category = categoryOf(scope))
        return title(*category);
    switch (scope) {
    case IconLibraryScope::all:
        return QCoreApplication::translate("IconLibraryScope", "All");
    case IconLibraryScope::favorites:
        return QCoreApplication::translate("IconLibraryScope", "Favorites");
    default:
        return QCoreApplication::translate("IconLibraryScope", "Recent");
    }
}

IconLibraryScope scopeOf(IconLibraryCategory category)
{
    return IconLibraryScope(int(category) + kCategoryScopeOffset);
}

std::optional<IconLibraryCategory> categoryOf(IconLibraryScope scope)
{
    if (int(scope) < kCategoryScopeOffset)
        return std::nullopt;
    return IconLibraryCategory(int(scope) - kCategoryScopeOffset);
}
