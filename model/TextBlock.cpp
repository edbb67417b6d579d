/*
 * Maps text alignments, width modes and effects to their stored words, supplies effect labels, and
 * converts text styles and blocks to and from JSON. Stored words and labels are kept apart, so a
 * label can be reworded or translated without touching saved files. A block's codec hands the
 * shared work to TextBlockCoding and adds only the frame and style, whose own codec is also here.
 * Two sets of style defaults exist: defaultStyle() for new blocks and a plain TextStyle for gaps
 * in stored data.
 */
#include "model/TextBlock.h"

#include <QCoreApplication>

namespace {

// The stored words for alignment. Lookups in both directions and the list of cases use this one
// table, so a new enumerator needs a row.
const EnumRawEntry<TextAlignment> kAlignments[] = {
    {TextAlignment::leading, "leading"},
    {TextAlignment::center, "center"},
    {TextAlignment::trailing, "trailing"},
    {TextAlignment::justified, "justified"},
};

// The enumerator carries an underscore because auto is a C++ keyword; the stored word does not.
const EnumRawEntry<TextWidthMode> kWidthModes[] = {
    {TextWidthMode::auto_, "auto"},
    {TextWidthMode::manual, "manual"},
};

// Multi-word effects are stored with hyphens, unlike the enumerators. These words must stay as
// they are for existing files to keep matching.
const EnumRawEntry<TextEffect> kEffects[] = {
    {TextEffect::none, "none"},
    {TextEffect::softShadow, "soft-shadow"},
    {TextEffect::hardShadow, "hard-shadow"},
    {TextEffect::outline, "outline"},
    {TextEffect::neon, "neon"},
    {TextEffect::neonElectric, "neon-electric"},
    {TextEffect::sticker, "sticker"},
    {TextEffect::editorialHighlight, "editorial-highlight"},
    {TextEffect::duotoneOffset, "duotone-offset"},
    {TextEffect::letterpress, "letterpress"},
    {TextEffect::luxuryFoil, "luxury-foil"},
    {TextEffect::paperCut, "paper-cut"},
    {TextEffect::cinemaTitle, "cinema-title"},
    {TextEffect::inkStamp, "ink-stamp"},
    {TextEffect::frostedGlass, "frosted-glass"},
    {TextEffect::gradientGlow, "gradient-glow"},
    {TextEffect::chromeLiquid, "chrome-liquid"},
    {TextEffect::holographic, "holographic"},
    {TextEffect::glassNeon, "glass-neon"},
    {TextEffect::editorialMarker, "editorial-marker"},
};

// Returns the untranslated English label. QT_TRANSLATE_NOOP only marks the literal for Qt's
// translation tools; displayName() does the lookup when called, so labels follow the language in
// use at that moment.
const char* effectDisplayName(TextEffect effect)
{
    // With no default case, compilers can warn when a new effect lacks a label.
    switch (effect) {
    case TextEffect::none:
        return QT_TRANSLATE_NOOP("TextEffect", "None");
    case TextEffect::softShadow:
        return QT_TRANSLATE_NOOP("TextEffect", "Soft Shadow");
    case TextEffect::hardShadow:
        return QT_TRANSLATE_NOOP("TextEffect", "Hard Shadow");
    case TextEffect::outline:
        return QT_TRANSLATE_NOOP("TextEffect", "Outline");
    case TextEffect::neon:
        return QT_TRANSLATE_NOOP("TextEffect", "Neon");
    case TextEffect::neonElectric:
        // The label differs from the stored "neon-electric", so neither can be derived from the
        // other.
        return QT_TRANSLATE_NOOP("TextEffect", "Retro Chromatic");
    case TextEffect::sticker:
        return QT_TRANSLATE_NOOP("TextEffect", "Sticker");
    case TextEffect::editorialHighlight:
        return QT_TRANSLATE_NOOP("TextEffect", "Editorial Highlight");
    case TextEffect::duotoneOffset:
        return QT_TRANSLATE_NOOP("TextEffect", "Duotone Offset");
    case TextEffect::letterpress:
        return QT_TRANSLATE_NOOP("TextEffect", "Letterpress");
    case TextEffect::luxuryFoil:
        return QT_TRANSLATE_NOOP("TextEffect", "Luxury Foil");
    case TextEffect::paperCut:
        return QT_TRANSLATE_NOOP("TextEffect", "Paper Cut");
    case TextEffect::cinemaTitle:
        return QT_TRANSLATE_NOOP("TextEffect", "Cinema Title");
    case TextEffect::inkStamp:
        return QT_TRANSLATE_NOOP("TextEffect", "Ink Stamp");
    case TextEffect::frostedGlass:
        return QT_TRANSLATE_NOOP("TextEffect", "Frosted Glass");
    case TextEffect::gradientGlow:
        return QT_TRANSLATE_NOOP("TextEffect", "Gradient Glow");
    case TextEffect::chromeLiquid:
        return QT_TRANSLATE_NOOP("TextEffect", "Chrome Liquid");
    case TextEffect::holographic:
        return QT_TRANSLATE_NOOP("TextEffect", "Holographic");
    case TextEffect::glassNeon:
        return QT_TRANSLATE_NOOP("TextEffect", "Glass Neon");
    case TextEffect::editorialMarker:
        return QT_TRANSLATE_NOOP("TextEffect", "Editorial Marker");
    }
    // Reached only by a value that matches no enumerator; it keeps the function from ending
    // without a return.
    return "";
}

} // namespace

QString rawValue(TextAlignment alignment)
{
    return enumToRaw(kAlignments, alignment);
}

std::optional<TextAlignment> textAlignmentFromRawValue(QStringView raw)
{
    return enumFromRaw(kAlignments, raw);
}

QList<TextAlignment> allTextAlignments()
{
    return enumAllCases(kAlignments);
}

QString rawValue(TextWidthMode mode)
{
    return enumToRaw(kWidthModes, mode);
}

std::optional<TextWidthMode> textWidthModeFromRawValue(QStringView raw)
{
    return enumFromRaw(kWidthModes, raw);
}

QList<TextWidthMode> allTextWidthModes()
{
    return enumAllCases(kWidthModes);
}

QString rawValue(TextEffect effect)
{
    return enumToRaw(kEffects, effect);
}

// Matches the stored word, not the label: "neon-electric" is found, "Retro Chromatic" is not.
std::optional<TextEffect> textEffectFromRawValue(QStringView raw)
{
    return enumFromRaw(kEffects, raw);
}

QList<TextEffect> allTextEffects()
{
    return enumAllCases(kEffects);
}

QString displayName(TextEffect effect)
{
    // The context must equal the one in the QT_TRANSLATE_NOOP marks above, or translations would
    // not be found and the English text would show.
    return QCoreApplication::translate("TextEffect", effectDisplayName(effect));
}

// The style for new blocks. The reference stays valid until the program ends; a caller wanting a
// variation has to copy it first.
const TextStyle& TextBlock::defaultStyle()
{
    // Built once, on the first call. The values are positional, so they must be kept in step with
    // the order of TextStyle's fields.
    static const TextStyle style{std::nullopt,         64, 700, 1.1, 0, QStringLiteral("#FFFFFF"),
                                 TextAlignment::center};
    return style;
}

// Each missing key is filled on its own: an object holding only "fontSize": 40 keeps the 40 and
// takes the rest from a default TextStyle.
TextStyle JsonCodec<TextStyle>::decode(const JsonNode& node)
{
    const JsonObjectReader reader = node.object();
    // Taking defaults from the struct avoids a second list of numbers here. It also means that
    // changing TextStyle's initial values changes how older, incomplete files read.
    const TextStyle fallback;
    TextStyle style;
    // The one style field with no substitute; its absence is itself a value, which defaultStyle()
    // uses too.
    style.fontName = reader.optional<QString>("fontName");
    style.fontSize = reader.valueOr("fontSize", fallback.fontSize);
    style.fontWeight = reader.valueOr("fontWeight", fallback.fontWeight);
    style.lineHeight = reader.valueOr("lineHeight", fallback.lineHeight);
    style.letterSpacing = reader.valueOr("letterSpacing", fallback.letterSpacing);
    style.colorHex = reader.valueOr("colorHex", fallback.colorHex);
    style.alignment = reader.valueOr("alignment", fallback.alignment);
    return style;
}

// Writes the values in full even when they equal the defaults, so a saved style does not shift if
// those defaults change later.
QJsonValue JsonCodec<TextStyle>::encode(const TextStyle& style)
{
    JsonObjectWriter writer;
    writer.setOptional("fontName", style.fontName);
    writer.set("fontSize", style.fontSize);
    writer.set("fontWeight", style.fontWeight);
    writer.set("lineHeight", style.lineHeight);
    writer.set("letterSpacing", style.letterSpacing);
    writer.set("colorHex", style.colorHex);
    writer.set("alignment", style.alignment);
    return writer.object();
}

TextBlock JsonCodec<TextBlock>::decode(const JsonNode& node)
{
    // The callback receives the same reader and the block being filled, so the frame and style sit
    // beside the shared keys in one object. The frame is required, whereas the style has a
    // fallback.
    return TextBlockCoding::decode<TextBlock>(
        node, [](const JsonObjectReader& reader, TextBlock& block) {
            block.frame = reader.required<UnitRect>("frame");
            // A stored block without a style reads as an empty style object, not as the style
            // new blocks get.
            block.style = reader.valueOr("style", TextStyle{});
        });
}

QJsonValue JsonCodec<TextBlock>::encode(const TextBlock& block)
{
    // Adds the two keys decode() reads in its callback. The block is captured by reference, so the
    // callback must not be kept beyond this call.
    return TextBlockCoding::encode(block, [&block](JsonObjectWriter& writer) {
        writer.set("frame", block.frame);
        writer.set("style", block.style);
    });
}
