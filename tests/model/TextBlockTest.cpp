#include "model/TextBlock.h"

#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

QJsonObject parsedObject(const char* json)
{
    return parseJsonDocument(QByteArray(json)).value().toObject();
}

const char* const kMinimalBlock = R"({"id": "t1", "text": "Hello",
    "frame": {"x": 0.1, "y": 0.2, "width": 0.5, "height": 0.1}})";

} // namespace

TEST(TextBlock, EnumerationsRoundTripTheirRawValuesExactly)
{
    const QList<TextEffect> effects = allTextEffects();
    ASSERT_EQ(effects.size(), 20);
    EXPECT_EQ(effects.first(), TextEffect::none);
    EXPECT_EQ(effects.last(), TextEffect::editorialMarker);
    for (TextEffect effect : effects) {
        EXPECT_EQ(textEffectFromRawValue(rawValue(effect)), effect);
        EXPECT_FALSE(displayName(effect).isEmpty());
    }
    EXPECT_EQ(rawValue(TextEffect::neonElectric), QStringLiteral("neon-electric"));
    EXPECT_EQ(displayName(TextEffect::neonElectric), QStringLiteral("Retro Chromatic"));
    EXPECT_EQ(displayName(TextEffect::softShadow), QStringLiteral("Soft Shadow"));
    EXPECT_EQ(textEffectFromRawValue(u"Neon"), std::nullopt);
    EXPECT_EQ(textEffectFromRawValue(u"softShadow"), std::nullopt);

    EXPECT_EQ(allTextAlignments(),
              (QList<TextAlignment>{TextAlignment::leading, TextAlignment::center,
                                    TextAlignment::trailing, TextAlignment::justified}));
    EXPECT_EQ(textAlignmentFromRawValue(u"justified"), TextAlignment::justified);
    EXPECT_EQ(textAlignmentFromRawValue(u"Center"), std::nullopt);
    EXPECT_EQ(allTextWidthModes(),
              (QList<TextWidthMode>{TextWidthMode::auto_, TextWidthMode::manual}));
    EXPECT_EQ(rawValue(TextWidthMode::auto_), QStringLiteral("auto"));
    EXPECT_EQ(textWidthModeFromRawValue(u"auto"), TextWidthMode::auto_);
}

TEST(TextBlock, NewBlocksAndStoredBlocksHaveDifferentDefaultStyles)
{
    const TextStyle& fresh = TextBlock::defaultStyle();
    EXPECT_EQ(fresh, (TextStyle{std::nullopt, 64, 700, 1.1, 0, QStringLiteral("#FFFFFF"),
                                TextAlignment::center}));
    EXPECT_EQ(TextBlock::defaultFrame(), (UnitRect{0.18, 0.14, 0.64, 0.16}));

    const TextStyle fromEmpty = decodeJson<TextStyle>(QJsonObject()).value();
    EXPECT_EQ(fromEmpty, (TextStyle{std::nullopt, 48, 700, 1.1, 0, QStringLiteral("#111111"),
                                    TextAlignment::leading}));

    const TextBlock block = decodeJson<TextBlock>(parsedObject(kMinimalBlock)).value();
    EXPECT_EQ(block.style, fromEmpty);
    EXPECT_EQ(block.frame, (UnitRect{0.1, 0.2, 0.5, 0.1}));
    EXPECT_EQ(block.widthMode, TextWidthMode::manual);
    EXPECT_EQ(block.rotationDegrees, 0);
    EXPECT_EQ(block.opacity, 1);
    EXPECT_EQ(block.effect, TextEffect::none);
    EXPECT_EQ(block.zIndex, 0);
    EXPECT_TRUE(block.isVisible);
    EXPECT_FALSE(block.isLocked);
    EXPECT_EQ(block.objectName, std::nullopt);
    EXPECT_EQ(block.groupId, std::nullopt);

    // null counts as missing, so it takes the default as well
    QJsonObject withNulls = parsedObject(kMinimalBlock);
    withNulls.insert("style", QJsonValue::Null);
    withNulls.insert("opacity", QJsonValue::Null);
    withNulls.insert("groupId", QJsonValue::Null);
    withNulls.insert("somethingNew", 3);
    EXPECT_EQ(decodeJson<TextBlock>(withNulls).value(), block);
}

TEST(TextBlock, DecodingFailsOnMissingRequiredKeysWrongTypesAndUnknownRawValues)
{
    struct Case
    {
        const char* name;
        const char* key;
        QJsonValue value; // undefined removes the key
    };
    const Case cases[] = {
        {"no id", "id", QJsonValue::Undefined},
        {"no text", "text", QJsonValue::Undefined},
        {"no frame", "frame", QJsonValue::Undefined},
        {"frame lacks height", "frame", QJsonObject{{"x", 0}, {"y", 0}, {"width", 1}}},
        {"id is a number", "id", 4},
        {"style is a string", "style", "bold"},
        {"alignment unknown", "style", QJsonObject{{"alignment", "Center"}}},
        {"font size as text", "style", QJsonObject{{"fontSize", "12"}}},
        {"width mode unknown", "widthMode", "Auto"},
        {"effect in wrong case", "effect", "Neon"},
        {"fractional z-index", "zIndex", 1.5},
        {"visibility as text", "isVisible", "yes"},
        {"opacity as bool", "opacity", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject object = parsedObject(kMinimalBlock);
        if (c.value.isUndefined())
            object.remove(c.key);
        else
            object.insert(c.key, c.value);
        EXPECT_FALSE(decodeJson<TextBlock>(object).hasValue());
    }
}

TEST(TextBlock, EncodingRoundTripsAndOmitsAbsentOptionals)
{
    TextBlock full{.id = "t2",
                   .objectName = "Headline",
                   .text = "Sale 😀",
                   .frame = {0.1, -0.2, 1.5, 0.3},
                   .style = {"Inter", 300, 1000, 0.8, -3.5, "#abcdef", TextAlignment::justified},
                   .widthMode = TextWidthMode::auto_,
                   .rotationDegrees = -12.5,
                   .opacity = 0.4,
                   .effect = TextEffect::neonElectric,
                   .zIndex = -3,
                   .isVisible = false,
                   .isLocked = true,
                   .groupId = "g1"};
    const QJsonObject encoded = encodeJson(full).toObject();
    EXPECT_EQ(encoded.value("effect").toString(), QStringLiteral("neon-electric"));
    EXPECT_EQ(encoded.value("widthMode").toString(), QStringLiteral("auto"));
    EXPECT_EQ(decodeJson<TextBlock>(encoded).value(), full);

    TextBlock bare = full;
    bare.objectName.reset();
    bare.groupId.reset();
    bare.style.fontName.reset();
    const QJsonObject bareEncoded = encodeJson(bare).toObject();
    EXPECT_FALSE(bareEncoded.contains("objectName"));
    EXPECT_FALSE(bareEncoded.contains("groupId"));
    EXPECT_FALSE(bareEncoded.value("style").toObject().contains("fontName"));
    EXPECT_EQ(decodeJson<TextBlock>(bareEncoded).value(), bare);

    TextBlock almost = full;
    almost.opacity = 0.999;
    full.opacity = 1;
    EXPECT_NE(almost, full);
}
