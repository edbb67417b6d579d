/*
 * Works out what the typography controls show for a block and turns one style command into a
 * changed copy of that block. Reading goes through shown, with ShownCache skipping the work while
 * the block's style key stays the same. Writing goes through write, which picks one of two
 * targets: the base style when no run sets the property itself, otherwise the runs across the
 * whole text. The input block is left unmodified; an edit comes back as a copy, or as nothing when
 * it does not apply.
 */
#include "BrelvoMac/Inspector/RichTextTypographyEdits.h"

#include "BrelvoMac/Inspector/RichTextTypographyValues.h"

namespace {

using Command = RichTextInlineStyleCommand;

bool isSystemName(const QString& name)
{
    return name.isEmpty() || name.compare(QLatin1String("System"), Qt::CaseInsensitive) == 0;
}

// Presence alone counts: a run that stores the same value as the base style is still an override,
// since it would keep that value when the base changes.
bool runsOverride(const RichTextBlock& block, const Command& command)
{
    for (const RichTextRun& run : block.runs) {
        const RichTextRunStyle& style = run.style;
        // A command kind missing from this chain counts as not overridden, so a kind added to
        // setBase belongs here too; otherwise write would change only the base under runs that
        // keep their own value.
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

Shown shown(const RichTextBlock& block)
{
    const RichTextTypographyValues values = RichTextTypographyValues::of(block);
    const TextStyle& base = block.baseStyle;
    Shown result;
    // A mixed or unset family falls back to the base name as stored, untrimmed; that it was mixed
    // is reported separately through result.mixed.
    if (values.fontName.isMixed || !values.fontName.value) {
        result.fontName = base.fontName;
    } else {
        const QString name = values.fontName.value->trimmed();
        if (!isSystemName(name))
            result.fontName = name;
    }
    result.fontSize = values.fontSize.value.value_or(base.fontSize);
    result.fontWeight = values.fontWeight.value.value_or(base.fontWeight);
    result.letterSpacing = values.letterSpacing.value.value_or(base.letterSpacing);
    result.colorHex = values.colorHex.value.value_or(base.colorHex);
    result.mixed = values.mixedState();
    return result;
}

// Reduces the block to its sequence of styles, without positions, so typing inside a run keeps the
// key. For 10 characters with one run at 2 of length 3, the pieces are gap, run style, gap, which
// is the worst case that the reserve of runs * 2 + 1 allows for.
std::optional<StyleKey> styleKey(const RichTextBlock& block)
{
    StyleKey key;
    key.baseStyle = block.baseStyle;
    const qint64 length = block.text.size();
    key.isEmpty = length < 1;
    if (key.isEmpty)
        return key;
    qint64 end = 0;
    key.pieces.reserve(block.runs.size() * 2 + 1);
    for (const RichTextRun& run : block.runs) {
        const qint64 start = run.range.location;
        // Runs must be sorted, non-overlapping, non-empty and inside the text; otherwise there is
        // no key and ShownCache has to recompute.
        if (start < end || run.range.length < 1 || start + run.range.length > length)
            return std::nullopt;
        if (start > end)
            key.pieces.append(std::nullopt);
        key.pieces.append(run.style);
        end = start + run.range.length;
    }
    if (end < length)
        key.pieces.append(std::nullopt);
    return key;
}

const Shown& ShownCache::of(const RichTextBlock& block)
{
    std::optional<StyleKey> key = styleKey(block);
    // A missing key matches nothing, and storing it below makes the next call recompute as well.
    // The returned reference is to the cache's own entry, so a later call may change what it
    // holds.
    if (!key || !m_key || !(*key == *m_key))
        m_shown = shown(block);
    m_key = std::move(key);
    return m_shown;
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
    // setBase works on a copy and doubles as the filter that turns away commands that are not
    // typography.
    RichTextBlock base = block;
    if (!setBase(base.baseStyle, command))
        return std::nullopt;
    // This path starts again from the original block, so the base style change made above is
    // dropped here and survives only when no run overrides the property.
    if (runsOverride(block, command)) {
        RichTextInlineStyleCommand wholeText = command;
        // The inline engine spells the system font out; absent would set nothing.
        if (auto* name = std::get_if<Command::FontName>(&wholeText.payload); name && !name->name)
            name->name = QStringLiteral("System");
        std::optional<RichTextBlock> result = applyingToWholeText(block, wholeText);
        // Empty text leaves nothing to style, so a block whose leftover runs still carry an
        // override yields no write.
        if (!result)
            return std::nullopt;
        return Write{*result, true};
    }
    base.runs = RichTextBlock::normalizedRuns(base.text, base.runs);
    return Write{base, false};
}

} // namespace RichTextTypographyEdits
