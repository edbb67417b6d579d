#include "export/SoundtrackMuxer.h"

#include <QCoreApplication>
#include <QFile>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <sys/stat.h>
#include <vector>

#include "export/ExclusiveTemporaryFile.h"
#include "model/TextUtilities.h"

namespace {

using Reason = VideoExportError::Reason;

QString tr(const char* text)
{
    return QCoreApplication::translate("SoundtrackMuxer", text);
}

QString ffmpegErrorText(int error)
{
    char buffer[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, buffer, sizeof buffer);
    return QString::fromUtf8(buffer);
}

VideoExportError soundtrackError(const QString& text)
{
    return {Reason::soundtrackFailed, text};
}

struct FormatInput
{
    AVFormatContext* context = nullptr;
    ~FormatInput() { avformat_close_input(&context); }
};

struct FormatOutput
{
    AVFormatContext* context = nullptr;
    ~FormatOutput()
    {
        if (context && context->pb)
            avio_closep(&context->pb);
        avformat_free_context(context);
    }
};

struct CodecContext
{
    AVCodecContext* context = nullptr;
    ~CodecContext() { avcodec_free_context(&context); }
};

struct Resampler
{
    SwrContext* context = nullptr;
    ~Resampler() { swr_free(&context); }
};

struct FrameHolder
{
    AVFrame* frame = av_frame_alloc();
    ~FrameHolder() { av_frame_free(&frame); }
};

struct PacketHolder
{
    AVPacket* packet = av_packet_alloc();
    ~PacketHolder() { av_packet_free(&packet); }
};

// The soundtrack as a regular local file, opened as MP3 over the file protocol only.
Expected<void, VideoExportError> openSoundtrack(const QString& path, FormatInput& input,
                                                int& streamIndex)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info = {};
    if (!path.startsWith(u'/') || ::stat(native.constData(), &info) != 0)
        return Unexpected(
            soundtrackError(tr("The soundtrack \u201c%1\u201d could not be found.").arg(path)));
    if (!S_ISREG(info.st_mode))
        return Unexpected(
            soundtrackError(tr("The soundtrack \u201c%1\u201d is not a regular file.").arg(path)));
    if (info.st_size > SoundtrackMuxer::kMaxSoundtrackBytes)
        return Unexpected(
            soundtrackError(tr("The soundtrack \u201c%1\u201d is too large to use.").arg(path)));

    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    const AVInputFormat* mp3 = av_find_input_format("mp3");
    const QByteArray url = "file:" + native;
    const int opened = avformat_open_input(&input.context, url.constData(), mp3, &options);
    av_dict_free(&options);
    if (opened < 0)
        return Unexpected(soundtrackError(
            tr("The soundtrack \u201c%1\u201d could not be opened as MP3 audio (%2).")
                .arg(path, ffmpegErrorText(opened))));
    if (avformat_find_stream_info(input.context, nullptr) < 0)
        return Unexpected(VideoExportError{Reason::cannotAddAudioTrack, {}});
    streamIndex = av_find_best_stream(input.context, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (streamIndex < 0)
        return Unexpected(VideoExportError{Reason::cannotAddAudioTrack, {}});
    return {};
}

// Decodes at most the wanted number of stereo frames at 48 kHz, as interleaved floats.
Expected<std::vector<float>, VideoExportError> decodeSoundtrack(FormatInput& input, int streamIndex,
                                                                qint64 wantedFrames)
{
    AVStream* stream = input.context->streams[streamIndex];
    const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    CodecContext codec{decoder ? avcodec_alloc_context3(decoder) : nullptr};
    if (!codec.context || avcodec_parameters_to_context(codec.context, stream->codecpar) < 0 ||
        avcodec_open2(codec.context, decoder, nullptr) < 0)
        return Unexpected(VideoExportError{Reason::cannotAddAudioTrack, {}});

    Resampler resampler;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    AVChannelLayout sourceLayout = codec.context->ch_layout;
    if (sourceLayout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&sourceLayout, std::max(sourceLayout.nb_channels, 1));
    if (swr_alloc_set_opts2(&resampler.context, &stereo, AV_SAMPLE_FMT_FLT,
                            SoundtrackMuxer::kSampleRate, &sourceLayout, codec.context->sample_fmt,
                            codec.context->sample_rate, 0, nullptr) < 0 ||
        swr_init(resampler.context) < 0)
        return Unexpected(VideoExportError{Reason::cannotAddAudioTrack, {}});

    std::vector<float> samples;
    samples.reserve(
        size_t(std::min<qint64>(wantedFrames, qint64(SoundtrackMuxer::kSampleRate) * 600)) * 2);
    PacketHolder packet;
    FrameHolder frame;
    const auto convert = [&](const AVFrame* source) {
        const int capacity =
            swr_get_out_samples(resampler.context, source ? source->nb_samples : 0);
        if (capacity <= 0)
            return;
        const size_t at = samples.size();
        samples.resize(at + size_t(capacity) * 2);
        uint8_t* out[1] = {reinterpret_cast<uint8_t*>(samples.data() + at)};
        const int converted =
            swr_convert(resampler.context, out, capacity,
                        source ? const_cast<const uint8_t**>(source->extended_data) : nullptr,
                        source ? source->nb_samples : 0);
        samples.resize(at + size_t(std::max(converted, 0)) * 2);
    };
    const auto enough = [&] { return qint64(samples.size() / 2) >= wantedFrames; };
    while (!enough() && av_read_frame(input.context, packet.packet) >= 0) {
        if (packet.packet->stream_index == streamIndex &&
            avcodec_send_packet(codec.context, packet.packet) >= 0) {
            while (avcodec_receive_frame(codec.context, frame.frame) == 0) {
                convert(frame.frame);
                av_frame_unref(frame.frame);
            }
        }
        av_packet_unref(packet.packet);
    }
    if (!enough()) {
        avcodec_send_packet(codec.context, nullptr);
        while (avcodec_receive_frame(codec.context, frame.frame) == 0) {
            convert(frame.frame);
            av_frame_unref(frame.frame);
        }
        convert(nullptr);
    }
    if (samples.empty())
        return Unexpected(VideoExportError{Reason::cannotAddAudioTrack, {}});
    if (qint64(samples.size() / 2) > wantedFrames)
        samples.resize(size_t(wantedFrames) * 2);
    return samples;
}

VideoExportError muxFailure(int error)
{
    return VideoExportError::writer(
        tr("The soundtrack could not be added to the video (%1).").arg(ffmpegErrorText(error)));
}

} // namespace

double SoundtrackMuxer::fadeGain(double time, double audibleLength, double fadeIn, double fadeOut)
{
    if (!(audibleLength > 0))
        return 1;
    const double in = std::clamp(std::isfinite(fadeIn) ? fadeIn : 0.0, 0.0, audibleLength);
    const double out = std::clamp(std::isfinite(fadeOut) ? fadeOut : 0.0, 0.0, audibleLength);
    double gain = 1;
    if (in > 0 && time < in)
        gain *= std::clamp(time / in, 0.0, 1.0);
    const double outStart = std::max(audibleLength - out, 0.0);
    if (out > 0 && time > outStart)
        gain *= std::clamp((audibleLength - time) / out, 0.0, 1.0);
    return gain;
}

Expected<void, VideoExportError> SoundtrackMuxer::checkSoundtrack(const VideoAudioSettings& audio)
{
    if (!audio.hasPlayableFile())
        return {};
    FormatInput input;
    int streamIndex = -1;
    return openSoundtrack(trimmedWhitespaceAndNewlines(*audio.filePath), input, streamIndex);
}

Expected<void, VideoExportError> SoundtrackMuxer::muxAudio(const VideoAudioSettings& audio,
                                                           const QString& silentVideoPath,
                                                           const QString& destination,
                                                           double fallbackDuration)
{
    const QString path = trimmedWhitespaceAndNewlines(audio.filePath.value_or(QString()));
    if (path.isEmpty()) {
        if (std::rename(QFile::encodeName(silentVideoPath).constData(),
                        QFile::encodeName(destination).constData()) != 0)
            return Unexpected(VideoExportError::writer(
                tr("The video could not be saved to \u201c%1\u201d.").arg(destination)));
        return {};
    }

    FormatInput video;
    int result = avformat_open_input(&video.context, QFile::encodeName(silentVideoPath).constData(),
                                     av_find_input_format("mp4"), nullptr);
    if (result < 0 || avformat_find_stream_info(video.context, nullptr) < 0)
        return Unexpected(VideoExportError{Reason::cannotCreateAudioComposition, {}});
    const int videoIndex =
        av_find_best_stream(video.context, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (videoIndex < 0)
        return Unexpected(VideoExportError{Reason::cannotCreateAudioComposition, {}});
    AVStream* videoStream = video.context->streams[videoIndex];
    double videoDuration = videoStream->duration > 0
                               ? double(videoStream->duration) * av_q2d(videoStream->time_base)
                               : double(video.context->duration) / AV_TIME_BASE;
    if (!(videoDuration > 0) || !std::isfinite(videoDuration))
        videoDuration = fallbackDuration;
    if (!(videoDuration > 0) || !std::isfinite(videoDuration) || videoDuration > 24 * 3600)
        return Unexpected(VideoExportError{Reason::cannotCreateAudioComposition, {}});

    FormatInput soundtrack;
    int audioIndex = -1;
    if (auto opened = openSoundtrack(path, soundtrack, audioIndex); !opened)
        return opened;
    const qint64 totalFrames = qint64(std::llround(videoDuration * kSampleRate));
    auto source = decodeSoundtrack(soundtrack, audioIndex, totalFrames);
    if (!source)
        return Unexpected(source.error());
    const std::vector<float>& loop = *source;
    const qint64 loopFrames = qint64(loop.size() / 2);

    auto temporary = ExclusiveTemporaryFile::createBeside(destination, QStringLiteral(".mp4"));
    if (!temporary)
        return Unexpected(VideoExportError::writer(temporary.error()));

    FormatOutput output;
    const QByteArray outPath = QFile::encodeName(temporary->path());
    if (avformat_alloc_output_context2(&output.context, nullptr, "mp4", outPath.constData()) < 0)
        return Unexpected(VideoExportError{Reason::cannotCreateAudioExport, {}});
    AVStream* outVideo = avformat_new_stream(output.context, nullptr);
    if (!outVideo || avcodec_parameters_copy(outVideo->codecpar, videoStream->codecpar) < 0)
        return Unexpected(VideoExportError{Reason::cannotCreateAudioComposition, {}});
    outVideo->codecpar->codec_tag = 0;
    outVideo->time_base = videoStream->time_base;
    outVideo->avg_frame_rate = videoStream->avg_frame_rate;

    const AVCodec* aac = avcodec_find_encoder_by_name("aac");
    CodecContext encoder{aac ? avcodec_alloc_context3(aac) : nullptr};
    AVStream* outAudio = avformat_new_stream(output.context, nullptr);
    if (!encoder.context || !outAudio)
        return Unexpected(VideoExportError{Reason::cannotCreateAudioExport, {}});
    AVCodecContext* enc = encoder.context;
    enc->sample_rate = kSampleRate;
    enc->sample_fmt = AV_SAMPLE_FMT_FLTP;
    enc->bit_rate = 192'000;
    enc->profile = FF_PROFILE_AAC_LOW;
    enc->time_base = AVRational{1, kSampleRate};
    const AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    av_channel_layout_copy(&enc->ch_layout, &stereo);
    if (output.context->oformat->flags & AVFMT_GLOBALHEADER)
        enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(enc, aac, nullptr) < 0 ||
        avcodec_parameters_from_context(outAudio->codecpar, enc) < 0)
        return Unexpected(VideoExportError{Reason::cannotCreateAudioExport, {}});
    outAudio->time_base = enc->time_base;

    result = avio_open(&output.context->pb, outPath.constData(), AVIO_FLAG_WRITE);
    if (result < 0)
        return Unexpected(muxFailure(result));
    AVDictionary* options = nullptr;
    av_dict_set(&options, "movflags", "+faststart+write_colr", 0);
    result = avformat_write_header(output.context, &options);
    av_dict_free(&options);
    if (result < 0)
        return Unexpected(muxFailure(result));

    PacketHolder packet;      // read from the silent video
    PacketHolder audioPacket; // from the encoder, so reading and encoding never share one
    FrameHolder frame;
    const auto writeEncoded = [&]() -> int {
        for (;;) {
            const int received = avcodec_receive_packet(enc, audioPacket.packet);
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
                return 0;
            if (received < 0)
                return received;
            av_packet_rescale_ts(audioPacket.packet, enc->time_base, outAudio->time_base);
            audioPacket.packet->stream_index = outAudio->index;
            const int written = av_interleaved_write_frame(output.context, audioPacket.packet);
            if (written < 0)
                return written;
        }
    };

    // Audio frames and video packets are handed to the interleaver in time order.
    const int frameSize = enc->frame_size > 0 ? enc->frame_size : 1024;
    qint64 audioAt = 0;
    const auto encodeAudioUntil = [&](double seconds) -> int {
        const qint64 until = std::min(totalFrames, qint64(std::ceil(seconds * kSampleRate)));
        while (audioAt < until) {
            const int count = int(std::min<qint64>(frameSize, totalFrames - audioAt));
            frame.frame->nb_samples = count;
            frame.frame->format = enc->sample_fmt;
            av_channel_layout_copy(&frame.frame->ch_layout, &enc->ch_layout);
            frame.frame->sample_rate = kSampleRate;
            if (av_frame_get_buffer(frame.frame, 0) < 0)
                return AVERROR(ENOMEM);
            auto* left = reinterpret_cast<float*>(frame.frame->data[0]);
            auto* right = reinterpret_cast<float*>(frame.frame->data[1]);
            for (int i = 0; i < count; ++i) {
                const qint64 at = audioAt + i;
                const qint64 from = at % loopFrames;
                const float gain = float(fadeGain(double(at) / kSampleRate, videoDuration,
                                                  audio.fadeInDuration, audio.fadeOutDuration));
                left[i] = loop[size_t(from) * 2] * gain;
                right[i] = loop[size_t(from) * 2 + 1] * gain;
            }
            frame.frame->pts = audioAt;
            audioAt += count;
            const int sent = avcodec_send_frame(enc, frame.frame);
            av_frame_unref(frame.frame);
            if (sent < 0)
                return sent;
            if (const int written = writeEncoded(); written < 0)
                return written;
        }
        return 0;
    };

    while ((result = av_read_frame(video.context, packet.packet)) >= 0) {
        if (packet.packet->stream_index != videoIndex) {
            av_packet_unref(packet.packet);
            continue;
        }
        const double at = double(packet.packet->dts == AV_NOPTS_VALUE ? 0 : packet.packet->dts) *
                          av_q2d(videoStream->time_base);
        if (const int encoded = encodeAudioUntil(at); encoded < 0)
            return Unexpected(muxFailure(encoded));
        av_packet_rescale_ts(packet.packet, videoStream->time_base, outVideo->time_base);
        packet.packet->stream_index = outVideo->index;
        packet.packet->pos = -1;
        if (const int written = av_interleaved_write_frame(output.context, packet.packet);
            written < 0)
            return Unexpected(muxFailure(written));
    }
    if (result != AVERROR_EOF)
        return Unexpected(muxFailure(result));
    if (const int encoded = encodeAudioUntil(videoDuration + 1); encoded < 0)
        return Unexpected(muxFailure(encoded));
    avcodec_send_frame(enc, nullptr);
    if (const int written = writeEncoded(); written < 0)
        return Unexpected(muxFailure(written));
    if ((result = av_write_trailer(output.context)) < 0)
        return Unexpected(muxFailure(result));
    if ((result = avio_closep(&output.context->pb)) < 0)
        return Unexpected(muxFailure(result));

    if (auto committed = temporary->commit(destination); !committed)
        return Unexpected(VideoExportError::writer(committed.error()));
    return {};
}
