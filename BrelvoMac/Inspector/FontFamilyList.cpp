/*
 * Builds the sorted list of font families and converts between an optional stored name and a
 * picker's tag. An empty string stands for no name: selectionTag() produces it, and
 * storedFontName() turns it back into nullopt.
 */
#include "BrelvoMac/Inspector/FontFamilyList.h"

#include <QCollator>
#include <QFontDatabase>
#include <QSet>

#include <algorithm>

#include "model/TextUtilities.h"
#include "rendering/TextFonts.h"

namespace FontFamilyList {

QStringList sorted(QStringList families)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(families.begin(), families.end(), [&](const QString& a, const QString& b) {
        return collator.compare(a, b) < 0;
    });
    return families;
}

const QStringList& availableFamilies()
{
    // Built on the first call, which therefore has to come after the application object exists, as
    // the font database needs it.
    static const QStringList families = [] {
        QStringList names;
        QSet<QString> seen;
        for (const QString& listed : QFontDatabase::families()) {
            // Two foundries of one family would otherwise list the same name twice.
            const QString family = TextFonts::familyWithoutFoundry(listed);
            if (!seen.contains(family)) {
                seen.insert(family);
                names.append(family);
            }
        }
        return sorted(names);
    }();
    return families;
}

QString selectionTag(const std::optional<QString>& fontName)
{
    return fontName.value_or(QString());
}

std::optional<QString> storedFontName(const QString& tag)
{
    // " Arial " is stored as "Arial", while selectionTag() passes a stored name on untrimmed.
    const QString trimmed = trimmedWhitespaceAndNewlines(tag);
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

} // namespace FontFamilyList
