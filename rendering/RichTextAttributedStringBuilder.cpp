#include "rendering/RichTextAttributedStringBuilder.h"

#include <algorithm>
#include <cmath>

#include "rendering/ColorParsing.h"
#include "rendering/SystemColors.h"
#include "rendering/TextFonts.h"

namespace {

double opacityFactor(double opacity, bool includeOpacity)
{
    if (!includeOpacity)
        return 1;
    return std::isnan(opacity) ? 0 : std::clamp(opacity, 0.0, 1.0);
}

QColor textColor(const QString& colorHex, double opacity)
{
    QColor color = ColorParsing::fromHex(colorHex).value_or(SystemColors::label());
    color.setAlphaF(float(opacity));
    return color;
}

} // namespace

namespace RichTextAttributedStringBuilder {

double scaledFontSize(double size, double fontReferenceWidth)
{
    return TextFonts::scaledFontSize(size, fontReferenceWidth);
}

TextParagraphStyle paragraphStyle(const TextStyle& style)
{
    return TextParagraphStyle{style.alignment, std::max(style.lineHeight, 0.6)};
}

TextAttributes baseAttributes(const TextStyle& style, double fontReferenceWidth,
                              double opacityFactor)
{
    TextAttributes attributes;
    attributes.font =
        TextFonts::font(style.fontName, scaledFontSize(style.fontSize, fontReferenceWidth),
                        TextFonts::weightClass(style.fontWeight));
    attributes.foregroundColor = textColor(style.colorHex, opacityFactor);
    attributes.kern = TextFonts::scaledLength(style.letterSpacing, fontReferenceWidth);
    attributes.paragraphStyle = paragraphStyle(style);
    return attributes;
}

AttributedString attributedString(const TextBlock& block, double fontReferenceWidth,
                                  bool includeOpacity)
{
    return AttributedString(block.text,
                            baseAttributes(block.style, fontReferenceWidth,
                                           opacityFactor(block.opacity, includeOpacity)));
}

AttributedString attributedString(const RichTextBlock& block, double fontReferenceWidth,
                                  bool includeOpacity)
{
    const double opacity = opacityFactor(block.opacity, includeOpacity);
    const TextStyle& base = block.baseStyle;
    AttributedString string(block.text, baseAttributes(base, fontReferenceWidth, opacity));

    for (const RichTextRun& run : RichTextBlock::normalizedRuns(block.text, block.runs)) {
        if (run.range.upperBound() > string.length())
            continue;
        const RichTextRunStyle& style = run.style;
        std::optional<QFont> font;
        if (style.fontName || style.fontSize || style.fontWeight || style.isItalic) {
            font = TextFonts::font(
                style.fontName ? style.fontName : base.fontName,
                scaledFontSize(style.fontSize.value_or(base.fontSize), fontReferenceWidth),
                TextFonts::weightClass(style.fontWeight.value_or(base.fontWeight)));
            if (style.isItalic.value_or(false))
                font = TextFonts::italicized(*font);
        }
        string.modifyAttributes(run.range.location, run.range.length, [&](TextAttributes& a) {
            if (font)
                a.font = font;
            if (style.colorHex)
                a.foregroundColor = textColor(*style.colorHex, opacity);
            if (style.letterSpacing)
                a.kern = TextFonts::scaledLength(*style.letterSpacing, fontReferenceWidth);
            if (style.isUnderlined)
                a.underlineStyle = *style.isUnderlined ? 1 : 0;
        });
    }
    return string;
}

} // namespace RichTextAttributedStringBuilder
