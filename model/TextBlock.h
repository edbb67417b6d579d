#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

#include "model/JsonCoding.h"
#include "model/UnitRect.h"

enum class TextAlignment { leading, center, trailing, justified };
QString rawValue(TextAlignment alignment);
std::optional<TextAlignment> textAlignmentFromRawValue(QStringView raw);
QList<TextAlignment> allTextAlignments();

// `auto` is a keyword, so the automatic width mode is spelled `auto_`; it is stored as "auto".
enum class TextWidthMode { auto_, manual };
QString rawValue(TextWidthMode mode);
std::optional<TextWidthMode> textWidthModeFromRawValue(QStringView raw);
QList<TextWidthMode> allTextWidthModes();

enum class TextEffect {
    none,
    softShadow,
    hardShadow,
    outline,
    neon,
    neonElectric,
    sticker,
    editorialHighlight,
    duotoneOffset,
    letterpress,
    luxuryFoil,
    paperCut,
    cinemaTitle,
    inkStamp,
    frostedGlass,
    gradientGlow,
    chromeLiquid,
    holographic,
    glassNeon,
    editorialMarker,
};
QString rawValue(TextEffect effect);
std::optional<TextEffect> textEffectFromRawValue(QStringView raw);
QList<TextEffect> allTextEffects(); // the effect picker's order
QString displayName(TextEffect effect);

// Typography of a whole text. The member defaults are those of a style read from an empty
// JSON object; new blocks start from TextBlock::defaultStyle() instead. Here and in the rich-text
// records every member has an initialiser, so designated initialisers may leave any out.
struct TextStyle
{
    std::optional<QString> fontName{}; // absent: the system font
    double fontSize = 48;
    double fontWeight = 700; // 100 ... 1000
    double lineHeight = 1.1; // multiple of the font's own
    double letterSpacing = 0;
    QString colorHex = QStringLiteral("#111111");
    TextAlignment alignment = TextAlignment::leading;

    bool operator==(const TextStyle&) const = default;
};

// A plain text object on a slide's canvas. Values are stored as given; the validator judges
// their ranges.
struct TextBlock
{
    QString id{};
    std::optional<QString> objectName{};
    QString text{};
    UnitRect frame = defaultFrame();
    TextStyle style = defaultStyle();
    TextWidthMode widthMode = TextWidthMode::manual;
    double rotationDegrees = 0;
    double opacity = 1;
    TextEffect effect = TextEffect::none;
    qint64 zIndex = 0;
    bool isVisible = true;
    bool isLocked = false;
    std::optional<QString> groupId{};

    // What the editing operations give a new block (and the member defaults above).
    static const TextStyle& defaultStyle();
    static UnitRect defaultFrame() { return UnitRect{0.18, 0.14, 0.64, 0.16}; }

    bool operator==(const TextBlock&) const = default;
};

template <>
struct JsonCodec<TextAlignment> : EnumJsonCodec<TextAlignment, textAlignmentFromRawValue>
{
};
template <>
struct JsonCodec<TextWidthMode> : EnumJsonCodec<TextWidthMode, textWidthModeFromRawValue>
{
};
template <> struct JsonCodec<TextEffect> : EnumJsonCodec<TextEffect, textEffectFromRawValue>
{
};

template <> struct JsonCodec<TextStyle>
{
    static TextStyle decode(const JsonNode& node);
    static QJsonValue encode(const TextStyle& style);
};

template <> struct JsonCodec<TextBlock>
{
    static TextBlock decode(const JsonNode& node);
    static QJsonValue encode(const TextBlock& block);
};

// The coding that text and rich-text blocks share: their identity and text first, then the
// kind's own fields, then their placement and state.
namespace TextBlockCoding {

template <class Block, class ReadOwnFields>
Block decode(const JsonNode& node, ReadOwnFields readOwnFields)
{
    const JsonObjectReader reader = node.object();
    Block block;
    block.id = reader.required<QString>("id");
    block.objectName = reader.optional<QString>("objectName");
    block.text = reader.required<QString>("text");
    readOwnFields(reader, block);
    block.widthMode = reader.valueOr("widthMode", TextWidthMode::manual);
    block.rotationDegrees = reader.valueOr("rotationDegrees", 0.0);
    block.opacity = reader.valueOr("opacity", 1.0);
    block.effect = reader.valueOr("effect", TextEffect::none);
    block.zIndex = reader.valueOr<qint64>("zIndex", 0);
    block.isVisible = reader.valueOr("isVisible", true);
    block.isLocked = reader.valueOr("isLocked", false);
    block.groupId = reader.optional<QString>("groupId");
    return block;
}

template <class Block, class WriteOwnFields>
QJsonValue encode(const Block& block, WriteOwnFields writeOwnFields)
{
    JsonObjectWriter writer;
    writer.set("id", block.id);
    writer.setOptional("objectName", block.objectName);
    writer.set("text", block.text);
    writeOwnFields(writer);
    writer.set("widthMode", block.widthMode);
    writer.set("rotationDegrees", block.rotationDegrees);
    writer.set("opacity", block.opacity);
    writer.set("effect", block.effect);
    writer.set("zIndex", block.zIndex);
    writer.set("isVisible", block.isVisible);
    writer.set("isLocked", block.isLocked);
    writer.setOptional("groupId", block.groupId);
    return writer.object();
}

} // namespace TextBlockCoding
