/*
 * Checks how a project's assets and the bytes already loaded for them become two results: the
 * asset list with rewritten sources, and a map from package path to the bytes to store there. A
 * test builds assets with the small helpers, calls packagedAssetsAndFiles once and compares the
 * returned sources and map. Assets that can't be converted must come back untouched. Only the test
 * of absolute references uses the disk, through a temporary folder.
 */
#include "model/ProjectPackage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "tests/model/ImageFixtures.h"

namespace {

// The 20 by 10 size matters: the last test expects exactly these numbers as the refreshed width
// and height.
const QByteArray kPng = ImageFixtures::png(20, 10);
const QByteArray kGif = ImageFixtures::gif(8, 8, 8, 8);

// Both placeholders are filled in one pass. embedded() keeps the default type even for GIF bytes,
// yet the first test expects asset-2.gif, so the declared type does not decide the extension.
QString dataURL(const QByteArray& bytes, const char* type = "image/png")
{
    return QStringLiteral("data:%1;base64,%2")
        .arg(QLatin1String(type), QString::fromLatin1(bytes.toBase64()));
}

Asset embedded(const QString& id, const QByteArray& bytes,
               std::optional<QString> filename = std::nullopt)
{
    return Asset::make(id, AssetSource::embeddedDataURL(dataURL(bytes)), MediaType::image,
                       std::move(filename));
}

// Carries only a path. The bytes have to come from the loaded or retained map handed to the call,
// and may be in neither.
Asset managed(const QString& id, const QString& path)
{
    return Asset::make(id, AssetSource::managedFile(path), MediaType::image);
}

GiphyAssetMetadata giphyMetadata()
{
    GiphyAssetMetadata metadata;
    metadata.giphyId = QStringLiteral("g1");
    metadata.title = QStringLiteral("Wave");
    metadata.giphyURL = QStringLiteral("https://giphy.example/g1");
    metadata.stillImageURL = QStringLiteral("https://giphy.example/g1.png");
    metadata.attributionLabel = QStringLiteral("GIPHY");
    return metadata;
}

} // namespace

TEST(ProjectPackage, EmbeddedMediaBecomeManagedFiles)
{
    // Without a filename the path is built from the id, so "asset-1" with PNG bytes becomes
    // Assets/originals/asset-1.png.
    Asset plain = embedded(QStringLiteral("asset-1"), kPng);
    Asset gif = embedded(QStringLiteral("asset-2"), kGif);
    gif.giphyMetadata = giphyMetadata();
    Asset stock = embedded(QStringLiteral("asset-3"), kGif, QStringLiteral("wave.gif"));
    // This asset has no GIPHY metadata of its own; a stock provider of giphy must be enough to put
    // it in Assets/giphy.
    stock.providerMetadata = StockPhotoMetadata{
        StockProvider::giphy, QStringLiteral("p"), QStringLiteral("a"), {}, {}, {}};

    const PackagedAssets packaged = ProjectPackage::packagedAssetsAndFiles({plain, gif, stock}, {});

    ASSERT_EQ(packaged.assets.size(), 3);
    EXPECT_EQ(packaged.assets[0].source, AssetSource::managedFile("Assets/originals/asset-1.png"));
    EXPECT_EQ(packaged.assets[1].source, AssetSource::managedFile("Assets/giphy/asset-2.gif"));
    EXPECT_EQ(packaged.assets[2].source, AssetSource::managedFile("Assets/giphy/wave.gif"));
    EXPECT_EQ(packaged.files.value("Assets/originals/asset-1.png"), kPng);
    EXPECT_EQ(packaged.files.value("Assets/giphy/asset-2.gif"), kGif);
    EXPECT_EQ(packaged.files.size(), 3);
    // The name made up for the path must not leak back into the asset's own filename.
    EXPECT_EQ(packaged.assets[0].filename, std::nullopt);
}

// The first asset keeps the plain name and later ones get a number before the extension, starting
// at 2. The bytes are identical, but they are not merged: three assets give three files.
TEST(ProjectPackage, SameSuggestedNamesGetNumberedPaths)
{
    const QString name = QStringLiteral("photo.png");
    const PackagedAssets packaged = ProjectPackage::packagedAssetsAndFiles(
        {embedded("a", kPng, name), embedded("b", kPng, name), embedded("c", kPng, name)}, {});
    QStringList paths;
    for (const Asset& asset : packaged.assets)
        paths.append(asset.source.value);
    EXPECT_EQ(paths, QStringList({"Assets/originals/photo.png", "Assets/originals/photo-2.png",
                                  "Assets/originals/photo-3.png"}));
    EXPECT_EQ(packaged.files.size(), 3);
}

TEST(ProjectPackage, NewFilesAvoidLaterManagedPathsLoadedOrNot)
{
    // "b" names a loaded file, "d" one whose bytes never loaded: neither may be overwritten.
    const ManagedFileMap loaded{{"Assets/originals/photo.png", kGif}};
    // The embedded assets stand before the managed ones that own their names, so names must be
    // reserved from the whole list before the first new path is chosen. Handing them out in a
    // single pass would give "a" photo.png and replace the GIF that "b" uses.
    const PackagedAssets packaged =
        ProjectPackage::packagedAssetsAndFiles({embedded("a", kPng, QStringLiteral("photo.png")),
                                                managed("b", "Assets/originals/photo.png"),
                                                embedded("c", kPng, QStringLiteral("lost.png")),
                                                managed("d", "Assets/originals/lost.png")},
                                               loaded);
    EXPECT_EQ(packaged.assets[0].source.value, u"Assets/originals/photo-2.png");
    EXPECT_EQ(packaged.assets[2].source.value, u"Assets/originals/lost-2.png");
    EXPECT_EQ(packaged.files.value("Assets/originals/photo.png"), kGif);
    EXPECT_EQ(packaged.files.value("Assets/originals/photo-2.png"), kPng);
    EXPECT_EQ(packaged.files.value("Assets/originals/lost-2.png"), kPng);
    // No bytes are known for this path, so no entry is made up for it, while "d" goes on naming
    // it.
    EXPECT_FALSE(packaged.files.contains("Assets/originals/lost.png"));
    EXPECT_EQ(packaged.assets[3].source.value, u"Assets/originals/lost.png");
}

TEST(ProjectPackage, UnconvertibleSourcesStayAsTheyAre)
{
    const QString base64 = QString::fromLatin1(kPng.toBase64());
    // Each string breaks one demand. Besides those marked, the third has a line feed after 20
    // characters of base64, the fifth has a type that is not an image, and the last has an empty
    // payload.
    const QStringList dataURLs = {
        QStringLiteral("data:image/png") + base64,  // no comma
        QStringLiteral("data:image/png,") + base64, // no ;base64
        QStringLiteral("data:image/png;base64,%1\n%2").arg(base64.left(20), base64.mid(20)),
        QStringLiteral("data:image/png;base64,") + base64.chopped(1), // bad padding
        QStringLiteral("data:text/plain;base64,aGVsbG8="),
        QStringLiteral("data:image/png;base64,"),
    };
    QList<Asset> assets;
    for (const QString& url : dataURLs)
        assets.append(Asset::make(QString::number(assets.size()), AssetSource::embeddedDataURL(url),
                                  MediaType::image));
    // A relative reference is left alone, as are an absolute one whose file does not exist and a
    // remote address.
    assets.append(Asset::make("rel", AssetSource::fileReference("images/a.png"), MediaType::image));
    assets.append(
        Asset::make("gone", AssetSource::fileReference("/nonexistent/a.png"), MediaType::image));
    assets.append(
        Asset::make("web", AssetSource::remoteURL("https://example.com/a.png"), MediaType::image));
    assets.append(managed("outside", "RenderCache/a.png"));

    // Bytes are supplied for the path outside Assets, so its absence from the result is due to the
    // path and not to missing data.
    const ManagedFileMap loaded{{"RenderCache/a.png", kPng}};
    const PackagedAssets packaged = ProjectPackage::packagedAssetsAndFiles(assets, loaded);
    // Comparing whole lists also catches an asset that was dropped, reordered or changed in
    // another field.
    EXPECT_EQ(packaged.assets, assets);
    EXPECT_TRUE(packaged.files.isEmpty());
}

TEST(ProjectPackage, AbsoluteFileReferencesAreCopiedIn)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("shot one.png");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kPng);
    // Closing flushes the buffered bytes, which must be on disk before the call below reads the
    // file.
    file.close();
    Asset named = Asset::make("n", AssetSource::fileReference(path), MediaType::image,
                              QStringLiteral("cover.png"));
    Asset unnamed = Asset::make("u", AssetSource::fileReference(path), MediaType::image);
    // A folder is an absolute path that exists but has no bytes to read, so the asset must come
    // back as it was.
    Asset folder = Asset::make("f", AssetSource::fileReference(dir.path()), MediaType::image);

    const PackagedAssets packaged =
        ProjectPackage::packagedAssetsAndFiles({named, unnamed, folder}, {});
    // The asset's own filename wins over the name of the file on disk, which is only the fallback
    // and keeps its space. One source file thus ends up under two paths.
    EXPECT_EQ(packaged.assets[0].source.value, u"Assets/originals/cover.png");
    EXPECT_EQ(packaged.assets[1].source.value, u"Assets/originals/shot one.png");
    EXPECT_EQ(packaged.assets[2], folder);
    EXPECT_EQ(packaged.files.value("Assets/originals/shot one.png"), kPng);
}

TEST(ProjectPackage, ManagedFilesAreWrittenAndTheirSizesRefreshed)
{
    Asset sized = managed("a", "Assets/originals/a.png");
    // Deliberately wrong, so that 20 by 10 can only come from reading the bytes.
    sized.width = 1;
    sized.height = 1;
    const ManagedFileMap loaded{{"Assets/originals/a.png", kPng},
                                {"Assets/originals/unused.png", kPng}};
    // Retained bytes are not a readable image, but an asset names them, so they must be written
    // unchanged.
    const ManagedFileMap retained{{"Assets/originals/odd.bin", QByteArray("not an image")}};

    const PackagedAssets packaged =
        ProjectPackage::packagedAssetsAndFiles({sized, managed("b", "Assets/originals/odd.bin"),
                                                managed("c", "Assets/originals/none.png")},
                                               loaded, retained);
    EXPECT_EQ(packaged.assets[0].width, 20);
    EXPECT_EQ(packaged.assets[0].height, 10);
    // The exact map shows what is left out: unused.png, which no asset names, and none.png, which
    // has no bytes in either map.
    EXPECT_EQ(packaged.files,
              ManagedFileMap({{"Assets/originals/a.png", kPng},
                              {"Assets/originals/odd.bin", QByteArray("not an image")}}));
}
