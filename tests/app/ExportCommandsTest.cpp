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

    const WorkspaceAlert failure = ExportCommandTexts::errorAlert(
        "MP4 Export Failed", " The soundtrack “a.mp3” could not be found. ",
        ExportCommandTexts::soundtrackRecoverySuggestion(), "Brelvo.VideoExportError", 9);
    EXPECT_EQ(failure.title, u"MP4 Export Failed");
    // What happened and what to do first; the domain and code below, as details.
    EXPECT_TRUE(failure.informativeText.startsWith(u"The soundtrack “a.mp3” could not be found."));
    EXPECT_TRUE(failure.informativeText.contains(u"Choose the MP3 again"));
    EXPECT_TRUE(failure.informativeText.contains(u"remove it"));
    EXPECT_FALSE(failure.informativeText.contains(u"Domain"));
    EXPECT_EQ(failure.details, u"Domain: Brelvo.VideoExportError\nCode: 9");
    EXPECT_EQ(ExportCommandTexts::errorAlert("T", "It failed.", " \n", "D", 1).informativeText,
              u"It failed.");

    EXPECT_EQ(ExportCommandTexts::carouselSuccessText(7), u"7 image files were exported.");
    EXPECT_EQ(ExportCommandTexts::carouselSuccessText(1), u"1 image file was exported.");
    QLocale::setDefault(QLocale::c());
    struct MovieCase
    {
        double duration;
        qint64 bytes;
        const char* text;
    };
    for (const MovieCase& c : {
             MovieCase{16, 4404019,
                       "The movie is 16 seconds long, 1080 × 1350 pixels, and takes "
                       "4.2 MB."},
             MovieCase{1, 900,
                       "The movie is 1 second long, 1080 × 1350 pixels, and takes 900 "
                       "bytes."},
             MovieCase{2.4, 2048,
                       "The movie is 2.4 seconds long, 1080 × 1350 pixels, and takes "
                       "2.0 kB."},
             MovieCase{125, 3 << 20,
                       "The movie is 2 minutes 5 seconds long, 1080 × 1350 pixels, "
                       "and takes 3.0 MB."},
         })
        EXPECT_EQ(ExportCommandTexts::mp4SuccessText(c.duration, 1080, 1350, c.bytes),
                  QString::fromUtf8(c.text))
            << ExportCommandTexts::mp4SuccessText(c.duration, 1080, 1350, c.bytes).toStdString();
}

TEST(ExportCommands, ProgressModelFollowsTheReports)
{
    QLocale::setDefault(QLocale::c());
    ExportProgressModel model = ExportProgressModel::mp4();
    EXPECT_FALSE(model.fractionCompleted.has_value());
    EXPECT_TRUE(model.percentText().isEmpty());
    // The percentage is the share of the frames counted beside it, whatever the exporter's own
    // share of the whole work; a report without a count shows none.
    struct Case
    {
        qint64 completed;
        qint64 total;
        double reported;
        const char* percent;
    };
    for (const Case& c : {Case{120, 480, 0.34, "25%"}, Case{479, 480, 0.95, "99%"},
                          Case{480, 480, 0.96, "100%"}, Case{0, 480, 0.08, "0%"}}) {
        model.update(VideoExportProgress{QStringLiteral("Encoding MP4 frames..."), c.completed,
                                         c.total, c.reported});
        EXPECT_EQ(model.detail, QStringLiteral("%1 of %2 frames").arg(c.completed).arg(c.total));
        EXPECT_EQ(model.percentText(), QString::fromUtf8(c.percent));
    }
    model.update(
        VideoExportProgress{QStringLiteral("Preparing video timeline..."), 0, std::nullopt, 0.04});
    EXPECT_EQ(model.detail, u"Preparing frames");
    EXPECT_TRUE(model.percentText().isEmpty());

    // Once stopping, late reports change nothing; stopped, nothing suggests a written file.
    ExportProgressModel named = ExportProgressModel::mp4("/tmp/out/clip.mp4");
    named.update(VideoExportProgress{QStringLiteral("Encoding MP4 frames..."), 12, 24, 0.5});
    EXPECT_TRUE(named.stopDescription().contains(u"“clip.mp4” stays as it was"));
    ExportProgressModel stopping = named.stopping();
    stopping.update(VideoExportProgress{QStringLiteral("Encoding MP4 frames..."), 20, 24, 0.8});
    EXPECT_EQ(stopping.detail, u"12 of 24 frames");
    const ExportProgressModel stopped = stopping.stopped();
    EXPECT_EQ(stopped.phase, ExportProgressModel::Phase::stopped);
    EXPECT_EQ(stopped.title, u"Export stopped");
    EXPECT_EQ(stopped.message, u"Nothing was written, and “clip.mp4” stays as it was.");
    EXPECT_TRUE(stopped.detail.isEmpty());
    EXPECT_TRUE(stopped.percentText().isEmpty());

    ExportProgressModel carousel = ExportProgressModel::carousel();
    EXPECT_EQ(carousel.windowTitle, u"Export Carousel");
    carousel.update(ImageExportProgress::make("Rendering image 1 of 4...", "1 of 4 images rendered",
                                              1, 4, 0.2125));
    EXPECT_EQ(carousel.detail, u"1 of 4 images rendered");
    EXPECT_EQ(carousel.percentText(), u"25%");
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
