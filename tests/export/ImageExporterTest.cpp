#include "export/ImageExporter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
    EXPECT_EQ(reports[5].detail, u"1 of 4 image files written");
    EXPECT_DOUBLE_EQ(*reports[8].fractionCompleted, 1.0);
    EXPECT_EQ(reports.last().message, u"Carousel export complete.");
    EXPECT_EQ(reports.last().detail, u"4 image files written");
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
