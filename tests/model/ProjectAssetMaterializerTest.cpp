/*
 * Turns references to files and web addresses in a project into embedded data URLs, and checks
 * which assets are embedded and which stay unresolved. File references are resolved against a base
 * folder in a temporary directory. Remote ones go to TableLoader, which stands in for the network
 * and records what it was asked. The result carries the new envelope and two lists of ids, in the
 * order of the assets, and an unresolved asset must come back unchanged.
 */
#include "model/ProjectAssetMaterializer.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QMutex>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "tests/model/ImageFixtures.h"

namespace {

const QByteArray kPng = ImageFixtures::png(20, 10);

// Answers from a table: bytes for 2xx, no bytes for any other URL; records every request.
class TableLoader final : public RemoteMediaLoading
{
public:
    explicit TableLoader(QMap<QString, QByteArray> answers)
        : m_answers(std::move(answers))
    {}

    Expected<std::optional<QByteArray>, RemoteMediaLoadError> load(const QUrl& url,
                                                                   qint64 maxBytes) const override
    {
        // The load method is const, so the record it keeps is mutable, and the lock lets several
        // threads call it at once.
        const QMutexLocker lock(&m_mutex);
        m_requests.append(url.toString());
        m_maxBytes = maxBytes;
        // This host plays a failed transfer, which is an error. A URL missing from the table is
        // the other kind of miss: the call succeeds but brings no bytes.
        if (url.host() == u"down.example")
            return Unexpected(RemoteMediaLoadError{RemoteMediaLoadError::Reason::timedOut, {}});
        if (!m_answers.contains(url.toString()))
            return std::optional<QByteArray>();
        return std::optional<QByteArray>(m_answers.value(url.toString()));
    }

    // Reads without the lock, so call it only after the materializer has returned.
    QStringList requests() const { return m_requests; }
    qint64 maxBytes() const { return m_maxBytes; }

private:
    QMap<QString, QByteArray> m_answers;
    mutable QMutex m_mutex;
    mutable QStringList m_requests;
    mutable qint64 m_maxBytes = 0;
};

ProjectEnvelope envelopeWith(QList<Asset> assets)
{
    ProjectEnvelope envelope = ProjectEnvelope::emptyProject(QStringLiteral("Untitled Carousel"));
    envelope.state.project.assets = std::move(assets);
    return envelope;
}

Asset fileAsset(const QString& id, const QString& path)
{
    return Asset::make(id, AssetSource::fileReference(path), MediaType::image);
}

Asset remoteAsset(const QString& id, const QString& url)
{
    return Asset::make(id, AssetSource::remoteURL(url), MediaType::image);
}

// Makes the parent folders as needed, so tests can name nested paths directly. A failed open marks
// the test as failed and returns from this helper only.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QString dataURL(const char* type, const QByteArray& bytes)
{
    return QStringLiteral("data:%1;base64,%2")
        .arg(QLatin1String(type), QString::fromLatin1(bytes.toBase64()));
}

} // namespace

// Embedded and managed sources are not references to the outside, so the envelope comes back equal
// and both id lists are empty. No loader is needed here, as there is nothing to download.
TEST(ProjectAssetMaterializer, LeavesProjectsWithoutReferencesUnchanged)
{
    const ProjectAssetMaterializer materializer(nullptr);
    const ProjectEnvelope empty = envelopeWith({});
    EXPECT_EQ(materializer.materializeAssets(empty, std::nullopt),
              (ProjectAssetMaterializationResult{empty, {}, {}}));

    const ProjectEnvelope inside = envelopeWith(
        {Asset::make("e", AssetSource::embeddedDataURL(dataURL("image/png", kPng)),
                     MediaType::image),
         Asset::make("m", AssetSource::managedFile("Assets/originals/a.png"), MediaType::image)});
    EXPECT_EQ(materializer.materializeAssets(inside, QStringLiteral("/")),
              (ProjectAssetMaterializationResult{inside, {}, {}}));
}

TEST(ProjectAssetMaterializer, EmbedsFilesResolvedAgainstTheBaseFolderOnly)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("export/images/a.png"), kPng);
    writeFile(dir.filePath("shared/b.png"), kPng);
    writeFile(dir.filePath("export/notes.txt"), "text");
    const QString base = dir.filePath("export");

    // This asset has a filename of its own, which must survive. The others are built without one
    // and show what is taken from the path.
    Asset named = fileAsset("named", "images/a.png");
    named.filename = QStringLiteral("cover.png");
    // The first three reach a picture: below the base, through ".." out of it, and by an absolute
    // path. The last three are a folder, a file that is no image and a missing file.
    const ProjectEnvelope envelope =
        envelopeWith({named, fileAsset("up", "../shared/b.png"),
                      fileAsset("abs", dir.filePath("shared/b.png")), fileAsset("folder", "images"),
                      fileAsset("text", "notes.txt"), fileAsset("nowhere", "images/none.png")});
    const ProjectAssetMaterializer materializer(nullptr);
    const ProjectAssetMaterializationResult result = materializer.materializeAssets(envelope, base);

    EXPECT_EQ(result.embeddedAssetIds, QStringList({"named", "up", "abs"}));
    EXPECT_EQ(result.unresolvedAssetIds, QStringList({"folder", "text", "nowhere"}));
    const QList<Asset>& assets = result.envelope.state.project.assets;
    EXPECT_EQ(assets[0].source, AssetSource::embeddedDataURL(dataURL("image/png", kPng)));
    EXPECT_EQ(assets[0].filename, u"cover.png");
    // The size is filled in from the picture itself, 20 by 10 as the fixture was made.
    EXPECT_EQ(assets[0].width, 20);
    EXPECT_EQ(assets[0].height, 10);
    // With no filename set, the asset gets the last part of its path.
    EXPECT_EQ(assets[1].filename, u"b.png");
    // Assets 3 to 5 are the unresolved ones and must equal their originals in full.
    for (int i = 3; i < 6; ++i)
        EXPECT_EQ(assets[i], envelope.state.project.assets[i]);
}

TEST(ProjectAssetMaterializer, NeverResolvesAgainstTheWorkingDirectory)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("images/a.png"), kPng);
    const QString previous = QDir::currentPath();
    // Makes the reference valid relative to the working directory, so resolving it there would
    // succeed and be noticed.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const ProjectAssetMaterializer materializer(nullptr);
    const auto withoutBase = materializer.materializeAssets(
        envelopeWith({fileAsset("a", "images/a.png")}), std::nullopt);
    // With this base the path becomes images/images/a.png, which doesn't exist, and the file in
    // the working directory must not be used instead.
    const auto elsewhere = materializer.materializeAssets(
        envelopeWith({fileAsset("a", "images/a.png")}), dir.filePath("images"));
    // The working directory belongs to the whole process, so it is put back before the checks and
    // before the temporary directory is removed.
    QDir::setCurrent(previous);

    EXPECT_EQ(withoutBase.unresolvedAssetIds, QStringList({"a"}));
    EXPECT_EQ(elsewhere.unresolvedAssetIds, QStringList({"a"}));
    EXPECT_EQ(ProjectAssetMaterializer::resolveFileReference("images/a.png", std::nullopt),
              std::nullopt);
}

TEST(ProjectAssetMaterializer, EmbedsDownloadsThatPassThePolicy)
{
    const QByteArray jpeg = ImageFixtures::jpeg(1200, 800);
    const QByteArray gif = ImageFixtures::gif(8, 8, 8, 8);
    // The test keeps its own pointer to the loader so that it can read the recorded requests
    // afterwards. The huge picture is 10000 by 7000, or 70 million pixels, and must be refused
    // even though its bytes are delivered.
    const auto loader = std::make_shared<TableLoader>(QMap<QString, QByteArray>{
        {"https://cdn.example/photo.jpg", jpeg},
        {"http://cdn.example/anim.gif", gif},
        {"https://cdn.example/huge.webp", ImageFixtures::webpExtended(10000, 7000)},
        {"https://cdn.example/text", QByteArray("hello")},
    });
    // The assets fail at different points: "missing" gets no bytes, "down" gets an error, "text"
    // gets bytes that are no image, and "broken" has a port above the limit of 65535. The same GIF
    // appears twice under one id, and plain http is accepted for it.
    const ProjectEnvelope envelope = envelopeWith({
        remoteAsset("photo", "https://cdn.example/photo.jpg"),
        remoteAsset("gif", "http://cdn.example/anim.gif"),
        remoteAsset("gif", "http://cdn.example/anim.gif"),
        remoteAsset("missing", "https://cdn.example/404.png"),
        remoteAsset("ftp", "ftp://cdn.example/a.png"),
        remoteAsset("noscheme", "cdn.example/a.png"),
        remoteAsset("broken", "https://cdn.example:99999/a.png"),
        remoteAsset("huge", "https://cdn.example/huge.webp"),
        remoteAsset("text", "https://cdn.example/text"),
        remoteAsset("down", "https://down.example/a.png"),
    });
    const ProjectAssetMaterializer materializer(loader);
    const ProjectAssetMaterializationResult result =
        materializer.materializeAssets(envelope, std::nullopt);

    // The repeated id is listed twice, once for each asset, as the lists follow assets and not
    // distinct ids.
    EXPECT_EQ(result.embeddedAssetIds, QStringList({"photo", "gif", "gif"}));
    EXPECT_EQ(result.unresolvedAssetIds,
              QStringList({"missing", "ftp", "noscheme", "broken", "huge", "text", "down"}));
    const Asset& photo = result.envelope.state.project.assets[0];
    EXPECT_EQ(photo.source, AssetSource::embeddedDataURL(dataURL("image/jpeg", jpeg)));
    EXPECT_EQ(photo.width, 1200);
    EXPECT_EQ(photo.height, 800);
    // The filename comes from the last part of the URL's path.
    EXPECT_EQ(photo.filename, u"photo.jpg");
    for (int i = 3; i < envelope.state.project.assets.size(); ++i)
        EXPECT_EQ(result.envelope.state.project.assets[i], envelope.state.project.assets[i]);
    // The ftp address and the one with the impossible port must be turned down before the loader
    // is asked.
    for (const QString& request : loader->requests())
        EXPECT_FALSE(request.startsWith(u"ftp") || request.contains(u"99999"));
    // The size limit is handed to the loader, so a download can be limited while it runs and not
    // only judged afterwards.
    EXPECT_EQ(loader->maxBytes(), MediaIntakePolicy::projectAsset().maxBytes);
    EXPECT_EQ(result.envelope.state.project.slides, envelope.state.project.slides);
}
