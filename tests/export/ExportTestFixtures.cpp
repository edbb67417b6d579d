#include "tests/export/ExportTestFixtures.h"

#include <QFile>

#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

Slide ExportTestFixtures::solidSlide(const QString& id, const QString& colorHex, SlideLayout layout,
                                     qint64 span)
{
    Slide slide;
    slide.id = id;
    slide.layout = layout;
    slide.span = span;
    slide.background = SlideBackground::solid(colorHex);
    return slide;
}

Project ExportTestFixtures::tinyProject(QList<Slide> slides, qint64 width, qint64 height,
                                        qint64 frameRate)
{
    Project project = Project::empty(QStringLiteral("Export"));
    project.slides = std::move(slides);
    project.resolution.width = width;
    project.resolution.height = height;
    project.video.frameRate = frameRate;
    project.video.slideDuration = 1;
    project.video.entryTransition = SlideTransition::none;
    project.video.exitTransition = SlideTransition::none;
    project.video.kenBurns.isEnabled = false;
    return project;
}

bool ExportTestFixtures::near(const QColor& seen, const QColor& expected, int tolerance)
{
    return std::abs(seen.red() - expected.red()) <= tolerance &&
           std::abs(seen.green() - expected.green()) <= tolerance &&
           std::abs(seen.blue() - expected.blue()) <= tolerance;
}

bool ExportTestFixtures::writeSineMp3(const QString& path, double seconds)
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
