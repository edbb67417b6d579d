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
    SoundFixtures::Sound sine{44100, 1, {}};
    sine.samples.resize(size_t(seconds * 44100));
    for (size_t i = 0; i < sine.samples.size(); ++i)
        sine.samples[i] = float(12000.0 / 32768 * std::sin(2 * M_PI * 440 * double(i) / 44100));
    return writeMp3(path, sine);
}

bool ExportTestFixtures::writeMp3(const QString& path, const SoundFixtures::Sound& sound)
{
    const AVCodec* lame = avcodec_find_encoder_by_name("libmp3lame");
    if (!lame)
        return false;
    AVFormatContext* format = nullptr;
    const QByteArray native = QFile::encodeName(path);
    avformat_alloc_output_context2(&format, nullptr, "mp3", native.constData());
    AVCodecContext* codec = avcodec_alloc_context3(lame);
    codec->sample_rate = sound.sampleRate;
    codec->sample_fmt = AV_SAMPLE_FMT_FLTP;
    codec->bit_rate = sound.sampleRate >= 32000 ? 128000 : 48000;
    av_channel_layout_default(&codec->ch_layout, sound.channels);
    codec->time_base = {1, sound.sampleRate};
    bool ok = avcodec_open2(codec, lame, nullptr) >= 0;
    AVStream* stream = avformat_new_stream(format, nullptr);
    avcodec_parameters_from_context(stream->codecpar, codec);
    stream->time_base = codec->time_base;
    av_dict_set(&format->metadata, "title", "Fixture", 0);
    ok = ok && avio_open(&format->pb, native.constData(), AVIO_FLAG_WRITE) >= 0 &&
         avformat_write_header(format, nullptr) >= 0;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    const qint64 total = sound.frames();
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
        frame->sample_rate = sound.sampleRate;
        av_frame_get_buffer(frame, 0);
        for (int c = 0; c < sound.channels; ++c) {
            auto* plane = reinterpret_cast<float*>(frame->data[c]);
            for (int i = 0; i < frame->nb_samples; ++i)
                plane[i] = sound.samples[size_t((at + i) * sound.channels + c)];
        }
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

SoundFixtures::Sound ExportTestFixtures::decodeAudio(const QString& path)
{
    SoundFixtures::Sound sound;
    sound.channels = 0;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return sound;
    const int index = avformat_find_stream_info(format, nullptr) >= 0
                          ? av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0)
                          : -1;
    const AVCodec* decoder =
        index >= 0 ? avcodec_find_decoder(format->streams[index]->codecpar->codec_id) : nullptr;
    AVCodecContext* codec = decoder ? avcodec_alloc_context3(decoder) : nullptr;
    if (codec && avcodec_parameters_to_context(codec, format->streams[index]->codecpar) >= 0)
        codec->pkt_timebase = format->streams[index]->time_base;
    if (codec && avcodec_open2(codec, decoder, nullptr) >= 0) {
        sound.sampleRate = codec->sample_rate;
        sound.channels = codec->ch_layout.nb_channels;
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        const auto receive = [&] {
            while (avcodec_receive_frame(codec, frame) == 0) {
                for (int i = 0; i < frame->nb_samples; ++i)
                    for (int c = 0; c < sound.channels; ++c) {
                        float v = 0;
                        switch (frame->format) {
                        case AV_SAMPLE_FMT_FLTP:
                            v = reinterpret_cast<const float*>(frame->extended_data[c])[i];
                            break;
                        case AV_SAMPLE_FMT_FLT:
                            v = reinterpret_cast<const float*>(
                                frame->data[0])[i * sound.channels + c];
                            break;
                        case AV_SAMPLE_FMT_S16P:
                            v = reinterpret_cast<const int16_t*>(frame->extended_data[c])[i] /
                                32768.0f;
                            break;
                        default:
                            break;
                        }
                        sound.samples.push_back(v);
                    }
                av_frame_unref(frame);
            }
        };
        while (av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == index && avcodec_send_packet(codec, packet) >= 0)
                receive();
            av_packet_unref(packet);
        }
        avcodec_send_packet(codec, nullptr);
        receive();
        av_frame_free(&frame);
        av_packet_free(&packet);
    }
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    return sound;
}

double ExportTestFixtures::rmsDecibels(const SoundFixtures::Sound& sound, int channel)
{
    double sum = 0;
    const qint64 frames = sound.frames();
    for (qint64 i = 0; i < frames; ++i) {
        const double v = sound.samples[size_t(i * sound.channels + channel)];
        sum += v * v;
    }
    return 10 * std::log10(std::max(sum / double(std::max<qint64>(frames, 1)), 1e-20));
}
