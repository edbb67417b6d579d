#pragma once

#include <QString>

#include <optional>

#include "model/RichTextBlock.h"
#include "model/RichTextInlineStyleEngine.h"

// One attribute folded over the styled pieces of a text: the first value seen, and whether a
// later piece disagreed.
template <typename Value> struct RichTextMixedValue
{
    std::optional<Value> value{};
    bool isMixed = false;
    bool hasValue = false;

    void observe(const Value& observed)
    {
        if (!hasValue) {
            value = observed;
            hasValue = true;
        } else if (!value || *value != observed) {
            isMixed = true;
        }
    }

    bool operator==(const RichTextMixedValue&) const = default;
};

// Which typography attributes differ across a rich-text block's text.
struct RichTextTypographyMixedState
{
    bool fontName = false;
    bool fontSize = false;
    bool fontWeight = false;
    bool letterSpacing = false;
    bool colorHex = false;

    bool any() const { return fontName || fontSize || fontWeight || letterSpacing || colorHex; }
    bool operator==(const RichTextTypographyMixedState&) const = default;
};

// The five tracked attributes of a range of a rich-text block. The system font, however it is
// written, reads as the empty name; colours compare in their canonical form.
struct RichTextTypographyValues
{
    RichTextMixedValue<QString> fontName{};
    RichTextMixedValue<double> fontSize{};
    RichTextMixedValue<double> fontWeight{};
    RichTextMixedValue<double> letterSpacing{};
    RichTextMixedValue<QString> colorHex{};

    void observe(const RichTextResolvedStyle& style);

    // The whole text when no range is given.
    static RichTextTypographyValues of(const RichTextBlock& block,
                                       std::optional<RichTextRange> range = std::nullopt);

    RichTextTypographyMixedState mixedState() const;
};
