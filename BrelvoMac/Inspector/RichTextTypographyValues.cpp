/*
 * Folds the resolved styles of a text's pieces into one value and one mixed flag per attribute,
 * bringing font names and colours to one spelling first so that only real differences count as
 * mixed.
 */
#include "BrelvoMac/Inspector/RichTextTypographyValues.h"

void RichTextTypographyValues::observe(const RichTextResolvedStyle& style)
{
    // A missing name, a blank one and " system " all end up as the empty string and so compare
    // equal.
    QString name = style.fontName.value_or(QString()).trimmed();
    if (name.compare(QLatin1String("System"), Qt::CaseInsensitive) == 0)
        name.clear();
    fontName.observe(name);
    fontSize.observe(style.fontSize);
    fontWeight.observe(style.fontWeight);
    letterSpacing.observe(style.letterSpacing);
    // A colour that can't be normalised is compared as written.
    colorHex.observe(
        RichTextInlineStyleEngine::normalizedHexRGB(style.colorHex).value_or(style.colorHex));
}

RichTextTypographyValues RichTextTypographyValues::of(const RichTextBlock& block,
                                                      std::optional<RichTextRange> range)
{
    if (!range)
        range = RichTextRange{0, block.text.size()};
    RichTextTypographyValues values;
    const QList<RichTextEffectiveStyleSegment> segments =
        RichTextInlineStyleEngine::effectiveStyleSegments(block, range);
    // An empty text still yields values: the base style with no run override.
    if (segments.isEmpty()) {
        values.observe(RichTextResolvedStyle::make(block.baseStyle, RichTextRunStyle{}));
        return values;
    }
    for (const RichTextEffectiveStyleSegment& segment : segments)
        values.observe(segment.style);
    return values;
}

RichTextTypographyMixedState RichTextTypographyValues::mixedState() const
{
    return {fontName.isMixed, fontSize.isMixed, fontWeight.isMixed, letterSpacing.isMixed,
            colorHex.isMixed};
}
