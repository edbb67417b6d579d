// Its own executable: it replaces FFmpeg's option setter and frame sender for the whole process,
// to make them fail where a real encoder rarely does, or lag behind the drawing.
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <chrono>
#include <cstring>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/opt.h>
}

#include "export/Mp4VideoWriter.h"
#include "export/SoundtrackMuxer.h"
#include "export/VideoExporter.h"
#include "model/ThreadBudget.h"
#include "tests/export/ExportTestFixtures.h"

namespace {

const char* refusedOption = nullptr;       // the option name av_opt_set… refuses
AVCodecID failingFlush = AV_CODEC_ID_NONE; // the encoder whose final flush fails
std::chrono::milliseconds sendDelay{0};    // how long every frame sent waits first

template <class Function> Function real(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

bool refused(const char* name)
{
    return refusedOption && name && std::strcmp(name, refusedOption) == 0;
}

} // namespace

extern "C" int av_opt_set(void* object, const char* name, const char* value, int flags)
{
    static const auto next = real<int (*)(void*, const char*, const char*, int)>("av_opt_set");
    return refused(name) ? AVERROR(EINVAL) : next(object, name, value, flags);
}

extern "C" int av_opt_set_int(void* object, const char* name, int64_t value, int flags)
{
    static const auto next = real<int (*)(void*, const char*, int64_t, int)>("av_opt_set_int");
    return refused(name) ? AVERROR(ERANGE) : next(object, name, value, flags);
}

extern "C" int avcodec_send_frame(AVCodecContext* codec, const AVFrame* frame)
{
    static const auto next = real<int (*)(AVCodecContext*, const AVFrame*)>("avcodec_send_frame");
    if (!frame && codec && codec->codec_id == failingFlush)
        return AVERROR(EIO);
    if (frame)
        std::this_thread::sleep_for(sendDelay);
    return next(codec, frame);
}

namespace {

VideoOutputSettings settings()
{
    VideoOutputSettings s = VideoEncoderSettings::videoOutputSettings(
        64, 64, 2, VideoExportCompressionProfile::socialHighQuality);
    s.lookaheadFrames = 4;
    return s;
}

// A few frames of a small H.264 file; the result of finish().
Expected<void, VideoExportError> writeVideo(const QString& path, int frames)
{
    auto writer = Mp4VideoWriter::create(path, settings());
    if (!writer)
        return Unexpected(writer.error());
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    for (int i = 0; i < frames; ++i) {
        image.fill(QColor(i * 20, 80, 120));
        if (auto appended = (*writer)->append(image); !appended)
            return appended;
    }
    return (*writer)->finish();
}

} // namespace

TEST(EncoderFaults, ARefusedEncoderOptionFailsTheWriterAndNamesTheOption)
{
    QTemporaryDir dir;
    for (const char* option : {"preset", "profile", "rc-lookahead"}) {
        SCOPED_TRACE(option);
        refusedOption = option;
        const auto created = Mp4VideoWriter::create(dir.filePath("out.mp4"), settings());
        refusedOption = nullptr;
        ASSERT_FALSE(created.hasValue());
        EXPECT_EQ(created.error().reason, VideoExportError::Reason::writerFailed);
        EXPECT_TRUE(created.error().description().contains(QString::fromUtf8(option)))
            << created.error().description().toStdString();
    }
    EXPECT_TRUE(writeVideo(dir.filePath("out.mp4"), 2).hasValue());
}

TEST(EncoderFaults, AFailedFinalFlushFailsTheExportInsteadOfReportingSuccess)
{
    QTemporaryDir dir;
    failingFlush = AV_CODEC_ID_H264;
    const auto written = writeVideo(dir.filePath("video.mp4"), 3);
    failingFlush = AV_CODEC_ID_NONE;
    ASSERT_FALSE(written.hasValue());
    EXPECT_TRUE(written.error().description().contains(QStringLiteral("H.264 encoder failed")))
        << written.error().description().toStdString();

    // The soundtrack's encoder: the muxed movie is not put in place.
    const QString mp3 = dir.filePath("tone.mp3");
    const QString silent = dir.filePath("silent.mp4");
    if (!ExportTestFixtures::writeSineMp3(mp3, 2))
        GTEST_SKIP() << "no MP3 encoder installed";
    ASSERT_TRUE(writeVideo(silent, 4).hasValue());
    VideoAudioSettings audio;
    audio.isEnabled = true;
    audio.filePath = mp3;
    failingFlush = AV_CODEC_ID_AAC;
    const auto muxed = SoundtrackMuxer::muxAudio(audio, silent, dir.filePath("final.mp4"), 2);
    failingFlush = AV_CODEC_ID_NONE;
    ASSERT_FALSE(muxed.hasValue());
    EXPECT_TRUE(
        muxed.error().description().contains(QStringLiteral("soundtrack could not be added")))
        << muxed.error().description().toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"silent.mp4", "tone.mp3", "video.mp4"}));
}

TEST(EncoderFaults, AnEncoderSlowerThanTheDrawingGetsOnlyTheFramesItCanTake)
{
    // The drawing runs ahead of x264 as far as the export lets it, so every frame it may hold
    // is made: one for each drawing thread and one more, the one waiting for x264 and the one
    // x264 takes, and the two pictures of a fade, converted once for all its frames.
    using namespace ExportTestFixtures;
    Project project = tinyProject(
        {solidSlide("a", "#C04020"), solidSlide("b", "#2040C0"), solidSlide("c", "#20A040")});
    project.video.kenBurns = KenBurnsSettings{true, KenBurnsMotion::auto_, 1.2};
    project.video.usesSlideTransitions = true;
    for (Slide& slide : project.slides)
        slide.timing.transition = SlideTransition::fade;
    QTemporaryDir dir;
    const long before = SharedPlanes::alive();
    SharedPlanes::resetMostAlive();
    sendDelay = std::chrono::milliseconds(4);
    const auto result = VideoExporter().exportProject(project, dir.filePath("slow.mp4"));
    sendDelay = std::chrono::milliseconds(0);
    ASSERT_TRUE(result.hasValue()) << result.error().description().toStdString();
    const long threads = ThreadBudget::threads(ThreadUse::videoFrameComposing);
    EXPECT_LE(SharedPlanes::mostAlive() - before, threads + 1 + 2 + 2);
}
