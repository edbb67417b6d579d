#include "export/Mp4VideoWriter.h"

#include <QLoggingCategory>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/pixfmt.h>
}

#include "export/BackgroundFrameEncoder.h"
#include "export/ExclusiveTemporaryFile.h"
#include "tests/export/Mp4Probe.h"

namespace {

QImage movingFrame(int width, int height, int index)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(20, 40, 90));
    QPainter painter(&image);
    painter.fillRect(QRect(index % width, height / 4, width / 4, height / 2), Qt::yellow);
    return image;
}

void writeFrames(const QString& path, const VideoOutputSettings& settings,
                 const QList<QImage>& frames)
{
    auto writer = Mp4VideoWriter::create(path, settings);
    ASSERT_TRUE(writer.hasValue()) << writer.error().description().toStdString();
    for (const QImage& frame : frames)
        ASSERT_TRUE((*writer)->append(frame).hasValue());
    ASSERT_TRUE((*writer)->finish().hasValue());
}

} // namespace

TEST(Mp4VideoWriter, WritesTaggedH264HighWithOneKeyFramePerSecond)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("clip.mp4");
    const VideoOutputSettings settings = VideoEncoderSettings::videoOutputSettings(
        96, 64, 15, VideoExportCompressionProfile::socialHighQuality);
    QList<QImage> frames;
    for (int i = 0; i < 40; ++i)
        frames.append(movingFrame(96, 64, i * 3));
    writeFrames(path, settings, frames);

    const Mp4Probe probe = Mp4Probe::read(path, false);
    ASSERT_TRUE(probe.opened);
    EXPECT_EQ(probe.codecName, u"h264");
    EXPECT_EQ(probe.profile, FF_PROFILE_H264_HIGH);
    EXPECT_EQ(probe.pixelFormat, AV_PIX_FMT_YUV420P);
    EXPECT_EQ(probe.streamPrimaries, AVCOL_PRI_BT709);
    EXPECT_EQ(probe.streamTransfer, AVCOL_TRC_BT709);
    EXPECT_EQ(probe.streamMatrix, AVCOL_SPC_BT709);
    EXPECT_EQ(probe.streamRange, AVCOL_RANGE_MPEG);
    EXPECT_EQ(probe.decodedPrimaries, AVCOL_PRI_BT709); // in the stream's own VUI too
    EXPECT_EQ(probe.decodedMatrix, AVCOL_SPC_BT709);
    EXPECT_TRUE(probe.moovBeforeMdat);
    ASSERT_EQ(probe.presentationTimes.size(), 40);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(probe.presentationTimes[i], i);
    int sinceKey = 0;
    for (bool key : probe.keyFrames) {
        sinceKey = key ? 0 : sinceKey + 1;
        EXPECT_LT(sinceKey, 15);
    }
}

TEST(Mp4VideoWriter, SolidColourSurvivesTheBt709Conversion)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("orange.mp4");
    // An odd size is padded to the next even one.
    const VideoOutputSettings settings = VideoEncoderSettings::videoOutputSettings(
        33, 21, 10, VideoExportCompressionProfile::socialHighQuality);
    QImage orange(33, 21, QImage::Format_ARGB32_Premultiplied);
    orange.fill(QColor(0xFF, 0x88, 0x00));
    writeFrames(path, settings, {orange, orange, orange});

    const Mp4Probe probe = Mp4Probe::read(path, true);
    ASSERT_EQ(probe.frames.size(), 3);
    EXPECT_EQ(probe.width, 34);
    EXPECT_EQ(probe.height, 22);
    for (const QPoint at : {QPoint(16, 10), QPoint(33, 21), QPoint(0, 0)}) {
        const QColor seen = probe.frames[1].pixelColor(at);
        EXPECT_NEAR(seen.red(), 0xFF, 6) << at.x() << "," << at.y();
        EXPECT_NEAR(seen.green(), 0x88, 6) << at.x() << "," << at.y();
        EXPECT_NEAR(seen.blue(), 0x00, 6) << at.x() << "," << at.y();
    }
}

TEST(ExclusiveTemporaryFile, RemovedUnlessCommittedAndNeverReusesAName)
{
    QTemporaryDir dir;
    const QString destination = dir.filePath("out.mp4");
    QString abandoned;
    {
        auto file = ExclusiveTemporaryFile::createBeside(destination, ".mp4");
        ASSERT_TRUE(file.hasValue());
        abandoned = file->path();
        EXPECT_TRUE(QFile::exists(abandoned));
        EXPECT_NE(abandoned, destination);
    }
    EXPECT_FALSE(QFile::exists(abandoned));

    auto file = ExclusiveTemporaryFile::createBeside(destination, ".mp4");
    ASSERT_TRUE(file.hasValue());
    QFile(file->path()).open(QIODevice::WriteOnly);
    ASSERT_TRUE(file->commit().hasValue());
    EXPECT_TRUE(QFile::exists(destination));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"out.mp4"}));

    EXPECT_FALSE(
        ExclusiveTemporaryFile::createBeside(dir.filePath("missing/out.mp4"), ".mp4").hasValue());
}

namespace {

struct CapturedMessage
{
    QtMsgType type;
    QString category;
    QString text;
};

QList<CapturedMessage>& capturedMessages()
{
    static QList<CapturedMessage> messages;
    return messages;
}

void captureMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    capturedMessages().append({type, QString::fromUtf8(context.category), text});
}

// Everything logged while a small clip is written, with the export category's debug level on
// or off.
QList<CapturedMessage> messagesWritingAClip(bool debug)
{
    QLoggingCategory::setFilterRules(debug ? QStringLiteral("com.brelvo.Brelvo.Export.debug=true")
                                           : QString());
    capturedMessages().clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    {
        QTemporaryDir dir;
        QList<QImage> frames;
        for (int i = 0; i < 12; ++i)
            frames.append(movingFrame(64, 48, i * 4));
        writeFrames(dir.filePath("quiet.mp4"),
                    VideoEncoderSettings::videoOutputSettings(
                        64, 48, 12, VideoExportCompressionProfile::socialHighQuality),
                    frames);
    }
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    return capturedMessages();
}

} // namespace

TEST(Mp4VideoWriter, ASuccessfulExportIsQuietAndTheEncoderStatisticsAreDebugOutput)
{
    EXPECT_TRUE(messagesWritingAClip(false).isEmpty());

    const QList<CapturedMessage> debug = messagesWritingAClip(true);
    ASSERT_FALSE(debug.isEmpty());
    bool statistics = false;
    for (const CapturedMessage& message : debug) {
        EXPECT_EQ(message.category, u"com.brelvo.Brelvo.Export");
        EXPECT_EQ(message.type, QtDebugMsg) << message.text.toStdString();
        statistics = statistics || message.text.contains(u"kb/s");
    }
    EXPECT_TRUE(statistics); // libx264's closing summary
}

TEST(Mp4VideoWriter, EncoderBudgetFollowsTheFrameSizeAndTheCores)
{
    struct Case
    {
        qint64 width, height;
        int cores;
        EncoderBudget expected;
    };
    const Case cases[] = {
        {1080, 1350, 8, {13, 10}}, // 1.46 million pixels: five extra threads at most
        {1080, 1350, 4, {7, 10}},  // 7 threads for 4 cores, a short lookahead
        {1080, 1350, 2, {3, 10}},
        {1080, 1350, 1, {1, 10}},
        {1080, 1920, 4, {6, 10}}, // taller frames need fewer extra threads
        {2160, 2700, 4, {5, 10}}, // four times the pixels: still more threads than cores
        {2160, 2700, 2, {3, 10}},
        {3840, 2160, 8, {5, 10}}, // the threads' budget bounds huge
                                  // frames
        {320, 400, 8, {13, 40}},  // small frames: the preset's lookahead
        {320, 400, 64, {16, 40}},
        {0, 0, 0, {1, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " on " << c.cores);
        const EncoderBudget budget =
            VideoEncoderSettings::encoderBudget(c.width, c.height, c.cores);
        EXPECT_EQ(budget.threads, c.expected.threads);
        EXPECT_EQ(budget.lookaheadFrames, c.expected.lookaheadFrames);
        // What the budgets buy stays within them (up to the floors).
        const qint64 pixels = std::max<qint64>(c.width * c.height, 1);
        if (budget.threads > 1) {
            EXPECT_LE(pixels * budget.threads * EncoderBudget::kThreadBytesPerPixel,
                      EncoderBudget::kMaximumThreadBytes);
        }
        if (budget.lookaheadFrames > EncoderBudget::kMinimumLookahead) {
            EXPECT_LE(pixels * budget.lookaheadFrames * EncoderBudget::kLookaheadBytesPerPixel,
                      EncoderBudget::kLookaheadBytes);
        }
    }
}

TEST(Mp4VideoWriter, TheBackgroundEncoderCountsTheTimeItWaitsForFrames)
{
    QTemporaryDir dir;
    auto writer =
        Mp4VideoWriter::create(dir.filePath("idle.mp4"),
                               VideoEncoderSettings::videoOutputSettings(
                                   64, 48, 10, VideoExportCompressionProfile::socialHighQuality));
    ASSERT_TRUE(writer.hasValue());
    BackgroundFrameEncoder encoder(std::move(*writer));
    const auto frame = [](int i) {
        Yuv420Frame converted;
        EXPECT_TRUE(converted.assign(movingFrame(64, 48, i), true));
        return converted;
    };
    ASSERT_TRUE(encoder.append(frame(0)).hasValue());
    // The encoder waits meanwhile; long enough beside 0.05 s for a loaded machine to reach the wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    ASSERT_TRUE(encoder.append(frame(1)).hasValue());
    ASSERT_TRUE(encoder.finish().hasValue());
    EXPECT_GE(encoder.idleSeconds(), 0.05);
    EXPECT_LT(encoder.idleSeconds(), 30.0);
    EXPECT_EQ(Mp4Probe::read(dir.filePath("idle.mp4"), false).presentationTimes.size(), 2);
}

TEST(Mp4VideoWriter, TranslucentFramesEncodeAsIfComposedOverBlackFirst)
{
    // Premultiplied and opaque frames of the encoded size skip the composing copy; every format
    // must still come out as the same pixels over black.
    QTemporaryDir dir;
    const VideoOutputSettings settings = VideoEncoderSettings::videoOutputSettings(
        64, 48, 10, VideoExportCompressionProfile::socialHighQuality);
    QList<QImage> translucent;
    for (int i = 0; i < 4; ++i) {
        QImage frame(64, 48, QImage::Format_ARGB32_Premultiplied);
        frame.fill(Qt::transparent);
        QPainter painter(&frame);
        painter.fillRect(QRect(i * 5, 4, 30, 30), QColor(255, 120, 0, 140));
        painter.fillRect(QRect(20, 20 + i, 40, 20), QColor(30, 200, 255));
        painter.end();
        translucent.append(frame);
    }
    QList<QImage> composed, straight;
    for (const QImage& frame : translucent) {
        QImage over(frame.size(), QImage::Format_RGB888);
        over.fill(Qt::black);
        QPainter painter(&over);
        painter.drawImage(0, 0, frame);
        painter.end();
        composed.append(over);
        straight.append(frame.convertToFormat(QImage::Format_ARGB32));
    }
    const QString paths[] = {dir.filePath("direct.mp4"), dir.filePath("composed.mp4"),
                             dir.filePath("straight.mp4")};
    writeFrames(paths[0], settings, translucent);
    writeFrames(paths[1], settings, composed);
    writeFrames(paths[2], settings, straight);
    const Mp4Probe direct = Mp4Probe::read(paths[0], true);
    ASSERT_EQ(direct.frames.size(), 4);
    for (const QString& path : {paths[1], paths[2]}) {
        const Mp4Probe other = Mp4Probe::read(path, true);
        ASSERT_EQ(other.frames.size(), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(other.frames[i], direct.frames[i]) << path.toStdString() << " frame " << i;
    }
}

TEST(Mp4VideoWriter, RefusesAConvertedFrameOfAnotherSize)
{
    // Converted frames are taken as they are, so one of another size must fail rather than be
    // read past its planes; the frames around it still make a whole clip.
    QTemporaryDir dir;
    const QString path = dir.filePath("clip.mp4");
    const VideoOutputSettings settings = VideoEncoderSettings::videoOutputSettings(
        63, 47, 10, VideoExportCompressionProfile::socialHighQuality);
    auto writer = Mp4VideoWriter::create(path, settings);
    ASSERT_TRUE(writer.hasValue());
    const Yuv420Frame fits = Yuv420Frame::fromImage(movingFrame(63, 47, 1), true);
    ASSERT_EQ(fits.width(), 64); // padded to the encoded size
    EXPECT_TRUE((*writer)->append(fits).hasValue());
    const auto wrong = (*writer)->append(Yuv420Frame::fromImage(movingFrame(32, 24, 1), true));
    ASSERT_FALSE(wrong.hasValue());
    EXPECT_EQ(wrong.error().reason, VideoExportError::Reason::cannotCreatePixelBuffer);
    EXPECT_FALSE((*writer)->append(Yuv420Frame()).hasValue());
    EXPECT_TRUE((*writer)->append(fits).hasValue());
    ASSERT_TRUE((*writer)->finish().hasValue());
    const Mp4Probe probe = Mp4Probe::read(path, false);
    ASSERT_TRUE(probe.opened);
    EXPECT_EQ(probe.presentationTimes.size(), 2);
    EXPECT_EQ((*writer)->framesWritten(), 2);
}
