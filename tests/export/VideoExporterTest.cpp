#include "export/VideoExporter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/pixfmt.h>
}

#include "export/VideoEncoderSettings.h"
#include "export/VideoTimeline.h"
#include "rendering/AssetImageResolving.h"
#include "rendering/RenderBitmap.h"
#include "rendering/RenderOptions.h"
#include "rendering/SlideRenderer.h"
#include "tests/export/ExportTestFixtures.h"
#include "tests/export/Mp4Probe.h"
#include "tests/export/SoundFixtures.h"

using namespace ExportTestFixtures;

namespace {

QStringList filesIn(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// x264 writes its options into the stream; "bitrate=" is the average rate in kbit/s.
qint64 encodedKilobitRate(const QString& path)
{
    const QByteArray bytes = readFile(path);
    const qsizetype at = bytes.indexOf(" bitrate=");
    if (at < 0)
        return -1;
    qsizetype end = at + 9;
    while (end < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[end])))
        ++end;
    return bytes.mid(at + 9, end - at - 9).toLongLong();
}

bool isBlack(const QImage& frame)
{
    for (const QPoint at : {QPoint(2, 2), QPoint(32, 40), QPoint(60, 76)})
        if (!near(frame.pixelColor(at), Qt::black, 8))
            return false;
    return true;
}

// Resolves every asset to a small picture of its own, counting the requests per asset.
class CountingAssetResolver final : public AssetImageResolving
{
public:
    AssetImageResult image(const Asset& asset) const override
    {
        std::lock_guard lock(m_mutex);
        ++m_counts[asset.id];
        if (QThread::currentThread() == m_exporting)
            m_onExportingThread.insert(asset.id);
        QImage image(32, 40, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(int(qHash(asset.id) % 360), 200, 200));
        return std::optional<QImage>(image);
    }
    int count(const QString& id) const
    {
        std::lock_guard lock(m_mutex);
        return m_counts.value(id);
    }
    void reset()
    {
        std::lock_guard lock(m_mutex);
        m_counts.clear();
        m_onExportingThread.clear();
    }
    // The pictures drawn on the thread that runs the export, not ahead of it.
    QSet<QString> onExportingThread() const
    {
        std::lock_guard lock(m_mutex);
        return m_onExportingThread;
    }

private:
    mutable std::mutex m_mutex;
    mutable QHash<QString, int> m_counts;
    mutable QSet<QString> m_onExportingThread;
    QThread* m_exporting = QThread::currentThread();
};

// A slide showing the picture "photo-<id>".
Slide photoSlide(const QString& id)
{
    Slide slide = solidSlide(id, "#101010");
    slide.assetId = "photo-" + id;
    return slide;
}

// A tiny project of the slides, with the picture each one shows among its assets.
Project photoProject(const QList<Slide>& slides)
{
    Project project = tinyProject(slides);
    for (const Slide& slide : slides)
        project.assets.append(Asset::make(slide.assetId.value(),
                                          AssetSource::managedFile("Assets/" + slide.id + ".png"),
                                          MediaType::image));
    return project;
}

} // namespace

TEST(VideoExporter, WritesEveryTimelineFrameAsTaggedH264)
{
    QTemporaryDir dir;
    const QString destination = dir.filePath("carousel.mp4");
    Project project = tinyProject({solidSlide("red", "#FF0000"), solidSlide("blue", "#0000FF")});
    project.video.entryTransition = SlideTransition::fade;
    project.video.exitTransition = SlideTransition::fade;
    project.video.entryTransitionDuration = 0.4;
    project.video.exitTransitionDuration = 0.4;
    const VideoTimeline timeline = VideoTimeline::build(project, project.video.frameRate);

    QList<VideoExportProgress> reports;
    const auto result = VideoExporter().exportProject(
        project, destination, [&](const VideoExportProgress& p) { reports.append(p); });
    ASSERT_TRUE(result.hasValue()) << result.error().description().toStdString();
    EXPECT_EQ(result->frameCount, timeline.outputFrameCount());
    EXPECT_EQ(result->frameRate, 10);
    EXPECT_DOUBLE_EQ(result->duration, double(timeline.outputFrameCount()) / 10);
    EXPECT_EQ(filesIn(dir), QStringList({"carousel.mp4"}));

    const Mp4Probe probe = Mp4Probe::read(destination, true);
    ASSERT_TRUE(probe.opened);
    EXPECT_EQ(probe.profile, FF_PROFILE_H264_HIGH);
    EXPECT_EQ(probe.pixelFormat, AV_PIX_FMT_YUV420P);
    EXPECT_EQ(probe.streamPrimaries, AVCOL_PRI_BT709);
    EXPECT_EQ(probe.streamTransfer, AVCOL_TRC_BT709);
    EXPECT_EQ(probe.streamMatrix, AVCOL_SPC_BT709);
    EXPECT_EQ(probe.streamRange, AVCOL_RANGE_MPEG);
    EXPECT_TRUE(probe.moovBeforeMdat);
    ASSERT_EQ(probe.presentationTimes.size(), timeline.outputFrameCount());
    for (qsizetype i = 0; i < probe.presentationTimes.size(); ++i)
        EXPECT_EQ(probe.presentationTimes[i], i);
    int sinceKey = 0;
    for (bool key : probe.keyFrames) {
        sinceKey = key ? 0 : sinceKey + 1;
        EXPECT_LT(sinceKey, 10);
    }
    const VideoOutputSettings settings = VideoEncoderSettings::videoOutputSettings(
        64, 80, 10, VideoExportCompressionProfile::socialHighQuality);
    EXPECT_EQ(encodedKilobitRate(destination), settings.averageBitRate / 1000);

    // Fade in from black, red, the fade through black, blue, fade out to black.
    ASSERT_EQ(probe.frames.size(), timeline.outputFrameCount());
    EXPECT_TRUE(isBlack(probe.frames.first()));
    EXPECT_TRUE(isBlack(probe.frames.last()));
    const qint64 intro = timeline.introTransitionFrameCount;
    EXPECT_TRUE(near(probe.frames[intro + 2].pixelColor(32, 40), QColor(255, 0, 0), 12));
    const qint64 blueStill =
        intro + timeline.segments[0].stillFrameCount + timeline.segments[0].transitionFrameCount;
    EXPECT_TRUE(near(probe.frames[blueStill + 2].pixelColor(32, 40), QColor(0, 0, 255), 12));

    ASSERT_GE(reports.size(), 4);
    EXPECT_EQ(reports.first(), (VideoExportProgress{"Preparing video timeline...", 0, {}, 0.04}));
    EXPECT_EQ(reports[1].message, "Preparing MP4 writer...");
    EXPECT_EQ(reports.last().message, "MP4 export complete.");
    EXPECT_EQ(reports.last().completedFrames, timeline.outputFrameCount());
    EXPECT_EQ(reports.last().fractionCompleted, 1.0);
    EXPECT_EQ(reports[reports.size() - 2].message, "Finalizing MP4...");
    for (qsizetype i = 2; i + 1 < reports.size(); ++i)
        EXPECT_LE(reports[i - 1].fractionCompleted, reports[i].fractionCompleted);
}

TEST(VideoExporter, ObservedFramesAreWhatWasEncodedAndKeepTheirPixelsWhileHeld)
{
    QTemporaryDir dir;
    Slide moving = solidSlide("red", "#FF0000");
    moving.timing.kenBurns = KenBurnsSettings{true, KenBurnsMotion::auto_, 1.2};
    Project project = tinyProject({moving, solidSlide("blue", "#0000FF")});
    project.video.entryTransition = SlideTransition::fade;
    project.video.exitTransition = SlideTransition::dissolve;
    project.video.entryTransitionDuration = 0.4;
    project.video.exitTransitionDuration = 0.4;
    struct Held
    {
        Yuv420Frame frame;
        QByteArray bytes;
    };
    QList<Held> held;
    VideoExporter exporter;
    exporter.observeFrames([&held](const Yuv420Frame& frame) {
        held.append(
            {frame, QByteArray(reinterpret_cast<const char*>(frame.plane(0)), frame.byteCount())});
    });
    const auto result = exporter.exportProject(project, dir.filePath("carousel.mp4"));
    ASSERT_TRUE(result.hasValue()) << result.error().description().toStdString();
    ASSERT_EQ(held.size(), result->frameCount);

    // Every held frame is as it was handed over, though the export reused its buffers after.
    const Mp4Probe probe = Mp4Probe::read(dir.filePath("carousel.mp4"), true);
    ASSERT_EQ(probe.frames.size(), held.size());
    for (qsizetype i = 0; i < held.size(); ++i) {
        SCOPED_TRACE(i);
        const Yuv420Frame& frame = held[i].frame;
        ASSERT_EQ(QSize(frame.width(), frame.height()), QSize(64, 80));
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(frame.plane(0)), frame.byteCount()),
                  held[i].bytes);
        // The MP4 holds these frames, in this order, within the encoding's loss.
        const QColor decoded = probe.frames[i].pixelColor(32, 40);
        const double luma = 16 + 219 * (0.2126 * decoded.redF() + 0.7152 * decoded.greenF() +
                                        0.0722 * decoded.blueF());
        EXPECT_NEAR(frame.plane(0)[40 * frame.stride(0) + 32], luma, 8);
    }
}

TEST(VideoExporter, PicturesLeftIdleGoBackBeforeTheEncoderStarts)
{
    // A picture an earlier render let go stays in the buffer pool for reuse; an MP4 export hands
    // it back before its own buffers come, or it would lie beside them for the whole export.
    RenderBitmap::make(QSize(1024, 1024));
    ASSERT_GE(RenderBitmap::pooledIdleBytes(), 4 << 20);
    QTemporaryDir dir;
    const Project project = tinyProject({solidSlide("red", "#FF0000")});
    std::optional<qsizetype> idleWhenTheWriterCame;
    const auto result = VideoExporter().exportProject(
        project, dir.filePath("carousel.mp4"), [&](const VideoExportProgress& p) {
            if (p.message == "Preparing MP4 writer...")
                idleWhenTheWriterCame = RenderBitmap::pooledIdleBytes();
        });
    ASSERT_TRUE(result.hasValue()) << result.error().description().toStdString();
    EXPECT_EQ(idleWhenTheWriterCame, qsizetype(0));
}

TEST(VideoExporter, APanelGoesBackOnceTheSlidesThatDrawItHavePassed)
{
    // A slide's panel is drawn ahead while the slide before it plays, so during a transition
    // the export holds the panels of its two slides, or of the next one and the one after it:
    // the panel of a slide already shown has gone back to the buffer pool, where the next
    // render takes it again.
    constexpr qsizetype kPanelBytes = 640 * 800 * 4; // large enough for the pool
    Project project = tinyProject({solidSlide("a", "#C04020"), solidSlide("b", "#2040C0"),
                                   solidSlide("c", "#20A040"), solidSlide("d", "#A0A020"),
                                   solidSlide("e", "#8020A0")},
                                  640, 800);
    project.sharpening = 0; // a sharpened render holds a second panel until it ends
    project.video.usesSlideTransitions = true;
    for (Slide& slide : project.slides)
        slide.timing.transition = SlideTransition::fade;
    const VideoTimeline timeline = VideoTimeline::build(project, project.video.frameRate);
    QList<bool> inTransition(timeline.introTransitionFrameCount, false);
    for (const VideoTimelineSegment& segment : timeline.segments) {
        inTransition.append(QList<bool>(segment.stillFrameCount, false));
        inTransition.append(QList<bool>(segment.transitionFrameCount, true));
    }
    inTransition.append(QList<bool>(timeline.outroTransitionFrameCount, false));
    ASSERT_EQ(inTransition.count(true), 4 * timeline.segments.first().transitionFrameCount);

    QTemporaryDir dir;
    VideoExporter exporter;
    QList<qsizetype> inUse;
    exporter.observeFrames(
        [&inUse](const Yuv420Frame&) { inUse.append(RenderBitmap::pooledBytesInUse()); });
    qsizetype before = 0; // what the caches of earlier renders still hold
    const auto result = exporter.exportProject(project, dir.filePath("carousel.mp4"),
                                               [&before](const VideoExportProgress& p) {
                                                   if (p.message == "Preparing MP4 writer...")
                                                       before = RenderBitmap::pooledBytesInUse();
                                               });
    ASSERT_TRUE(result.hasValue()) << result.error().description().toStdString();
    ASSERT_EQ(inUse.size(), inTransition.size());
    qsizetype most = 0;
    for (qsizetype i = 0; i < inUse.size(); ++i)
        if (inTransition[i])
            most = std::max(most, inUse[i] - before);
    EXPECT_LE(most, 2 * kPanelBytes);
}

TEST(VideoExporter, APanIntoTheNextSlideKeepsThePanelBeforeItAndDrawsEveryPanelOnce)
{
    // The transition into a pan draws the panel of the slide before it, so that panel stays
    // until the pan has begun; let go earlier, it would be drawn a second time.
    const auto counting = std::make_shared<CountingAssetResolver>();
    QList<Slide> slides = {photoSlide("a"), photoSlide("b"), photoSlide("pan"), photoSlide("c")};
    slides[2].layout = SlideLayout::splitFocus;
    slides[2].span = 2;
    Project project = photoProject(slides);
    project.sharpening = 0;
    project.video.usesSlideTransitions = true;
    project.video.panDuration = 1;
    for (Slide& slide : project.slides)
        slide.timing.transition = SlideTransition::fade;
    ASSERT_TRUE(VideoTimeline::build(project, 10).segments.at(2).panToNext.has_value());

    const SlideRenderer renderer(counting);
    ASSERT_TRUE(renderer.renderPanel(slides[0], project, RenderOptions::forExport(64, 80), 0, 1));
    const int resolvesPerRender = counting->count("photo-a");
    ASSERT_GT(resolvesPerRender, 0);
    counting->reset();
    QTemporaryDir dir;
    const auto result =
        VideoExporter(renderer).exportProject(project, dir.filePath("carousel.mp4"));
    ASSERT_TRUE(result.hasValue()) << result.error().description().toStdString();
    for (const char* still : {"a", "b", "c"})
        EXPECT_EQ(counting->count(QStringLiteral("photo-") + still), resolvesPerRender) << still;
}

// With cuts only, each slide's panel is still drawn while the slide before it plays, not on the
// exporting thread at its first frame, where the encoder would wait for it.
TEST(VideoExporter, CutsDrawEveryPanelButTheFirstAhead)
{
    const auto counting = std::make_shared<CountingAssetResolver>();
    QList<Slide> slides;
    for (const char* id : {"a", "b", "c", "d", "e"})
        slides.append(photoSlide(QString::fromLatin1(id)));
    Project project = photoProject(slides);
    project.video.usesSlideTransitions = true;
    for (Slide& slide : project.slides)
        slide.timing.transition = SlideTransition::none;
    project.video.transition = SlideTransition::none;
    project.video.entryTransition = SlideTransition::none;
    project.video.exitTransition = SlideTransition::none;
    QTemporaryDir dir;
    const auto result =
        VideoExporter(SlideRenderer(counting)).exportProject(project, dir.filePath("cuts.mp4"));
    ASSERT_TRUE(result.hasValue()) << result.error().description().toStdString();
    for (const char* id : {"a", "b", "c", "d", "e"})
        EXPECT_EQ(counting->count(QStringLiteral("photo-") + id), 1) << id;
    EXPECT_EQ(counting->onExportingThread(), QSet<QString>{QStringLiteral("photo-a")});
}

// Pans, pans at both ends, pans back to back and Ken Burns runs all add up to the timeline.
TEST(VideoExporter, FrameCountMatchesTheTimelineForEveryKindOfSequence)
{
    struct Case
    {
        const char* name;
        QList<Slide> slides;
        SlideTransition transition;
    };
    const Slide split = solidSlide("split", "#208040", SlideLayout::splitFocus, 3);
    Slide split2 = solidSlide("split2", "#402080", SlideLayout::splitFocus, 2);
    split2.timing.panDirection = VideoPanDirection::rightToLeft;
    Slide moving = solidSlide("moving", "#806020");
    moving.timing.kenBurns = KenBurnsSettings{true, KenBurnsMotion::auto_, 1.2};
    const Case cases[] = {
        {"still then pan", {solidSlide("a", "#FF0000"), split}, SlideTransition::fade},
        {"pan first and last", {split}, SlideTransition::wipeLeft},
        {"two pans in a row", {split, split2, moving}, SlideTransition::pushLeft},
        {"pan into a still", {split2, moving}, SlideTransition::circleOpen},
        {"ken burns with cuts", {moving, solidSlide("b", "#00FF00")}, SlideTransition::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        Project project = tinyProject(c.slides, 32, 40, 10);
        project.video.panDuration = 1;
        project.video.entryTransition = c.transition;
        project.video.exitTransition = c.transition;
        project.video.entryTransitionDuration = 0.3;
        project.video.exitTransitionDuration = 0.3;
        const VideoTimeline timeline = VideoTimeline::build(project, 10);
        const auto result = VideoExporter().exportProject(project, dir.filePath("out.mp4"));
        ASSERT_TRUE(result.hasValue()) << result.error().description().toStdString();
        EXPECT_EQ(result->frameCount, timeline.outputFrameCount());
        EXPECT_EQ(Mp4Probe::read(dir.filePath("out.mp4"), false).presentationTimes.size(),
                  timeline.outputFrameCount());
    }
}

TEST(VideoExporter, FailuresLeaveTheDestinationAsItWas)
{
    struct Case
    {
        const char* name;
        void (*configure)(Project&, const QString& folder);
        bool cancelAfterFiveFrames;
        VideoExportError::Reason expected;
        bool anyFrameRendered;
    };
    const Case cases[] = {
        {"no slides", [](Project& p, const QString&) { p.slides.clear(); }, false,
         VideoExportError::Reason::noFrames, false},
        {"missing soundtrack",
         [](Project& p, const QString& folder) {
             p.video.audio.isEnabled = true;
             p.video.audio.filePath = folder + "/missing.mp3";
         },
         false, VideoExportError::Reason::soundtrackFailed, false},
        {"soundtrack that is a WAV of speech",
         [](Project& p, const QString& folder) {
             p.video.audio.isEnabled = true;
             p.video.audio.filePath = folder + "/tone.mp3";
             SoundFixtures::write(folder + "/tone.mp3",
                                  SoundFixtures::wav(SoundFixtures::speech(3, 22050, 2, 3),
                                                     SoundFixtures::WavSamples::pcm24));
         },
         false, VideoExportError::Reason::soundtrackFailed, false},
        {"export size the encoder refuses",
         [](Project& p, const QString&) {
             p.resolution = {0, 80};
         },
         false, VideoExportError::Reason::cannotAddWriterInput, false},
        {"cancelled", [](Project&, const QString&) {}, true, VideoExportError::Reason::cancelled,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString destination = dir.filePath("carousel.mp4");
        ASSERT_TRUE(writeFile(destination, "the previous export"));
        Project project = tinyProject({solidSlide("a", "#FF0000"), solidSlide("b", "#00FF00")});
        c.configure(project, dir.path());

        std::stop_source stop;
        bool encoding = false;
        const auto result = VideoExporter().exportProject(
            project, destination,
            [&](const VideoExportProgress& p) {
                encoding = encoding || p.message == "Encoding MP4 frames...";
                if (c.cancelAfterFiveFrames && p.completedFrames >= 5)
                    stop.request_stop();
            },
            stop.get_token());
        ASSERT_FALSE(result.hasValue());
        EXPECT_EQ(result.error().reason, c.expected);
        EXPECT_EQ(encoding, c.anyFrameRendered);
        EXPECT_EQ(readFile(destination), "the previous export");
        QStringList left = filesIn(dir);
        left.removeAll("tone.mp3");
        EXPECT_EQ(left, QStringList({"carousel.mp4"}));
    }
}

// A stop at any stage before the movie is in place leaves the old file byte for byte and no
// temporary file beside it; a stop once it is in place is too late and the export succeeds.
TEST(VideoExporter, AStopAtEachStageLeavesTheOldMovie)
{
    QTemporaryDir dir;
    const QString mp3 = dir.filePath("loop.mp3");
    if (!writeSineMp3(mp3, 0.7))
        GTEST_SKIP() << "no MP3 encoder installed";
    struct Case
    {
        const char* name;
        bool (*stopsAt)(const VideoExportProgress&);
        bool completes;
    };
    const Case cases[] = {
        {"checking the soundtrack",
         [](const VideoExportProgress& p) { return p.message == "Checking soundtrack..."; }},
        {"opening the writer",
         [](const VideoExportProgress& p) { return p.message == "Preparing MP4 writer..."; }},
        {"first frame", [](const VideoExportProgress& p) { return p.completedFrames >= 1; }},
        {"last frame",
         [](const VideoExportProgress& p) {
             return p.message == "Encoding MP4 frames..." && p.totalFrames &&
                    p.completedFrames == *p.totalFrames;
         }},
        {"finalizing",
         [](const VideoExportProgress& p) { return p.message == "Finalizing MP4..."; }},
        {"adding the soundtrack",
         [](const VideoExportProgress& p) { return p.message == "Adding soundtrack..."; }},
        {"complete",
         [](const VideoExportProgress& p) { return p.message == "MP4 export complete."; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString destination = dir.filePath("carousel.mp4");
        ASSERT_TRUE(writeFile(destination, "the previous export"));
        Project project = tinyProject({solidSlide("a", "#FF0000"), solidSlide("b", "#00FF00")});
        project.video.audio.isEnabled = true;
        project.video.audio.filePath = mp3;

        std::stop_source stop;
        bool reached = false;
        const auto result = VideoExporter().exportProject(
            project, destination,
            [&](const VideoExportProgress& p) {
                if (!reached && c.stopsAt(p)) {
                    reached = true;
                    stop.request_stop();
                }
            },
            stop.get_token());
        EXPECT_TRUE(reached);
        EXPECT_EQ(filesIn(dir), QStringList({"carousel.mp4", "loop.mp3"}));
        if (c.completes) {
            EXPECT_TRUE(result.hasValue());
            EXPECT_NE(readFile(destination), "the previous export");
            continue;
        }
        ASSERT_FALSE(result.hasValue());
        EXPECT_EQ(result.error().reason, VideoExportError::Reason::cancelled);
        EXPECT_EQ(readFile(destination), "the previous export");
    }
}

// The movie comes into place as an atomic save leaves a file: a link at the destination is
// written through, even one that leads to nothing yet, and stays a link; a replaced movie keeps
// its permission bits, and a new one gets a save's. A loop of links writes nothing.
TEST(VideoExporter, WritesThroughLinksAndKeepsTheReplacedMoviesMode)
{
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const auto modeOf = [](const QString& path) {
        struct stat status = {};
        return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777
                                                                         : mode_t(0);
    };
    QSaveFile reference(dir.filePath("reference"));
    ASSERT_TRUE(reference.open(QIODevice::WriteOnly));
    reference.write("x");
    ASSERT_TRUE(reference.commit());
    const mode_t saved = modeOf(dir.filePath("reference"));
    const struct
    {
        const char* name;
        QString linkTarget;           // none: a plain file
        std::optional<mode_t> before; // none: nothing there yet
        mode_t after;
    } cases[] = {
        {"a private movie", {}, 0600, 0600},
        {"a movie its group may change", {}, 0660, 0660},
        {"a new movie", {}, std::nullopt, saved},
        {"a link to a private movie", elsewhere.filePath("real.mp4"), 0600, 0600},
        {"a link to a movie yet to be made", elsewhere.filePath("new.mp4"), std::nullopt, saved},
        {"a relative link", "../" + QFileInfo(elsewhere.path()).fileName() + "/relative.mp4", 0640,
         0640},
    };
    const Project project = tinyProject({solidSlide("a", "#FF0000")});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString destination = dir.filePath(QStringLiteral("%1.mp4").arg(c.name));
        const QString movie =
            c.linkTarget.isEmpty()
                ? destination
                : QDir::cleanPath(QDir(dir.path()).absoluteFilePath(c.linkTarget));
        if (c.before) {
            ASSERT_TRUE(writeFile(movie, "the previous export"));
            ASSERT_EQ(::chmod(QFile::encodeName(movie).constData(), *c.before), 0);
        }
        if (!c.linkTarget.isEmpty())
            ASSERT_EQ(::symlink(QFile::encodeName(c.linkTarget).constData(),
                                QFile::encodeName(destination).constData()),
                      0);

        const auto result = VideoExporter().exportProject(project, destination);
        ASSERT_TRUE(result.hasValue()) << result.error().description().toStdString();
        EXPECT_EQ(result->fileURL, destination);
        EXPECT_EQ(QFileInfo(destination).isSymLink(), !c.linkTarget.isEmpty());
        if (!c.linkTarget.isEmpty())
            EXPECT_EQ(QFile::symLinkTarget(destination), movie);
        EXPECT_EQ(modeOf(movie), c.after);
        EXPECT_EQ(Mp4Probe::read(movie, false).presentationTimes.size(), result->frameCount);
    }
    QStringList expected = {"reference"};
    for (const auto& c : cases)
        expected.append(QStringLiteral("%1.mp4").arg(c.name));
    expected.sort();
    EXPECT_EQ(filesIn(dir), expected);
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"new.mp4", "real.mp4", "relative.mp4"}));

    // Links that lead round to each other: an error, and nothing beside them.
    const QString looped = dir.filePath("looped.mp4");
    ASSERT_EQ(::symlink("round.mp4", QFile::encodeName(looped).constData()), 0);
    ASSERT_EQ(::symlink("looped.mp4", QFile::encodeName(dir.filePath("round.mp4")).constData()), 0);
    const QStringList before = filesIn(dir);
    const auto result = VideoExporter().exportProject(project, looped);
    ASSERT_FALSE(result.hasValue());
    EXPECT_EQ(result.error().reason, VideoExportError::Reason::writerFailed);
    EXPECT_TRUE(result.error().description().contains("looped.mp4"));
    EXPECT_EQ(filesIn(dir), before);
    EXPECT_TRUE(QFileInfo(looped).isSymLink());
}

TEST(VideoExporter, SoundtrackRunsUnderTheWholeVideo)
{
    QTemporaryDir dir;
    const QString mp3 = dir.filePath("loop.mp3");
    if (!writeSineMp3(mp3, 0.7))
        GTEST_SKIP() << "no MP3 encoder installed";
    const QString destination = dir.filePath("with sound.mp4");
    ASSERT_TRUE(writeFile(destination, "old"));
    Project project = tinyProject({solidSlide("a", "#FF0000"), solidSlide("b", "#00FF00")});
    project.video.audio.isEnabled = true;
    project.video.audio.filePath = mp3;
    project.video.audio.fadeOutDuration = 0.5;

    QStringList stages;
    const auto result =
        VideoExporter().exportProject(project, destination, [&](const VideoExportProgress& p) {
            if (stages.isEmpty() || stages.last() != p.message)
                stages.append(p.message);
        });
    ASSERT_TRUE(result.hasValue()) << result.error().description().toStdString();
    // Checked before the first frame, muxed after the last.
    EXPECT_LT(stages.indexOf("Checking soundtrack..."), stages.indexOf("Preparing MP4 writer..."));
    EXPECT_GE(stages.indexOf("Checking soundtrack..."), 0);
    EXPECT_TRUE(stages.contains("Adding soundtrack..."));
    const Mp4Probe probe = Mp4Probe::read(destination, false);
    ASSERT_TRUE(probe.hasAudio);
    EXPECT_EQ(probe.presentationTimes.size(), result->frameCount);
    EXPECT_NEAR(probe.audioDuration, result->duration, 0.05);
    EXPECT_EQ(filesIn(dir), QStringList({"loop.mp3", "with sound.mp4"}));
}
