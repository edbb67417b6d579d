#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/DocumentController.h"
#include "BrelvoMac/ExportProgressModel.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/SelectedSlideExporter.h"

TEST(ExportCommands, DefaultFileNamesAndAlertTexts)
{
    Project project = Project::empty(QStringLiteral("Spring Launch"));
    EXPECT_EQ(ExportCommandTexts::defaultFilename(project, "video", "mp4"),
              u"spring-launch-video.mp4");
    project.title = QStringLiteral("?!");
    EXPECT_EQ(ExportCommandTexts::defaultFilename(project, "video", "mp4"), u"carousel-video.mp4");
    project.title = QStringLiteral("Demo");
    EXPECT_EQ(ExportCommandTexts::defaultFilename(project, "S-01", "png"), u"demo-S-01.png");

    EXPECT_EQ(ExportCommandTexts::errorAlertText(" It failed. ", " \n", "", "Brelvo.Error", 1),
              u"It failed.\n\nDomain: Brelvo.Error\n\nCode: 1");
    EXPECT_EQ(ExportCommandTexts::carouselSuccessText(7), u"7 image files were exported.");
    EXPECT_EQ(ExportCommandTexts::mp4SuccessText(240, 30),
              u"240 video frames were exported at 30 fps.");
}

TEST(ExportCommands, ProgressModelFollowsTheReports)
{
    QLocale::setDefault(QLocale::c());
    ExportProgressModel model = ExportProgressModel::mp4();
    EXPECT_FALSE(model.fractionCompleted.has_value());
    EXPECT_TRUE(model.percentText().isEmpty());
    model.update(VideoExportProgress{QStringLiteral("Encoding MP4 frames..."), 12, 240, 0.5});
    EXPECT_EQ(model.detail, u"12 of 240 frames");
    EXPECT_EQ(model.percentText(), u"50%");
    model.update(
        VideoExportProgress{QStringLiteral("Preparing video timeline..."), 0, std::nullopt, 0.04});
    EXPECT_EQ(model.detail, u"Preparing frames");

    ExportProgressModel carousel = ExportProgressModel::carousel();
    EXPECT_EQ(carousel.windowTitle, u"Export Carousel");
    carousel.update(ImageExportProgress::make("Writing image 1 of 2...",
                                              "1 of 2 image files written", 1, 2, 0.925));
    EXPECT_EQ(carousel.detail, u"1 of 2 image files written");
    carousel.update(
        ImageExportProgress::make("Preparing carousel export...", "Preparing images", 0));
    EXPECT_FALSE(carousel.fractionCompleted.has_value());
}

// The long exports run off the main thread and report back on it; the window stays usable.
TEST(ExportCommands, CarouselAndMp4ExportsFromAWindow)
{
    QTemporaryDir root;
    DocumentController controller;
    NativeWorkspaceView* window = controller.newDocument(false);
    window->setInteractive(false);
    Project project = window->document().project();
    project.resolution = {64, 80};
    project.video.frameRate = 5;
    project.video.slideDuration = 0.4;
    window->editor().perform(QStringLiteral("Test Setup"), [&](ProjectEnvelope& envelope) {
        envelope.state.project.resolution = project.resolution;
        envelope.state.project.video.frameRate = 5;
        envelope.state.project.video.slideDuration = 0.4;
    });

    std::optional<Expected<CarouselImageExportResult, ImageExportError>> images;
    SelectedSlideExporter::startCarouselExport(*window, root.path(),
                                               [&](const auto& result) { images.emplace(result); });
    QTRY_VERIFY_WITH_TIMEOUT(images.has_value(), 30000);
    ASSERT_TRUE(images->hasValue()) << images->error().description().toStdString();
    EXPECT_EQ((*images)->panelCount(), 1);

    std::optional<Expected<VideoExportResult, VideoExportError>> video;
    const QString mp4 = QDir(root.path()).filePath("clip.mp4");
    SelectedSlideExporter::startMP4Export(*window, mp4,
                                          [&](const auto& result) { video.emplace(result); });
    QTRY_VERIFY_WITH_TIMEOUT(video.has_value(), 60000);
    ASSERT_TRUE(video->hasValue()) << video->error().description().toStdString();
    EXPECT_EQ((*video)->frameRate, 5);
    EXPECT_TRUE(QFileInfo(mp4).size() > 0);

    const auto slideId = window->document().project().slides.first().id;
    const auto png =
        SelectedSlideExporter::exportPNGTo(*window, slideId, QDir(root.path()).filePath("one.png"));
    ASSERT_TRUE(png.hasValue());
    EXPECT_EQ(QImage(QDir(root.path()).filePath("one.png")).size(), QSize(64, 80));
}
