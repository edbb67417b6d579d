/*
 * Ties each icon set to its stored text, its display name and its starting symbol. One table
 * serves the conversion to text, the conversion back and the list of all sets, so these cannot
 * disagree. The JSON codec reads through the same table, while the two switches below it are
 * separate and need their own case for a new set.
 */
#include "model/IconOverlayProvider.h"

namespace {

// These strings are what the JSON reader matches, so changing one stops existing data with the old
// text from being recognised.
const EnumRawEntry<IconOverlayProvider> kRawValues[] = {
    {IconOverlayProvider::sfSymbols, "sf-symbols"},
    {IconOverlayProvider::lucide, "lucide"},
    {IconOverlayProvider::heroicons, "heroicons"},
    {IconOverlayProvider::phosphorIcons, "phosphor-icons"},
    {IconOverlayProvider::emoji, "emoji"},
    {IconOverlayProvider::materialSymbols, "material-symbols"},
};

} // namespace

QString rawValue(IconOverlayProvider provider)
{
    return enumToRaw(kRawValues, provider);
}

std::optional<IconOverlayProvider> iconOverlayProviderFromRawValue(QStringView raw)
{
    return enumFromRaw(kRawValues, raw);
}

QList<IconOverlayProvider> allIconOverlayProviders()
{
    return enumAllCases(kRawValues);
}

QString displayName(IconOverlayProvider provider)
{
    switch (provider) {
    case IconOverlayProvider::sfSymbols:
        return QStringLiteral("SF Symbols");
    case IconOverlayProvider::lucide:
        return QStringLiteral("Lucide");
    case IconOverlayProvider::heroicons:
        return QStringLiteral("Heroicons");
    case IconOverlayProvider::phosphorIcons:
        return QStringLiteral("Phosphor Icons");
    case IconOverlayProvider::emoji:
        return QStringLiteral("Emoji");
    case IconOverlayProvider::materialSymbols:
        return QStringLiteral("Material Symbols");
    }
    // Reached only by a value outside the enumerators; without a default label, compilers can warn
    // about a forgotten case.
    return {};
}

QString defaultSymbolName(IconOverlayProvider provider)
{
    switch (provider) {
    case IconOverlayProvider::sfSymbols:
        return QStringLiteral("arrow.right.circle.fill");
    case IconOverlayProvider::lucide:
        return QStringLiteral("arrow-right");
    case IconOverlayProvider::heroicons:
        return QStringLiteral("outline/arrow-right");
    case IconOverlayProvider::phosphorIcons:
        return QStringLiteral("regular/arrow-right");
    case IconOverlayProvider::emoji:
        // For emoji the character itself is the name, here U+1F4A1, the light bulb.
        return QStringLiteral("\U0001F4A1");
    case IconOverlayProvider::materialSymbols:
        return QStringLiteral("outlined/arrow_right_alt");
    }
    return {};
}
