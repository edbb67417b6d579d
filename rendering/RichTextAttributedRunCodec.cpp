#include "rendering/RichTextAttributedRunCodec.h"

#include <cmath>

#include "model/TextUtilities.h"
#include "rendering/RichTextAttributedStringBuilder.h"
#include "rendering/TextFonts.h"

namespace {

constexpr double kLengthTolerance = 0.001;

QString hexDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

namespace RichTextAttributedRunCodec {

QString hexRGBString(const QColor& color)
{
    const QColor rgb = color.toRgb();
    const auto component = [](float value) {
        return int(std::clamp(std::round(double(value) * 255), 0.0, 255.0));
    };
    return u'#' + hexDigits(component(rgb.redF())) + hexDigits(component(rgb.greenF())) +
           hexDigits(component(rgb.blueF()));
}

RichTextRunStyle runStyle(const TextAttributes& attributes, const TextStyle& baseStyle,
                          double fontReferenceWidth)
{
    // What the base style looks like when the builder draws it here.
    const TextAttributes base =
        RichTextAttributedStringBuilder::baseAttributes(baseStyle, fontReferenceWidth, 1);
    RichTextRunStyle style;

    if (attributes.foregroundColor && attributes.foregroundColor->isValid()) {
        const QString hex = hexRGBString(*attributes.foregroundColor);
        if (hex != hexRGBString(*base.foregroundColor))
            style.colorHex = hex;
    }

    if (attributes.underlineStyle && *attributes.underlineStyle != 0)
        style.isUnderlined = true;

    if (attributes.kern) {
        const double spacing = TextFonts::modelLength(*attributes.kern, fontReferenceWidth);
        if (std::abs(spacing - baseStyle.letterSpacing) > kLengthTolerance)
            style.letterSpacing = spacing;
    } else if (std::abs(baseStyle.letterSpacing) > kLengthTolerance) {
        style.letterSpacing = 0;
    }

    if (attributes.font) {
        const QFont& font = *attributes.font;
        if (font.italic() && !base.font->italic())
            style.isItalic = true;

        // Compared on the drawn sizes, so a base size raised to the floor is no change.
        const double points = font.pointSizeF();
        if (std::abs(TextFonts::modelLength(points - base.font->pointSizeF(), fontReferenceWidth)) >
            kLengthTolerance)
            style.fontSize = TextFonts::modelLength(points, fontReferenceWidth);

        // Weights count as changed only when they draw in another weight class than the base
        // font (a face picked by name brings its own weight).
        if (TextFonts::weightClass(font.weight()) != TextFonts::weightClass(base.font->weight()))
            style.fontWeight = TextFonts::modelWeight(font);

        const QString family = trimmedWhitespaceAndNewlines(font.family());
        if (!family.isEmpty() && family != base.font->family() &&
            (!baseStyle.fontName || family != *baseStyle.fontName))
            style.fontName = family;
    }
    return style;
}

QList<RichTextRun> runs(const AttributedString& string, const TextStyle& baseStyle,
                        double fontReferenceWidth)
{
    if (string.length() == 0)
        return {};
    QList<RichTextRun> result;
    for (const AttributedSpan& span : string.spans()) {
        const RichTextRunStyle style = runStyle(span.attributes, baseStyle, fontReferenceWidth);
        if (!style.isEmpty())
            result.append(RichTextRun{RichTextRange{span.location, span.length}, style});
    }
    return RichTextBlock::normalizedRuns(string.text(), result);
}

RichTextBlock richTextBlock(const AttributedString& string, const RichTextBlock& replacing,
                            double fontReferenceWidth)
{
    RichTextBlock block = replacing;
    block.text = string.text();
    const QList<RichTextRun> read = string.length() == 0
                                        ? QList<RichTextRun>()
                                        : runs(string, replacing.baseStyle, fontReferenceWidth);
    block.runs = RichTextBlock::normalizedRuns(block.text, read);
    return block;
}

} // namespace RichTextAttributedRunCodec
