#include "export/ImageExporter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cerrno>
#include <gtest/gtest.h>
#include <stop_token>

#include "export/ExportCacheBudget.h"
#include "rendering/ImageLookRenderer.h"
#include "rendering/ManagedAssetImageResolver.h"

namespace {

Slide slideWith(const QString& id, SlideLayout layout = SlideLayout::title, qint64 span = 1)
{
    Slide slide;
    slide.id = id;
    slide.title = id;
    slide.layout = layout;
    slide.span = span;
    slide.background = SlideBackground::solid(QStringLiteral("#336699"));
    return slide;
}

Project smallProject(QList<Slide> slides, const QString& title = QStringLiteral("Launch"))
{
    Project project = Project::empty(title);
    project.resolution = {40, 50};
    project.slides = std::move(slides);
    return project;
}

QStringList namesIn(const QString& path)
{
    return QDir(path).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

TEST(ImageExporter, NormalizedBasename)
{
    const std::pair<const char*, const char*> cases[] = {
        {"My Summer Trip!", "my-summer-trip"},
        {" -- !! ", "carousel"},
        {"", "carousel"},
        {"\xC3\x87"
         "a va",
         "\xC3\xA7"
         "a-va"},
        {"A/B:C", "a-b-c"},
        {"x\xF0\x9F\x98\x80y", "x-y"},
    };
    for (const auto& [input, expected] : cases) {
        SCOPED_TRACE(input);
        EXPECT_EQ(ImageExporter::normalizedBasename(QString::fromUtf8(input)),
                  QString::fromUtf8(expected));
    }
}

TEST(ImageExporter, CarouselFilesInSlideAndPanelOrderWithProgress)
{
    QTemporaryDir dir;
    const Project project =
        smallProject({slideWith("a"), slideWith("b", SlideLayout::splitFocus, 2), slideWith("c")});
    QList<ImageExportProgress> reports;
    const auto result = ImageExporter().exportProject(
        project, dir.path(), std::nullopt, std::nullopt,
        [&](const ImageExportProgress& progress) { reports.append(progress); });
    ASSERT_TRUE(result.hasValue()) << result.error().description().toStdString();
    EXPECT_EQ(namesIn(dir.path()),
              QStringList({"launch-01.jpg", "launch-02.jpg", "launch-03.jpg", "launch-04.jpg"}));
    EXPECT_EQ(result->panelCount(), 4);
    ASSERT_EQ(reports.size(), 1 + 4 + 4 + 1);
    EXPECT_EQ(reports.first().message, u"Preparing carousel export...");
    EXPECT_EQ(reports[1].message, u"Rendering image 1 of 4...");
    EXPECT_DOUBLE_EQ(*reports[4].fractionCompleted, 0.85);
    EXPECT_EQ(reports[5].message, u"Writing image 1 of 4...");
    for (const ImageExportProgress& report : reports.mid(1, 8))
        EXPECT_EQ(report.detail,
                  QStringLiteral("%1 of 4 images rendered").arg(report.completedImages));
    EXPECT_DOUBLE_EQ(*reports[8].fractionCompleted, 1.0);
    EXPECT_EQ(reports.last().message, u"Carousel export complete.");
    EXPECT_EQ(reports.last().detail, u"4 image files written");
}

TEST(ImageExporter, TheSeriesBoundsTheLookCacheButKeepsDecodedPhotosWhileItRuns)
{
    QTemporaryDir dir;
    auto& looks = RenderedLookCache::shared().storage;
    auto& media = ManagedAssetImageResolver::imageCache().storage;
    const qint64 usualLooks = looks.maximumCost();
    const qint64 usualMedia = media.maximumCost();
    const Project project = smallProject({slideWith("a"), slideWith("b")});
    QList<std::pair<qint64, qint64>> whileRendering;
    const auto result = ImageExporter().exportProject(
        project, dir.path(), std::nullopt, std::nullopt, [&](const ImageExportProgress& progress) {
            if (progress.message.startsWith(u"Rendering"))
                whileRendering.append({looks.maximumCost(), media.maximumCost()});
        });
    ASSERT_TRUE(result.hasValue()) << result.error().description().toStdString();
    ASSERT_EQ(whileRendering.size(), 2);
    for (const auto& [lookBound, mediaBound] : whileRendering) {
        EXPECT_EQ(lookBound, ExportCacheBudget::pixelsPerCache(40, 50));
        EXPECT_EQ(mediaBound, usualMedia);
    }
    EXPECT_EQ(looks.maximumCost(), usualLooks);
    EXPECT_EQ(media.maximumCost(), usualMedia);
}

TEST(ImageExporter, WriteFailureKeepsEarlierFilesAndReportsNoCompletion)
{
    QTemporaryDir dir;
    QList<Slide> slides;
    for (int i = 0; i < 5; ++i)
        slides.append(slideWith(QStringLiteral("s%1").arg(i)));
    Project project = smallProject(slides, QStringLiteral("Five"));
    project.exportFormat = ImageExportFormat::png;
    QDir(dir.path()).mkdir("five-03.png"); // a folder where the third file must go
    QList<ImageExportProgress> reports;
    const auto result = ImageExporter().exportProject(
        project, dir.path(), std::nullopt, std::nullopt,
        [&](const ImageExportProgress& progress) { reports.append(progress); });
    ASSERT_FALSE(result.hasValue());
    EXPECT_EQ(result.error().reason, ImageExportError::Reason::writeFailed);
    EXPECT_EQ(namesIn(dir.path()), QStringList({"five-01.png", "five-02.png"}));
    EXPECT_NE(reports.last().message, u"Carousel export complete.");

    const auto empty = ImageExporter().exportProject(smallProject({}), dir.path());
    ASSERT_FALSE(empty.hasValue());
    EXPECT_EQ(empty.error().reason, ImageExportError::Reason::imageEncodingFailed);
}

TEST(ImageExporter, RenderFailureLeavesNoFileAndNoStagedFile)
{
    QTemporaryDir dir;
    QList<Slide> slides;
    for (int i = 0; i < 6; ++i)
        slides.append(slideWith(QStringLiteral("s%1").arg(i)));
    slides[3].layout = SlideLayout::singleImage;
    slides[3].assetId = QStringLiteral("broken");
    Project project = smallProject(slides, QStringLiteral("Six"));
    Asset broken;
    broken.id = QStringLiteral("broken");
    broken.source = AssetSource::embeddedDataURL(QStringLiteral("data:image/png,nobase64"));
    project.assets = {broken};
    const auto result = ImageExporter().exportProject(project, dir.path());
    ASSERT_FALSE(result.hasValue());
    EXPECT_EQ(result.error().reason, ImageExportError::Reason::renderFailed);
    EXPECT_EQ(namesIn(dir.path()), QStringList());
}

// Files are staged while later slides render; what comes into place is what an atomic save
// would leave: a replaced file keeps its permissions, a new one gets a save's, a link is
// written through, and nothing hidden stays behind.
TEST(ImageExporter, ReplacedFilesKeepPermissionsAndLinks)
{
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    QList<Slide> slides;
    for (int i = 0; i < 3; ++i)
        slides.append(slideWith(QStringLiteral("s%1").arg(i)));
    Project project = smallProject(slides, QStringLiteral("Keep"));
    project.exportFormat = ImageExportFormat::png;
    const auto writeOld = [](const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    };
    writeOld(dir.filePath("keep-01.png"));
    const QFileDevice::Permissions narrow =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    QFile::setPermissions(dir.filePath("keep-01.png"), narrow);
    const QFileDevice::Permissions before = QFile::permissions(dir.filePath("keep-01.png"));
    writeOld(elsewhere.filePath("real.png"));
    ASSERT_TRUE(QFile::link(elsewhere.filePath("real.png"), dir.filePath("keep-03.png")));
    QSaveFile reference(dir.filePath("reference"));
    ASSERT_TRUE(reference.open(QIODevice::WriteOnly));
    reference.write("x");
    ASSERT_TRUE(reference.commit());

    ASSERT_TRUE(ImageExporter().exportProject(project, dir.path()).hasValue());
    EXPECT_EQ(namesIn(dir.path()),
              QStringList({"keep-01.png", "keep-02.png", "keep-03.png", "reference"}));
    EXPECT_EQ(QFile::permissions(dir.filePath("keep-01.png")), before);
    EXPECT_EQ(QFile::permissions(dir.filePath("keep-02.png")),
              QFile::permissions(dir.filePath("reference")));
    EXPECT_TRUE(QFileInfo(dir.filePath("keep-03.png")).isSymLink());
    for (const QString& path : {dir.filePath("keep-01.png"), elsewhere.filePath("real.png")}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(QImage(path).isNull());
    }
    EXPECT_EQ(namesIn(elsewhere.path()), QStringList({"real.png"}));
}

// Links that lead round to each other are no place to write: the export fails and leaves them.
TEST(ImageExporter, ALoopOfLinksIsAnErrorThatWritesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::link("round.png", dir.filePath("Hero.png")));
    ASSERT_TRUE(QFile::link("Hero.png", dir.filePath("round.png")));
    const auto result =
        ImageExporter().exportSlide("hero", smallProject({slideWith("hero")}),
                                    dir.filePath("Hero.png"), ImageExportFormat::png);
    ASSERT_FALSE(result.hasValue());
    EXPECT_EQ(result.error().reason, ImageExportError::Reason::writeFailed);
    EXPECT_EQ(QDir(dir.path())
                  .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"Hero.png", "round.png"}));
    EXPECT_TRUE(QFileInfo(dir.filePath("Hero.png")).isSymLink());
}

TEST(ImageExporter, SingleSlideNamesExtraPanelsAfterTheChosenFile)
{
    QTemporaryDir dir;
    const Project project = smallProject({slideWith("hero", SlideLayout::splitFocus, 3)});
    const auto result = ImageExporter().exportSlide("hero", project, dir.filePath("Hero.png"),
                                                    ImageExportFormat::png);
    ASSERT_TRUE(result.hasValue());
    EXPECT_EQ(result->panelCount, 3);
    EXPECT_EQ(result->fileURL, dir.filePath("Hero.png"));
    EXPECT_EQ(namesIn(dir.path()), QStringList({"Hero-02.png", "Hero-03.png", "Hero.png"}));

    const auto missing = ImageExporter().exportSlide("nope", project, dir.filePath("x.png"));
    ASSERT_FALSE(missing.hasValue());
    EXPECT_EQ(missing.error().reason, ImageExportError::Reason::slideNotFound);
    EXPECT_EQ(missing.error().slideId, u"nope");
}

// A chosen name up to the disk's 255 bytes is written, replacing a file of that name too; the
// hidden file it is staged under does not lengthen it.
TEST(ImageExporter, ASingleSlideExportsToTheLongestNameTheDiskTakes)
{
    const QString names[] = {QString(230, u'a') + ".png", QString(251, u'b') + ".png",
                             QString(83, QChar(0x6F22)) + "cd.png"};
    const Project project = smallProject({slideWith("hero")});
    for (const QString& name : names) {
        SCOPED_TRACE(QFile::encodeName(name).size());
        ASSERT_LE(QFile::encodeName(name).size(), 255);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        for (int round = 0; round < 2; ++round) {
            const auto result =
                ImageExporter().exportSlide("hero", project, path, ImageExportFormat::png);
            ASSERT_TRUE(result.hasValue()) << result.error().description().toStdString();
            EXPECT_EQ(namesIn(dir.path()), QStringList({name}));
            EXPECT_FALSE(QImage(path).isNull());
        }
    }
}

// A slide of several panels exported to a name near the disk's limit: the first panel keeps the
// chosen name, the others shorten its stem so their numbers fit, never splitting a character.
TEST(ImageExporter, ExtraPanelsOfALongChosenNameShortenItsStem)
{
    const QString names[] = {QString(251, u'b') + ".png", QString(248, u'c') + ".png",
                             QString(83, QChar(0x6F22)) + "cd.png"};
    const Project project = smallProject({slideWith("hero", SlideLayout::splitFocus, 3)});
    for (const QString& name : names) {
        SCOPED_TRACE(QFile::encodeName(name).size());
        QTemporaryDir dir;
        const auto result = ImageExporter().exportSlide("hero", project, dir.filePath(name),
                                                        ImageExportFormat::png);
        ASSERT_TRUE(result.hasValue()) << result.error().description().toStdString();
        EXPECT_EQ(result->panelCount, 3);
        const QStringList written = namesIn(dir.path());
        ASSERT_EQ(written.size(), 3);
        EXPECT_TRUE(written.contains(name));
        const QString stem = QFileInfo(name).completeBaseName();
        for (const QString& file : written) {
            EXPECT_LE(QFile::encodeName(file).size(), 255);
            EXPECT_FALSE(QImage(dir.filePath(file)).isNull());
            if (file == name)
                continue;
            EXPECT_TRUE(file.endsWith("-02.png") || file.endsWith("-03.png"));
            EXPECT_TRUE(stem.startsWith(file.left(file.size() - 7)));
        }
    }
}

TEST(ImageExporter, JpegQualityIsClampedAndPngIgnoresIt)
{
    QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            image.setPixel(x, y, qRgb(x * 10, y * 10, (x * y) % 255));
    const auto encode = [&](ImageExportFormat format, double quality) {
        return ImageExporter::encodedData(image, format, quality).value();
    };
    EXPECT_EQ(encode(ImageExportFormat::jpeg, 1.3), encode(ImageExportFormat::jpeg, 1.0));
    EXPECT_EQ(encode(ImageExportFormat::jpeg, -2), encode(ImageExportFormat::jpeg, 0.0));
    EXPECT_NE(encode(ImageExportFormat::jpeg, 0.2), encode(ImageExportFormat::jpeg, 1.0));
    EXPECT_EQ(encode(ImageExportFormat::png, 0.1), encode(ImageExportFormat::png, 1.0));
    EXPECT_FALSE(ImageExporter::encodedData(QImage(), ImageExportFormat::png, 1).hasValue());
}

// A long title names the files after as much of it as fits: each file and the hidden name it is
// staged under stay within a file name's 255 bytes, cut between two characters.
TEST(ImageExporter, LongTitlesStillExport)
{
    const QString decomposedA = QStringLiteral("a\u0308");
    const QString titles[] = {QString(300, u'a'), QString(200, QChar(0x00E4)),
                              decomposedA.repeated(150), QString(150, QChar(0x6F22)),
                              QStringLiteral("Spring ") + QString(250, u'x')};
    for (const QString& title : titles) {
        SCOPED_TRACE(title.left(8).toStdString());
        QTemporaryDir dir;
        const Project project = smallProject({slideWith("a"), slideWith("b")}, title);
        const auto result = ImageExporter().exportProject(project, dir.path());
        ASSERT_TRUE(result.hasValue()) << result.error().description().toStdString();
        ASSERT_EQ(namesIn(dir.path()).size(), 2);
        const QString stem = ImageExporter::normalizedBasename(title);
        EXPECT_LE(QFile::encodeName(stem).size(), 200);
        EXPECT_GE(QFile::encodeName(stem).size(), 190);
        EXPECT_FALSE(stem.endsWith(u'-'));
        // A whole starting piece of the full stem, never half a character.
        EXPECT_TRUE(
            title.toLower()
                .normalized(QString::NormalizationForm_C)
                .startsWith(stem.normalized(QString::NormalizationForm_C).replace(u'-', u' ')));
        EXPECT_FALSE(stem.endsWith(u'a') && title.startsWith(decomposedA));
    }
}

// Every failure says what went wrong in words, names the file or slide, and what to do next.
TEST(ImageExporter, FailuresExplainThemselvesAndWhatToDo)
{
    using Reason = ImageExportError::Reason;
    struct Case
    {
        const char* name;
        ImageExportError error;
        QStringList words;
    };
    const auto written = [](int systemError) {
        ImageExportError error;
        error.reason = Reason::writeFailed;
        error.path = QStringLiteral("/media/card/Trip/trip-03.jpg");
        error.systemError = systemError;
        error.detail = QStringLiteral("Some system text");
        return error;
    };
    ImageExportError missing;
    missing.reason = Reason::slideNotFound;
    missing.slideId = QStringLiteral("s9");
    ImageExportError nothing;
    nothing.reason = Reason::imageEncodingFailed;
    ImageExportError encoding = nothing;
    encoding.path = QStringLiteral("/out/trip-02.jpg");
    ImageExportError drawn;
    drawn.reason = Reason::renderFailed;
    drawn.slideNumber = 4;
    drawn.renderError = RenderingError{RenderingError::Reason::imageDecodeFailed, std::nullopt};
    ImageExportError stopped;
    stopped.reason = Reason::cancelled;
    const Case cases[] = {
        {"slide gone", missing, {"no longer in the project", "Select a slide"}},
        {"no slides", nothing, {"no slides", "Add a slide"}},
        {"encoder", encoding, {"trip-02.jpg", "JPEG", "Export it as PNG"}},
        {"render", drawn, {"Slide 4", "An image could not be decoded."}},
        {"disk full", written(ENOSPC), {"trip-03.jpg", "disk is full", "Free some space"}},
        {"not allowed", written(EACCES), {"trip-03.jpg", "\u201cTrip\u201d", "another folder"}},
        {"read-only", written(EROFS), {"read-only", "another folder"}},
        {"folder gone", written(ENOENT), {"\u201cTrip\u201d", "no longer there"}},
        {"name too long", written(ENAMETOOLONG), {"too long", "shorter name"}},
        {"folder in the way", written(EISDIR), {"folder of that name"}},
        {"other", written(EXDEV), {"trip-03.jpg", "Some system text", "export again"}},
        {"stopped", stopped, {"stopped", "No image files"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = c.error.description();
        EXPECT_FALSE(text.contains(u"operation couldn")) << text.toStdString();
        EXPECT_FALSE(text.contains(u"ImageExportError")) << text.toStdString();
        for (const QString& word : c.words)
            EXPECT_TRUE(text.contains(word)) << text.toStdString() << " / " << word.toStdString();
    }

    // The real failures carry what their texts need.
    QTemporaryDir dir;
    QList<Slide> slides{slideWith("a"), slideWith("b"), slideWith("c")};
    Project project = smallProject(slides, QStringLiteral("Five"));
    QDir(dir.path()).mkdir("five-02.jpg");
    const auto blocked = ImageExporter().exportProject(project, dir.path());
    ASSERT_FALSE(blocked.hasValue());
    EXPECT_EQ(blocked.error().systemError, EISDIR);
    EXPECT_TRUE(blocked.error().description().contains(u"five-02.jpg"));

    slides[1].layout = SlideLayout::singleImage;
    slides[1].assetId = QStringLiteral("broken");
    project.slides = slides;
    Asset broken;
    broken.id = QStringLiteral("broken");
    broken.source = AssetSource::embeddedDataURL(QStringLiteral("data:image/png,nobase64"));
    project.assets = {broken};
    const auto unreadable = ImageExporter().exportProject(project, dir.path());
    ASSERT_FALSE(unreadable.hasValue());
    EXPECT_TRUE(unreadable.error().description().startsWith(u"Slide 2 could not be drawn."))
        << unreadable.error().description().toStdString();
}

// Stop takes effect within the images being drawn, not after the whole series, and leaves the
// folder as it was.
TEST(ImageExporter, AStopEndsTheSeriesWithinTheImagesBeingDrawn)
{
    QTemporaryDir dir;
    QList<Slide> slides;
    for (int i = 0; i < 60; ++i)
        slides.append(slideWith(QStringLiteral("s%1").arg(i)));
    Project project = smallProject(slides, QStringLiteral("Long"));
    project.resolution = {540, 675};
    std::stop_source stop;
    int renderedAfterStop = 0;
    const auto result = ImageExporter().exportProject(
        project, dir.path(), std::nullopt, std::nullopt,
        [&](const ImageExportProgress& progress) {
            if (progress.completedImages == 0)
                return;
            if (stop.stop_requested())
                ++renderedAfterStop;
            stop.request_stop();
        },
        stop.get_token());
    ASSERT_FALSE(result.hasValue());
    EXPECT_EQ(result.error().reason, ImageExportError::Reason::cancelled);
    EXPECT_EQ(renderedAfterStop, 0); // no image is taken on after the stop
    EXPECT_EQ(namesIn(dir.path()), QStringList());
}
