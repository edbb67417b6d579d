#include "model/CollageCell.h"

#include <gtest/gtest.h>

namespace {

QJsonValue parsed(const char* json)
{
    return parseJsonDocument(QByteArray(json)).value();
}

} // namespace

TEST(CollageCell, ReadsDefaultsAndWritesEveryKeyButAMissingAsset)
{
    const auto cell = decodeJson<CollageCell>(parsed(
        R"({"id": "c1", "frame": {"x": 0, "y": 0.5, "width": 0.5, "height": 0.5},
            "overlay": null, "unknown": 3})"));
    ASSERT_TRUE(cell.hasValue()) << qPrintable(cell.error().description());
    EXPECT_EQ(cell.value().id, QStringLiteral("c1"));
    EXPECT_EQ(cell.value().assetId, std::nullopt);
    EXPECT_EQ(cell.value().frame, (UnitRect{0, 0.5, 0.5, 0.5}));
    EXPECT_EQ(cell.value().crop, (CropSettings{0.5, 0.5, 1}));
    EXPECT_EQ(cell.value().rotationDegrees, 0);
    EXPECT_EQ(cell.value().overlay, 0);
    EXPECT_TRUE(cell.value().imageLook.isNeutral());

    const QJsonObject written = encodeJson(cell.value()).toObject();
    EXPECT_EQ(written.keys(),
              (QStringList{"crop", "frame", "id", "imageLook", "overlay", "rotationDegrees"}));
}

TEST(CollageCell, RejectsMissingRequiredKeysAndMistypedValues)
{
    const char* const broken[] = {
        R"({"frame": {"x": 0, "y": 0, "width": 1, "height": 1}})",
        R"({"id": "c1"})",
        R"({"id": "c1", "frame": null})",
        R"({"id": "c1", "frame": {"x": 0, "y": 0, "width": 1}})",
        R"({"id": "c1", "frame": {"x": 0, "y": 0, "width": 1, "height": 1}, "overlay": "0.2"})",
        R"({"id": "c1", "frame": {"x": 0, "y": 0, "width": 1, "height": 1}, "assetId": 4})",
        R"({"id": "c1", "frame": {"x": 0, "y": 0, "width": 1, "height": 1}, "crop": {}})",
    };
    for (const char* json : broken) {
        SCOPED_TRACE(json);
        EXPECT_FALSE(decodeJson<CollageCell>(parsed(json)).hasValue());
    }
}

TEST(CollageCell, RoundTripsEveryFieldUnclamped)
{
    CollageCell cell{QStringLiteral("c2"),
                     QStringLiteral("asset-a"),
                     {0.5, 0, 0.5, 1.2},
                     {0.2, 0.9, 2.5},
                     -15,
                     1.4,
                     ImageLook{}};
    cell.imageLook.selectCreativeEffect(QStringLiteral("analog-heat"));
    EXPECT_EQ(decodeJson<CollageCell>(encodeJson(cell)).value(), cell);

    CollageCell grainier = cell;
    grainier.imageLook.grainSize = 11;
    EXPECT_NE(grainier, cell);
}
