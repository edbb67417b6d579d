#include "model/RichTextInlineStyleEngine.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/TextUtilities.h"

namespace {

// A NaN has no place in the range; it counts as no value rather than slipping through.
std::optional<double> clamped(double value, double lower, double upper)
{
    if (std::isnan(value))
        return std::nullopt;
    if (value <= lower)
        return lower;
    if (value > upper)
        return upper;
    return value;
}

std::optional<double> clampedFontSize(double value)
{
    return clamped(value, 12, 320);
}

std::optional<double> clampedFontWeight(double value)
{
    return clamped(value, 100, 900);
}

std::optional<double> clampedLetterSpacing(double value)
{
    return clamped(value, -20, 80);
}

std::optional<QString> trimmedFontName(const QString& name)
{
    QString trimmed = trimmedWhitespaceAndNewlines(name);
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// location + length clamped to the text, or absent when nothing of the range is inside it.
std::optional<RichTextRange> clampedRange(const RichTextRange& range, qint64 textLength)
{
    if (textLength < 1 || range.location < 0 || range.length < 1 || range.location >= textLength)
        return std::nullopt;
    const qint64 end =
        range.length > textLength - range.location ? textLength : range.location + range.length;
    return RichTextRange{range.location, end - range.location};
}

std::optional<RichTextRunStyle> usable(const RichTextRunStyle& style)
{
    if (style.isEmpty())
        return std::nullopt;
    return style;
}

struct StyleVisitor
{
    using Command = RichTextInlineStyleCommand;

    std::optional<RichTextRunStyle> operator()(const Command::FontName& c) const
    {
        return usable({.fontName = c.name ? trimmedFontName(*c.name) : std::nullopt});
    }
    std::optional<RichTextRunStyle> operator()(const Command::FontSize& c) const
    {
        return usable({.fontSize = clampedFontSize(c.value)});
    }
    std::optional<RichTextRunStyle> operator()(const Command::FontWeight& c) const
    {
        return usable({.fontWeight = clampedFontWeight(c.value)});
    }
    std::optional<RichTextRunStyle> operator()(const Command::Italic& c) const
    {
        return usable({.isItalic = c.on});
    }
    std::optional<RichTextRunStyle> operator()(const Command::Underline& c) const
    {
        return usable({.isUnderlined = c.on});
    }
    std::optional<RichTextRunStyle> operator()(const Command::ColorHex& c) const
    {
        return usable({.colorHex = RichTextInlineStyleEngine::normalizedHexRGB(c.color)});
    }
    std::optional<RichTextRunStyle> operator()(const Command::LetterSpacing& c) const
    {
        return usable({.letterSpacing = clampedLetterSpacing(c.value)});
    }
    std::optional<RichTextRunStyle> operator()(const Command::Style& c) const
    {
        return RichTextInlineStyleEngine::normalizedRunStyle(c.style);
    }
};

} // namespace

RichTextResolvedStyle RichTextResolvedStyle::make(const TextStyle& baseStyle,
                                                  const RichTextRunStyle& inlineStyle)
{
    RichTextResolvedStyle resolved;
    resolved.fontName = inlineStyle.fontName ? inlineStyle.fontName : baseStyle.fontName;
    resolved.fontSize = inlineStyle.fontSize.value_or(baseStyle.fontSize);
    resolved.fontWeight = inlineStyle.fontWeight.value_or(baseStyle.fontWeight);
    resolved.isItalic = inlineStyle.isItalic.value_or(false);
    resolved.isUnderlined = inlineStyle.isUnderlined.value_or(false);
    const QString& color = inlineStyle.colorHex ? *inlineStyle.colorHex : baseStyle.colorHex;
    resolved.colorHex =
        RichTextInlineStyleEngine::normalizedHexRGB(color).value_or(baseStyle.colorHex);
    resolved.letterSpacing = inlineStyle.letterSpacing.value_or(baseStyle.letterSpacing);
    return resolved;
}

namespace RichTextInlineStyleEngine {

std::optional<RichTextInlineSelection> normalizedSelection(const RichTextBlock& block,
                                                           std::optional<RichTextRange> range)
{
    if (!range)
        return std::nullopt;
    const std::optional<RichTextRange> inside = clampedRange(*range, block.text.size());
    if (!inside)
        return std::nullopt;
    return RichTextInlineSelection{block.id, *inside};
}

QList<RichTextEffectiveStyleSegment> effectiveStyleSegments(const RichTextBlock& block,
                                                            std::optional<RichTextRange> range)
{
    const qint64 textLength = block.text.size();
    if (textLength < 1)
        return {};
    RichTextRange span{0, textLength};
    if (range) {
        const std::optional<RichTextInlineSelection> selection = normalizedSelection(block, range);
        if (!selection)
            return {};
        span = selection->range;
    }
    const qint64 spanStart = span.location;
    const qint64 spanEnd = span.location + span.length;

    // Canonical runs are sorted and never overlap, so at most one run covers any interval.
    const QList<RichTextRun> runs = RichTextBlock::normalizedRuns(block.text, block.runs);
    std::vector<qint64> boundaries{spanStart, spanEnd};
    for (const RichTextRun& run : runs) {
        const qint64 runStart = run.range.location;
        const qint64 runEnd = run.range.location + run.range.length;
        if (runStart < spanEnd && runEnd > spanStart) {
            boundaries.push_back(std::max(runStart, spanStart));
            boundaries.push_back(std::min(runEnd, spanEnd));
        }
    }
    std::sort(boundaries.begin(), boundaries.end());
    boundaries.erase(std::unique(boundaries.begin(), boundaries.end()), boundaries.end());

    QList<RichTextEffectiveStyleSegment> segments;
    qsizetype nextRun = 0;
    for (std::size_t i = 0; i + 1 < boundaries.size(); ++i) {
        const qint64 a = boundaries[i];
        const qint64 b = boundaries[i + 1];
        while (nextRun < runs.size() &&
               runs[nextRun].range.location + runs[nextRun].range.length <= a)
            ++nextRun;
        RichTextRunStyle inlineStyle;
        if (nextRun < runs.size()) {
            const RichTextRange& covering = runs[nextRun].range;
            if (covering.location <= a && covering.location + covering.length >= b)
                inlineStyle = runs[nextRun].style;
        }
        segments.append(RichTextEffectiveStyleSegment{
            RichTextRange{a, b - a}, RichTextResolvedStyle::make(block.baseStyle, inlineStyle)});
    }
    return segments;
}

std::optional<RichTextRunStyle> style(const RichTextInlineStyleCommand& command)
{
    return std::visit(StyleVisitor{}, command.payload);
}

std::optional<RichTextRunStyle> normalizedRunStyle(const RichTextRunStyle& style)
{
    RichTextRunStyle result;
    if (style.fontName)
        result.fontName = trimmedFontName(*style.fontName);
    if (style.fontSize)
        result.fontSize = clampedFontSize(*style.fontSize);
    if (style.fontWeight)
        result.fontWeight = clampedFontWeight(*style.fontWeight);
    result.isItalic = style.isItalic;
    result.isUnderlined = style.isUnderlined;
    if (style.colorHex)
        result.colorHex = normalizedHexRGB(*style.colorHex);
    if (style.letterSpacing)
        result.letterSpacing = clampedLetterSpacing(*style.letterSpacing);
    return usable(result);
}

RichTextBlock applying(const RichTextInlineStyleCommand& command, RichTextBlock block,
                       const std::optional<RichTextInlineSelection>& selection)
{
    apply(command, block, selection);
    return block;
}

void apply(const RichTextInlineStyleCommand& command, RichTextBlock& block,
           const std::optional<RichTextInlineSelection>& selection)
{
    if (!selection || selection->blockId != block.id)
        return;
    const std::optional<RichTextRunStyle> runStyle = style(command);
    if (!runStyle || runStyle->isEmpty())
        return;
    block.applyRunStyle(*runStyle, selection->range);
}

std::optional<QString> normalizedHexRGB(QStringView text)
{
    QString digits = trimmedWhitespaceAndNewlines(text);
    if (digits.startsWith(u'#'))
        digits.remove(0, 1);
    // Six digits and nothing else: no sign, no alpha, no short form.
    if (digits.size() != 6 || !std::all_of(digits.cbegin(), digits.cend(), isHexDigit))
        return std::nullopt;
    return QLatin1Char('#') + digits.toUpper();
}

} // namespace RichTextInlineStyleEngine
