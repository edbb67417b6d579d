/*
 * Maps between stored hex text, the text shown, and the swatch colour, with a fallback at each
 * step.
 */
#include "BrelvoMac/Inspector/LegacyTextColorFieldRules.h"

#include "model/TextUtilities.h"
#include "rendering/ColorParsing.h"
#include "rendering/RichTextAttributedRunCodec.h"

namespace LegacyTextColorFieldRules {

QString displayedText(const QString& colorHex, const QString& fallbackHex)
{
    const QString trimmed = trimmedWhitespaceAndNewlines(colorHex);
    return trimmed.isEmpty() ? fallbackHex : trimmed;
}

QColor wellColor(const QString& colorHex, const QString& fallbackHex)
{
    // Text that does not parse stays visible in the field, while the swatch moves on to the
    // fallback.
    if (const auto color = ColorParsing::fromHex(colorHex))
        return *color;
    if (const auto color = ColorParsing::fromHex(fallbackHex))
        return *color;
    return Qt::white;
}

QString storedText(const QColor& chosen, const QString& fallbackHex)
{
    if (!chosen.isValid())
        return fallbackHex;
    // toRgb() first, since a dialog colour may be held in another model such as HSV.
    return RichTextAttributedRunCodec::hexRGBString(chosen.toRgb());
}

} // namespace LegacyTextColorFieldRules
