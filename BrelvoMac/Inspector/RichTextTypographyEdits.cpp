#include "BrelvoMac/Inspector/RichTextTypographyEdits.h"

#include "BrelvoMac/Inspector/RichTextTypographyValues.h"

namespace {

using Command = RichTextInlineStyleCommand;

bool isSystemName(const QString& name)
{
    return name.isEmpty() || name.compare(QLatin1String("System"), Qt::CaseInsensitive) == 0;
}

bool runsOverride(const RichTextBlock& block, const Command& command)
{
    for (const RichTextRun& run : block.runs) {
        const RichTextRunStyle& style = run.style;
        const bool overrides = std::visit(
            [&style](const auto& payload) {
                using Payload = std::decay_t<decltype(payload)>;
                if constexpr (std::is_same_v<Payload, Command::FontName>)
                    return style.fontName.has_value();
                else if constexpr (std::is_same_v<Payload, Command::FontSize>)
                    return style.fontSize.has_value();
                else if constexpr (std::is_same_v<Payload, Command::FontWeight>)
                    return style.fontWeight.has_value();
                else if constexpr (std::is_same_v<Payload, Command::LetterSpacing>)
                    return style.letterSpacing.has_value();
                else if constexpr (std::is_same_v<Payload, Command::ColorHex>)
                    return style.colorHex.has_value();
                else
                    return false;
            },
            command.payload);
        if (overrides)
            return true;
    }
    return false;
}

// Writes the command's value into the base style; false for commands that are not typography.
bool setBase(TextStyle& style, const Command& command)
{
    return std::visit(
        [&style](const auto& payload) {
            using Payload = std::decay_t<decltype(payload)>;
            if constexpr (std::is_same_v<Payload, Command::FontName>)
                style.fontName = payload.name;
            else if constexpr (std::is_same_v<Payload, Command::FontSize>)
                style.fontSize = payload.value;
            else if constexpr (std::is_same_v<Payload, Command::FontWeight>)
                style.fontWeight = payload.value;
            else if constexpr (std::is_same_v<Payload, Command::LetterSpacing>)
                style.letterSpacing = payload.value;
            else if constexpr (std::is_same_v<Payload, Command::ColorHex>)
                style.colorHex = payload.color;
            else
                return false;
            return true;
        },
        command.payload);
}

} // namespace

namespace RichTextTypographyEdits {

std::optional<QString> fontName(const RichTextBlock& block)
{
    const RichTextTypographyValues values = RichTextTypographyValues::of(block);
    if (values.fontName.isMixed || !values.fontName.value)
        return block.baseStyle.fontName;
    const QString name = values.fontName.value->trimmed();
    if (isSystemName(name))
        return std::nullopt;
    return name;
}

double fontSize(const RichTextBlock& block)
{
    return RichTextTypographyValues::of(block).fontSize.value.value_or(block.baseStyle.fontSize);
}

double fontWeight(const RichTextBlock& block)
{
    return RichTextTypographyValues::of(block).fontWeight.value.value_or(
        block.baseStyle.fontWeight);
}

double letterSpacing(const RichTextBlock& block)
{
    return RichTextTypographyValues::of(block).letterSpacing.value.value_or(
        block.baseStyle.letterSpacing);
}

QString colorHex(const RichTextBlock& block)
{
    return RichTextTypographyValues::of(block).colorHex.value.value_or(block.baseStyle.colorHex);
}

std::optional<RichTextBlock> applyingToWholeText(const RichTextBlock& block,
                                                 const RichTextInlineStyleCommand& command)
{
    const qint64 length = block.text.size();
    if (length < 1)
        return std::nullopt;
    RichTextBlock result = RichTextInlineStyleEngine::applying(
        command, block, RichTextInlineSelection{block.id, {0, length}});
    result.runs = RichTextBlock::normalizedRuns(result.text, result.runs);
    return result;
}

std::optional<Write> write(const RichTextBlock& block, const RichTextInlineStyleCommand& command,
                           bool isEditingOnCanvas)
{
    if (isEditingOnCanvas)
        return std::nullopt;
    RichTextBlock base = block;
    if (!setBase(base.baseStyle, command))
        return std::nullopt;
    if (runsOverride(block, command)) {
        RichTextInlineStyleCommand wholeText = command;
        // The inline engine spells the system font out; absent would set nothing.
        if (auto* name = std::get_if<Command::FontName>(&wholeText.payload); name && !name->name)
            name->name = QStringLiteral("System");
        std::optional<RichTextBlock> result = applyingToWholeText(block, wholeText);
        if (!result)
            return std::nullopt;
        return Write{*result, true};
    }
    base.runs = RichTextBlock::normalizedRuns(base.text, base.runs);
    return Write{base, false};
}

} // namespace RichTextTypographyEdits
