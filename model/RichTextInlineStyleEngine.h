#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <variant>

#include "model/RichTextBlock.h"
#include "model/TextBlock.h"

// A span of one rich-text block's text, in UTF-16 code units.
struct RichTextInlineSelection
{
    QString blockId{};
    RichTextRange range{};

    bool operator==(const RichTextInlineSelection&) const = default;
};

// The complete style of a span, nothing left to inherit.
struct RichTextResolvedStyle
{
    std::optional<QString> fontName{}; // absent: the system font
    double fontSize = 0;
    double fontWeight = 0;
    bool isItalic = false;
    bool isUnderlined = false;
    QString colorHex{};
    double letterSpacing = 0;

    // Run overrides over the base style; the colour is normalised, and an unusable colour falls
    // back to the base colour exactly as stored. Nothing is clamped.
    static RichTextResolvedStyle make(const TextStyle& baseStyle,
                                      const RichTextRunStyle& inlineStyle);

    bool operator==(const RichTextResolvedStyle&) const = default;
};

struct RichTextEffectiveStyleSegment
{
    RichTextRange range{};
    RichTextResolvedStyle style{};

    bool operator==(const RichTextEffectiveStyleSegment&) const = default;
};

// One formatting command of the typography controls. Commands only set overrides; none can
// return a span to the base style.
struct RichTextInlineStyleCommand
{
    struct FontName
    {
        std::optional<QString> name{};
        bool operator==(const FontName&) const = default;
    };
    struct FontSize
    {
        double value = 0;
        bool operator==(const FontSize&) const = default;
    };
    struct FontWeight
    {
        double value = 0;
        bool operator==(const FontWeight&) const = default;
    };
    struct Italic
    {
        bool on = false;
        bool operator==(const Italic&) const = default;
    };
    struct Underline
    {
        bool on = false;
        bool operator==(const Underline&) const = default;
    };
    struct ColorHex
    {
        QString color{};
        bool operator==(const ColorHex&) const = default;
    };
    struct LetterSpacing
    {
        double value = 0;
        bool operator==(const LetterSpacing&) const = default;
    };
    struct Style
    {
        RichTextRunStyle style{};
        bool operator==(const Style&) const = default;
    };

    std::variant<FontName, FontSize, FontWeight, Italic, Underline, ColorHex, LetterSpacing, Style>
        payload;

    static RichTextInlineStyleCommand fontName(std::optional<QString> name)
    {
        return {FontName{std::move(name)}};
    }
    static RichTextInlineStyleCommand fontSize(double value) { return {FontSize{value}}; }
    static RichTextInlineStyleCommand fontWeight(double value) { return {FontWeight{value}}; }
    static RichTextInlineStyleCommand italic(bool on) { return {Italic{on}}; }
    static RichTextInlineStyleCommand underline(bool on) { return {Underline{on}}; }
    static RichTextInlineStyleCommand colorHex(QString color)
    {
        return {ColorHex{std::move(color)}};
    }
    static RichTextInlineStyleCommand letterSpacing(double value) { return {LetterSpacing{value}}; }
    static RichTextInlineStyleCommand style(RichTextRunStyle style)
    {
        return {Style{std::move(style)}};
    }

    bool operator==(const RichTextInlineStyleCommand&) const = default;
};

// What a selection of a rich-text block looks like, and how one formatting command changes the
// block's runs. Pure functions; a block changes only through RichTextBlock::applyRunStyle.
namespace RichTextInlineStyleEngine {

// The range clamped to the block's text; absent when absent, empty or outside the text.
std::optional<RichTextInlineSelection> normalizedSelection(const RichTextBlock& block,
                                                           std::optional<RichTextRange> range);

// Resolved styles covering the selection (absent: the whole text) in order, one segment per
// run piece and per uncovered gap; neighbours that resolve alike are not joined.
QList<RichTextEffectiveStyleSegment>
effectiveStyleSegments(const RichTextBlock& block, std::optional<RichTextRange> range = {});

// The run style a command applies, or absent when it carries nothing usable.
std::optional<RichTextRunStyle> style(const RichTextInlineStyleCommand& command);

// Trims, clamps and normalises every present field; absent when nothing survives.
std::optional<RichTextRunStyle> normalizedRunStyle(const RichTextRunStyle& style);

// The block unchanged (runs not even normalised) when the selection is absent, names another
// block or the command carries nothing.
RichTextBlock applying(const RichTextInlineStyleCommand& command, RichTextBlock block,
                       const std::optional<RichTextInlineSelection>& selection);
void apply(const RichTextInlineStyleCommand& command, RichTextBlock& block,
           const std::optional<RichTextInlineSelection>& selection);

// "#" and six upper-case hexadecimal digits, from six hexadecimal digits with an optional
// leading "#" and white space around; absent for anything else.
std::optional<QString> normalizedHexRGB(QStringView text);

} // namespace RichTextInlineStyleEngine
