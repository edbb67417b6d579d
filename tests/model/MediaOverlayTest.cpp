/*
 * Checks how a media overlay is read from and written to JSON: which keys are required, what the
 * others default to, and which wrong values are refused. A round trip then confirms that writing
 * and reading agree.
 */
#include "model/MediaOverlay.h"

#include <gtest/gtest.h>

namespace {

QJsonValue parsed(const char* json)
{
    return parseJsonDocument(QByteArray(json)).value();
}

} // namespace

TEST(MediaOverlay, RequiresIdAssetAndFrameAndDefaultsTheRest)
{
    // An explicit null for kind is treated like a missing key and gives the default.
    const auto overlay = decodeJson<MediaOverlay>(parsed(
        R"({"id": "m1", "assetId": "a1", "frame": {"x": 0, "y": 0, "width": 0.5, "height": 0.5},
            "kind": null})"));
    ASSERT_TRUE(overlay.hasValue()) << qPrintable(overlay.error().description());
    // Only the three required fields are set, so the comparison also ties the decoder's defaults
    // to those of a default-constructed overlay.
    MediaOverlay expected;
    expected.id = QStringLiteral("m1");
    expected.assetId = QStringLiteral("a1");
    expected.frame = {0, 0, 0.5, 0.5};
    EXPECT_EQ(overlay.value(), expected);
    EXPECT_EQ(overlay.value().kind, MediaOverlayKind::image);
    EXPECT_EQ(overlay.value().opacity, 1);
    EXPECT_TRUE(overlay.value().isVisible);

    // The first three rows each lack one required key. The last two show that a present but wrong
    // value fails and does not fall back to the default: kind names are case-sensitive, and "2" is
    // not read as a number.
    const char* const broken[] = {
        R"({"assetId": "a1", "frame": {"x": 0, "y": 0, "width": 1, "height": 1}})",
        R"({"id": "m1", "frame": {"x": 0, "y": 0, "width": 1, "height": 1}})",
        R"({"id": "m1", "assetId": "a1"})",
        R"({"id": "m1", "assetId": "a1", "frame": {"x": 0, "y": 0, "width": 1, "height": 1},
            "kind": "GIF"})",
        R"({"id": "m1", "assetId": "a1", "frame": {"x": 0, "y": 0, "width": 1, "height": 1},
            "zIndex": "2"})",
    };
    for (const char* json : broken) {
        SCOPED_TRACE(json);
        EXPECT_FALSE(decodeJson<MediaOverlay>(parsed(json)).hasValue());
    }
}

TEST(MediaOverlay, KindsAndRoundTrip)
{
    // The list comparison fixes the order as well as the members.
    EXPECT_EQ(allMediaOverlayKinds(),
              (QList<MediaOverlayKind>{MediaOverlayKind::image, MediaOverlayKind::gif,
                                       MediaOverlayKind::sticker}));
    for (MediaOverlayKind kind : allMediaOverlayKinds())
        EXPECT_EQ(mediaOverlayKindFromRawValue(rawValue(kind)), kind);

    // The values are positional, so they must follow the field order of the struct. Kind, opacity
    // and visibility differ from their defaults, so a key lost in writing would come back as the
    // default and break the equality.
    const MediaOverlay sticker{QStringLiteral("m2"),
                               QStringLiteral("Party"),
                               QStringLiteral("a9"),
                               MediaOverlayKind::sticker,
                               UnitRect{0.2, 0.3, 0.4, 0.5},
                               -30,
                               0.7,
                               9,
                               false,
                               true};
    EXPECT_EQ(decodeJson<MediaOverlay>(encodeJson(sticker)).value(), sticker);

    MediaOverlay unnamed = sticker;
    unnamed.objectName.reset();
    const QJsonObject written = encodeJson(unnamed).toObject();
    // Ten fields less the unset name leave nine keys: the name is left out, not written as null.
    EXPECT_EQ(written.size(), 9);
    EXPECT_EQ(written.value(QStringLiteral("kind")).toString(), QStringLiteral("sticker"));
}
