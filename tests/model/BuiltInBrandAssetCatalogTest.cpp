#include "model/BuiltInBrandAssetCatalog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "model/AssetIdentity.h"
#include "tests/model/ImageFixtures.h"

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(BuiltInBrandAssetCatalog, ListsThreeBadgesWithEmbeddedArtwork)
{
    const QList<BuiltInBrandAsset>& assets = BuiltInBrandAssetCatalog::assets();
    ASSERT_EQ(assets.size(), 3);
    EXPECT_EQ(assets[0],
              (BuiltInBrandAsset{BuiltInBrandAsset::Identifier::defaultBadge, "Created with Brelvo",
                                 "created-with-brelvo.png", "Default badge"}));
    EXPECT_EQ(assets[1].title, QStringLiteral("Created with Brelvo - Light"));
    EXPECT_EQ(assets[2].filename, QStringLiteral("created-with-brelvo-dark.png"));
    EXPECT_EQ(rawValue(assets[1].id), QStringLiteral("created-with-brelvo-light"));
    EXPECT_EQ(builtInBrandAssetIdentifierFromRawValue(u"created-with-brelvo-dark"),
              BuiltInBrandAsset::Identifier::darkBadge);
    EXPECT_FALSE(builtInBrandAssetIdentifierFromRawValue(u"Created-With-Brelvo"));

    QSet<QString> hashes;
    for (const BuiltInBrandAsset& asset : assets) {
        SCOPED_TRACE(asset.filename.toStdString());
        const std::optional<BuiltInBrandAssetPayload> payload =
            BuiltInBrandAssetCatalog::payload(asset.id);
        ASSERT_TRUE(payload);
        EXPECT_EQ(payload->contentHash, AssetIdentity::sha256Hex(payload->data));
        EXPECT_TRUE(payload->width && payload->height);
        hashes.insert(payload->contentHash);
    }
    EXPECT_EQ(hashes.size(), 3);
    EXPECT_EQ(BuiltInBrandAssetCatalog::payloadsByIdentifier().size(), 3);
}

TEST(BuiltInBrandAssetCatalog, FindsFilesInBrandThenAtTheTopLevel)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QList<BuiltInBrandAsset>& assets = BuiltInBrandAssetCatalog::assets();
    writeFile(root.path() + "/Brand/created-with-brelvo.png", ImageFixtures::png(40, 12));
    writeFile(root.path() + "/created-with-brelvo.png", ImageFixtures::png(1, 1));
    writeFile(root.path() + "/created-with-brelvo-light.png", ImageFixtures::png(30, 10));
    writeFile(root.path() + "/Brand/created-with-brelvo-dark.png", "not an image");

    const auto inBrand = BuiltInBrandAssetCatalog::loadPayload(assets[0], root.path());
    ASSERT_TRUE(inBrand);
    EXPECT_EQ(inBrand->width, 40);
    const auto topLevel = BuiltInBrandAssetCatalog::loadPayload(assets[1], root.path());
    ASSERT_TRUE(topLevel);
    EXPECT_EQ(topLevel->height, 10);
    const auto notImage = BuiltInBrandAssetCatalog::loadPayload(assets[2], root.path());
    ASSERT_TRUE(notImage);
    EXPECT_FALSE(notImage->width || notImage->height);
    EXPECT_EQ(notImage->data, QByteArray("not an image"));

    QTemporaryDir empty;
    EXPECT_FALSE(BuiltInBrandAssetCatalog::resourceURL(assets[0], empty.path()));
    EXPECT_FALSE(BuiltInBrandAssetCatalog::loadPayload(assets[0], empty.path()));
}
