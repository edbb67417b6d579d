#include "tests/export/Mp4Probe.h"

#include <QFile>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <map>

namespace {

bool moovFirst(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    qsizetype at = 0;
    while (at + 8 <= bytes.size()) {
        const auto* p = reinterpret_cast<const uchar*>(bytes.constData() + at);
        quint64 size = (quint64(p[0]) << 24) | (quint64(p[1]) << 16) | (quint64(p[2]) << 8) | p[3];
        const QByteArray type = bytes.mid(at + 4, 4);
        if (type == "moov")
            return true;
        if (type == "mdat")
            return false;
        if (size < 8)
            return false;
        at += qsizetype(size);
    }
    return false;
}

} // namespace

Mp4Probe Mp4Probe::read(const QString& path, bool decodeFrames)
{
    Mp4Probe probe;
    probe.moovBeforeMdat = moovFirst(path);
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return probe;
    avformat_find_stream_info(format, nullptr);
    const int videoIndex = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const int audioIndex = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (videoIndex < 0) {
        avformat_close_input(&format);
        return probe;
    }
    probe.opened = true;
    AVStream* stream = format->streams[videoIndex];
    const AVCodecParameters* par = stream->codecpar;
    probe.codecName = QString::fromUtf8(avcodec_get_name(par->codec_id));
    probe.profile = par->profile;
    probe.pixelFormat = par->format;
    probe.width = par->width;
    probe.height = par->height;
    probe.streamPrimaries = par->color_primaries;
    probe.streamTransfer = par->color_trc;
    probe.streamMatrix = par->color_space;
    probe.streamRange = par->color_range;
    probe.bitRate = par->bit_rate;
    if (audioIndex >= 0) {
        probe.hasAudio = true;
        AVStream* audio = format->streams[audioIndex];
        probe.audioDuration = audio->duration * av_q2d(audio->time_base);
    }

    const AVCodec* decoder = avcodec_find_decoder(par->codec_id);
    AVCodecContext* codec = avcodec_alloc_context3(decoder);
    avcodec_parameters_to_context(codec, par);
    avcodec_open2(codec, decoder, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    std::map<qint64, bool> keys;
    const double tick = av_q2d(stream->time_base) * av_q2d(stream->avg_frame_rate);
    const auto takeFrames = [&] {
        while (avcodec_receive_frame(codec, frame) == 0) {
            probe.decodedPrimaries = frame->color_primaries;
            probe.decodedTransfer = frame->color_trc;
            probe.decodedMatrix = frame->colorspace;
            probe.decodedRange = frame->color_range;
            if (decodeFrames) {
                // swscale's vector code may write past the last row: give it slack.
                QImage image(frame->width, frame->height + 2, QImage::Format_RGB32);
                SwsContext* sws = sws_getContext(
                    frame->width, frame->height, AVPixelFormat(frame->format), frame->width,
                    frame->height, AV_PIX_FMT_BGRA,
                    SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr);
                const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
                sws_setColorspaceDetails(sws, bt709, 0, bt709, 1, 0, 1 << 16, 1 << 16);
                uint8_t* planes[1] = {image.bits()};
                const int strides[1] = {int(image.bytesPerLine())};
                sws_scale(sws, frame->data, frame->linesize, 0, frame->height, planes, strides);
                sws_freeContext(sws);
                probe.frames.append(image.copy(0, 0, frame->width, frame->height));
            }
            av_frame_unref(frame);
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == videoIndex) {
            keys[qint64(std::llround(double(packet->pts) * tick))] =
                (packet->flags & AV_PKT_FLAG_KEY) != 0;
            avcodec_send_packet(codec, packet);
            takeFrames();
        }
        av_packet_unref(packet);
    }
    avcodec_send_packet(codec, nullptr);
    takeFrames();
    for (const auto& [time, key] : keys) {
        probe.presentationTimes.append(time);
        probe.keyFrames.append(key);
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    return probe;
}
