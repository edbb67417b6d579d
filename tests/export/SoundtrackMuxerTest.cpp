#include "export/SoundtrackMuxer.h"

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "export/Mp4VideoWriter.h"
#include "tests/export/Mp4Probe.h"

namespace {

// A mono 44.1 kHz sine MP3, made with the installed encoder so no fixture is committed.
bool writeSineMp3(const QString& path, double seconds)
{
    const AVCodec* lame = avcodec_find_encoder_by_name("libmp3lame");
    if (!lame)
        return false;
    AVFormatContext* format = nullptr;
    const QByteArray native = QFile::encodeName(path);
    avformat_alloc_output_context2(&format, nullptr, "mp3", native.constData());
    AVCodecContext* codec = avcodec_alloc_context3(lame);
    codec->sample_rate = 44100;
    codec->sample_fmt = AV_SAMPLE_FMT_S16P;
    codec->bit_rate = 128000;
    const AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    av_channel_layout_copy(&codec->ch_layout, &mono);
    codec->time_base = {1, 44100};
    bool ok = avcodec_open2(codec, lame, nullptr) >= 0;
    AVStream* stream = avformat_new_stream(format, nullptr);
    avcodec_parameters_from_context(stream->codecpar, codec);
    stream->time_base = codec->time_base;
    ok = ok && avio_open(&format->pb, native.constData(), AVIO_FLAG_WRITE) >= 0 &&
         avformat_write_header(format, nullptr) >= 0;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    const qint64 total = qint64(seconds * 44100);
    const auto drain = [&] {
        while (avcodec_receive_packet(codec, packet) == 0) {
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = 0;
            av_interleaved_write_frame(format, packet);
        }
    };
    for (qint64 at = 0; ok && at < total; at += codec->frame_size) {
        frame->nb_samples = int(std::min<qint64>(codec->frame_size, total - at));
        frame->format = codec->sample_fmt;
        av_channel_layout_copy(&frame->ch_layout, &codec->ch_layout);
        frame->sample_rate = 44100;
        av_frame_get_buffer(frame, 0);
        auto* samples = reinterpret_cast<int16_t*>(frame->data[0]);
        for (int i = 0; i < frame->nb_samples; ++i)
            samples[i] = int16_t(12000 * std::sin(2 * M_PI * 440 * double(at + i) / 44100));
        frame->pts = at;
        avcodec_send_frame(codec, frame);
        av_frame_unref(frame);
        drain();
    }
    avcodec_send_frame(codec, nullptr);
    drain();
    ok = ok && av_write_trailer(format) >= 0;
    avio_closep(&format->pb);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_free_context(format);
    return ok;
}

bool writeSilentVideo(const QString& path, int frames, int fps)
{
    auto writer = Mp4VideoWriter::create(
        path, VideoEncoderSettings::videoOutputSettings(
                  64, 64, fps, VideoExportCompressionProfile::socialHighQuality));
    if (!writer)
        return false;
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    for (int i = 0; i < frames; ++i) {
        image.fill(QColor(i * 10 % 255, 80, 120));
        if (!(*writer)->append(image))
            return false;
    }
    return (*writer)->finish().hasValue();
}

VideoAudioSettings soundtrack(const QString& path, double fadeIn = 0, double fadeOut = 0)
{
    VideoAudioSettings audio;
    audio.isEnabled = true;
    audio.filePath = path;
    audio.fadeInDuration = fadeIn;
    audio.fadeOutDuration = fadeOut;
    return audio;
}

} // namespace

TEST(SoundtrackMuxer, FadeGainClampsEachRampToTheAudibleLength)
{
    struct Case
    {
        double time, fadeIn, fadeOut, expected;
    };
    const Case cases[] = {
        {0, 2, 3, 0},     {1, 2, 3, 0.5}, {5, 2, 3, 1},    {8.5, 2, 3, 0.5},
        {10, 2, 3, 0},    {5, 0, 0, 1},   {5, 12, 0, 0.5}, {5, 12, 6, 0.5 * (5.0 / 6.0)},
        {0.5, -1, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_NEAR(SoundtrackMuxer::fadeGain(c.time, 10, c.fadeIn, c.fadeOut), c.expected, 1e-9);
    }
}

TEST(SoundtrackMuxer, LoopsAShortSoundtrackUnderTheWholeVideo)
{
    QTemporaryDir dir;
    const QString mp3 = dir.filePath("loop.mp3");
    const QString silent = dir.filePath("silent.mp4");
    const QString destination = dir.filePath("final.mp4");
    ASSERT_TRUE(writeSineMp3(mp3, 4));
    ASSERT_TRUE(writeSilentVideo(silent, 20, 2)); // 10 s

    ASSERT_TRUE(SoundtrackMuxer::checkSoundtrack(soundtrack(mp3)).hasValue());
    const auto muxed = SoundtrackMuxer::muxAudio(soundtrack(mp3, 1, 1), silent, destination, 10);
    ASSERT_TRUE(muxed.hasValue()) << muxed.error().description().toStdString();

    const Mp4Probe probe = Mp4Probe::read(destination, false);
    ASSERT_TRUE(probe.opened);
    EXPECT_TRUE(probe.hasAudio);
    EXPECT_NEAR(probe.audioDuration, 10, 0.1);
    EXPECT_EQ(probe.presentationTimes.size(), 20);
    EXPECT_TRUE(probe.moovBeforeMdat);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"final.mp4", "loop.mp3", "silent.mp4"}));
}

TEST(SoundtrackMuxer, UnusableSoundtracksFailBeforeTheDestinationIsTouched)
{
    QTemporaryDir dir;
    const QString silent = dir.filePath("silent.mp4");
    const QString destination = dir.filePath("final.mp4");
    ASSERT_TRUE(writeSilentVideo(silent, 4, 2));
    QFile old(destination);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old export");
    old.close();
    QFile text(dir.filePath("notes.mp3"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("these are not the sounds you are looking for");
    text.close();
    QDir(dir.path()).mkdir("folder.mp3");

    for (const QString& path : {dir.filePath("missing.mp3"), dir.filePath("notes.mp3"),
                                dir.filePath("folder.mp3"), QStringLiteral("relative.mp3")}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(SoundtrackMuxer::checkSoundtrack(soundtrack(path)).hasValue());
        EXPECT_FALSE(
            SoundtrackMuxer::muxAudio(soundtrack(path), silent, destination, 2).hasValue());
        QFile kept(destination);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), "old export");
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"final.mp4", "notes.mp3", "silent.mp4"}));
}
