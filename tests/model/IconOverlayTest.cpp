/*
 * Checks how icon overlays and their providers are read from JSON and written back. JSON literals
 * pass through a small parsing helper into the decoder, and the result is compared field by field
 * or with an overlay built by hand. Reading is lenient about absent or null optional keys, which
 * take defaults, but strict about the id, mistyped values and incomplete nested objects.
 */
#include "model/IconOverlay.h"

#include <gtest/gtest.h>

namespace {

// Takes the parse result without checking it, so each literal must be well-formed JSON; the broken
// inputs below are broken only in what they mean to the decoder.
QJsonValue parsed(const char* json)
{
    return parseJsonDocument(QByteArray(json)).value();
}

} // namespace

TEST(IconOverlayProvider, RawValuesAreExactAndInOrder)
{
    const QList<IconOverlayProvider> all = allIconOverlayProviders();
    ASSERT_EQ(all.size(), 6);
    EXPECT_EQ(all.first(), IconOverlayProvider::sfSymbols);
    EXPECT_EQ(all.last(), IconOverlayProvider::materialSymbols);
    // Going out to the string and back catches two providers sharing a string as well as one the
    // lookup does not know.
    for (IconOverlayProvider provider : all)
        EXPECT_EQ(iconOverlayProviderFromRawValue(rawValue(provider)), provider);

    EXPECT_EQ(rawValue(IconOverlayProvider::phosphorIcons), QStringLiteral("phosphor-icons"));
    EXPECT_FALSE(iconOverlayProviderFromRawValue(u"phosphor"));
    EXPECT_FALSE(iconOverlayProviderFromRawValue(u"Lucide"));
    EXPECT_FALSE(iconOverlayProviderFromRawValue(u"SF-SYMBOLS"));
}

TEST(IconOverlayProvider, NamesFollowEachSetsNamingForm)
{
    EXPECT_EQ(displayName(IconOverlayProvider::phosphorIcons), QStringLiteral("Phosphor Icons"));
    EXPECT_EQ(displayName(IconOverlayProvider::sfSymbols), QStringLiteral("SF Symbols"));
    EXPECT_EQ(defaultSymbolName(IconOverlayProvider::heroicons),
              QStringLiteral("outline/arrow-right"));
    EXPECT_EQ(defaultSymbolName(IconOverlayProvider::materialSymbols),
              QStringLiteral("outlined/arrow_right_alt"));
    EXPECT_EQ(defaultSymbolName(IconOverlayProvider::emoji), QString::fromUtf8("\xF0\x9F\x92\xA1"));
}

TEST(IconOverlay, ReadsEveryKeyButIdWithDefaults)
{
    // Only the id is given; the null frame shows that null counts as an absent key, not as a
    // mistyped one.
    const auto icon = decodeJson<IconOverlay>(parsed(R"({"id": "i1", "frame": null})"));
    ASSERT_TRUE(icon.hasValue()) << qPrintable(icon.error().description());
    const IconOverlay& i = icon.value();
    EXPECT_EQ(i.provider, IconOverlayProvider::lucide);
    EXPECT_EQ(i.symbolName, QStringLiteral("arrow-right"));
    // The default frame is centred: 0.38 + 0.24 / 2 = 0.5 on both axes.
    EXPECT_EQ(i.frame, (UnitRect{0.38, 0.38, 0.24, 0.24}));
    EXPECT_EQ(i.colorHex, QStringLiteral("#111111"));
    EXPECT_EQ(i.rotationDegrees, 0);
    EXPECT_EQ(i.opacity, 1);
    EXPECT_EQ(i.shadow, ShapeShadow{});
    EXPECT_EQ(i.zIndex, 0);
    EXPECT_TRUE(i.isVisible);
    EXPECT_FALSE(i.isLocked);
    EXPECT_EQ(i.objectName, std::nullopt);

    // A default-constructed overlay with the same id must equal the decoded one, so the defaults
    // used in decoding and those of the type have to change together.
    IconOverlay expected;
    expected.id = QStringLiteral("i1");
    EXPECT_EQ(i, expected);
    EXPECT_EQ(IconOverlay::defaultSymbolName(), QStringLiteral("arrow-right"));
    EXPECT_EQ(IconOverlay::minimumSizeRatio, 0.03);
}

TEST(IconOverlay, AMissingSymbolNameIsTheDefaultOfTheProviderRead)
{
    struct Case
    {
        const char* json;
        QString symbolName;
    };
    // The fallback depends on the provider in the same object, so the provider has to be known
    // before the symbol name is settled. A key that is absent or null takes that provider's
    // default, while a string that is present is kept.
    const Case cases[] = {
        {R"({"id": "i2", "provider": "emoji"})", QString::fromUtf8("\xF0\x9F\x92\xA1")},
        {R"({"id": "i3", "provider": "emoji", "symbolName": ""})", QString()},
        {R"({"id": "i4", "provider": "phosphor-icons", "symbolName": null})",
         QStringLiteral("regular/arrow-right")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const auto icon = decodeJson<IconOverlay>(parsed(c.json));
        ASSERT_TRUE(icon.hasValue());
        EXPECT_EQ(icon.value().symbolName, c.symbolName);
    }
}

TEST(IconOverlay, RejectsBrokenValuesAndRoundTrips)
{
    // Each entry has one defect. Defaults do not reach into nested objects: a frame without height
    // or a shadow with only some of its keys fails the whole overlay.
    const char* const broken[] = {
        R"({"provider": "lucide"})",
        R"({"id": "i1", "provider": "phosphor"})",
        R"({"id": "i1", "provider": "Lucide"})",
        R"({"id": "i1", "frame": {"x": 0.1, "y": 0.1, "width": 0.2}})",
        R"({"id": "i1", "shadow": {"colorHex": "#000000", "opacity": 1}})",
        R"({"id": "i1", "opacity": "1"})",
        R"({"id": "i1", "symbolName": 5})",
    };
    for (const char* json : broken) {
        SCOPED_TRACE(json);
        EXPECT_FALSE(decodeJson<IconOverlay>(parsed(json)).hasValue());
    }

    IconOverlay icon;
    icon.id = QStringLiteral("i7");
    icon.objectName = QStringLiteral("Arrow");
    icon.provider = IconOverlayProvider::emoji;
    icon.symbolName = QStringLiteral("🚀");
    icon.frame = {0.9, 0.9, 0.3, 0.2}; // stored as given, never squared or clamped
    icon.rotationDegrees = 45;
    icon.opacity = 1.5;
    icon.shadow = {QStringLiteral("#FF0000"), 0.3, 0.01, 0.02, 0.02};
    icon.zIndex = 3;
    icon.isVisible = false;
    icon.isLocked = true;
    EXPECT_EQ(decodeJson<IconOverlay>(encodeJson(icon)).value(), icon);

    icon.objectName.reset();
    const QJsonObject written = encodeJson(icon).toObject();
    // Eleven keys are left of the twelve fields because an unset object name is left out of the
    // JSON.
    EXPECT_EQ(written.size(), 11);
    EXPECT_EQ(written.value(QStringLiteral("provider")).toString(), QStringLiteral("emoji"));
}
