#include "export/Mp4VideoWriter.h"

#include <QFile>
#include <QPainter>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cstring>

namespace {

QString ffmpegErrorText(int error)
{
    char buffer[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, buffer, sizeof buffer);
    return QString::fromUtf8(buffer);
}

VideoExportError failure(const char* what, int error)
{
    return VideoExportError::writer(
        QStringLiteral("%1 (%2)").arg(QString::fromUtf8(what), ffmpegErrorText(error)));
}

} // namespace

struct Mp4VideoWriter::State
{
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    qint64 width = 0; // the frames' size
    qint64 height = 0;
    qint64 frameIndex = 0;
    bool finished = false;

    ~State()
    {
        if (format && format->pb)
            avio_closep(&format->pb);
        avformat_free_context(format);
        avcodec_free_context(&codec);
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
    }

    Expected<void, VideoExportError> drain()
    {
        for (;;) {
            const int received = avcodec_receive_packet(codec, packet);
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
                return {};
            if (received < 0)
                return Unexpected(failure("The H.264 encoder failed", received));
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            const int written = av_interleaved_write_frame(format, packet);
            av_packet_unref(packet);
            if (written < 0)
                return Unexpected(failure("The MP4 file could not be written", written));
        }
    }
};

Mp4VideoWriter::Mp4VideoWriter(std::unique_ptr<State> state)
    : m_state(std::move(state))
{}

Mp4VideoWriter::~Mp4VideoWriter() = default;

Expected<std::unique_ptr<Mp4VideoWriter>, VideoExportError>
Mp4VideoWriter::create(const QString& path, const VideoOutputSettings& settings)
{
    using Reason = VideoExportError::Reason;
    if (settings.width < 1 || settings.height < 1 || settings.width > 16384 ||
        settings.height > 16384 || settings.expectedSourceFrameRate < 1)
        return Unexpected(VideoExportError{Reason::cannotAddWriterInput, {}});

    auto state = std::make_unique<State>();
    state->width = settings.width;
    state->height = settings.height;
    const QByteArray nativePath = QFile::encodeName(path);
    int result =
        avformat_alloc_output_context2(&state->format, nullptr, "mp4", nativePath.constData());
    if (result < 0 || !state->format)
        return Unexpected(VideoExportError{Reason::cannotCreateWriter, {}});

    const AVCodec* encoder = avcodec_find_encoder_by_name("libx264");
    if (!encoder)
        return Unexpected(VideoExportError::writer(
            QStringLiteral("The H.264 encoder (libx264) is not available.")));
    state->codec = avcodec_alloc_context3(encoder);
    state->stream = avformat_new_stream(state->format, nullptr);
    state->frame = av_frame_alloc();
    state->packet = av_packet_alloc();
    if (!state->codec || !state->stream || !state->frame || !state->packet)
        return Unexpected(VideoExportError{Reason::cannotCreateWriter, {}});

    const int fps = int(settings.expectedSourceFrameRate);
    AVCodecContext* codec = state->codec;
    codec->width = int(settings.width + settings.width % 2);
    codec->height = int(settings.height + settings.height % 2);
    codec->time_base = AVRational{1, fps};
    codec->framerate = AVRational{fps, 1};
    codec->pix_fmt = AV_PIX_FMT_YUV420P;
    codec->bit_rate = settings.averageBitRate;
    codec->gop_size = int(settings.maxKeyFrameInterval);
    codec->thread_count = 0;
    codec->color_primaries = AVCOL_PRI_BT709;
    codec->color_trc = AVCOL_TRC_BT709;
    codec->colorspace = AVCOL_SPC_BT709;
    codec->color_range = settings.limitedRange ? AVCOL_RANGE_MPEG : AVCOL_RANGE_JPEG;
    if (state->format->oformat->flags & AVFMT_GLOBALHEADER)
        codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(codec->priv_data, "preset", "medium", 0);
    av_opt_set(codec->priv_data, "profile", settings.profile.toUtf8().constData(), 0);

    result = avcodec_open2(codec, encoder, nullptr);
    if (result < 0)
        return Unexpected(VideoExportError{Reason::cannotAddWriterInput, {}});
    result = avcodec_parameters_from_context(state->stream->codecpar, codec);
    if (result < 0)
        return Unexpected(VideoExportError{Reason::cannotAddWriterInput, {}});
    state->stream->time_base = codec->time_base;
    state->stream->avg_frame_rate = codec->framerate;

    result = avio_open(&state->format->pb, nativePath.constData(), AVIO_FLAG_WRITE);
    if (result < 0)
        return Unexpected(failure("The MP4 file could not be opened", result));
    AVDictionary* options = nullptr;
    av_dict_set(&options, "movflags", "+faststart+write_colr", 0);
    result = avformat_write_header(state->format, &options);
    av_dict_free(&options);
    if (result < 0)
        return Unexpected(failure("The MP4 writer could not start", result));

    state->frame->format = codec->pix_fmt;
    state->frame->width = codec->width;
    state->frame->height = codec->height;
    state->frame->color_primaries = codec->color_primaries;
    state->frame->color_trc = codec->color_trc;
    state->frame->colorspace = codec->colorspace;
    state->frame->color_range = codec->color_range;
    if (av_frame_get_buffer(state->frame, 0) < 0)
        return Unexpected(VideoExportError{Reason::cannotCreatePixelBuffer, {}});

    state->scaler =
        sws_getContext(codec->width, codec->height, AV_PIX_FMT_BGRA, codec->width, codec->height,
                       AV_PIX_FMT_YUV420P, SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT,
                       nullptr, nullptr, nullptr);
    if (!state->scaler)
        return Unexpected(VideoExportError{Reason::cannotCreatePixelBuffer, {}});
    // Full-range RGB in, BT.709 limited-range YCbCr out, matching the tags.
    const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
    sws_setColorspaceDetails(state->scaler, bt709, 1, bt709, settings.limitedRange ? 0 : 1, 0,
                             1 << 16, 1 << 16);
    return std::unique_ptr<Mp4VideoWriter>(new Mp4VideoWriter(std::move(state)));
}

Expected<void, VideoExportError> Mp4VideoWriter::append(const QImage& image)
{
    State& s = *m_state;
    if (s.finished)
        return Unexpected(VideoExportError{VideoExportError::Reason::renderFailed, {}});
    const int width = s.codec->width;
    const int height = s.codec->height;
    // Opaque BGRA at the padded size: frames are composed over black.
    QImage source(width, height, QImage::Format_ARGB32_Premultiplied);
    if (source.isNull())
        return Unexpected(VideoExportError{VideoExportError::Reason::cannotCreatePixelBuffer, {}});
    source.fill(Qt::black);
    {
        QPainter painter(&source);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        const QRect target(0, 0, int(s.width), int(s.height));
        if (image.size() == target.size())
            painter.drawImage(0, 0, image);
        else
            painter.drawImage(target, image);
    }
    // Repeat the last column and row into the padding.
    if (width != s.width) {
        for (int y = 0; y < int(s.height); ++y) {
            auto* line = reinterpret_cast<QRgb*>(source.scanLine(y));
            line[width - 1] = line[width - 2];
        }
    }
    if (height != s.height)
        std::memcpy(source.scanLine(height - 1), source.constScanLine(height - 2),
                    size_t(source.bytesPerLine()));

    int result = av_frame_make_writable(s.frame);
    if (result < 0)
        return Unexpected(VideoExportError{VideoExportError::Reason::cannotCreatePixelBuffer, {}});
    const uint8_t* planes[1] = {source.constBits()};
    const int strides[1] = {int(source.bytesPerLine())};
    sws_scale(s.scaler, planes, strides, 0, height, s.frame->data, s.frame->linesize);
    s.frame->pts = s.frameIndex;
    result = avcodec_send_frame(s.codec, s.frame);
    if (result < 0)
        return Unexpected(failure("The H.264 encoder refused a frame", result));
    ++s.frameIndex;
    return s.drain();
}

Expected<void, VideoExportError> Mp4VideoWriter::finish()
{
    State& s = *m_state;
    if (s.finished)
        return {};
    const int result = avcodec_send_frame(s.codec, nullptr);
    if (result < 0 && result != AVERROR_EOF)
        return Unexpected(failure("The H.264 encoder failed", result));
    if (auto drained = s.drain(); !drained)
        return drained;
    s.finished = true;
    const int trailer = av_write_trailer(s.format);
    if (trailer < 0)
        return Unexpected(failure("The MP4 file could not be finished", trailer));
    const int closed = avio_closep(&s.format->pb);
    if (closed < 0)
        return Unexpected(failure("The MP4 file could not be finished", closed));
    return {};
}

qint64 Mp4VideoWriter::framesWritten() const
{
    return m_state->frameIndex;
}

qint64 Mp4VideoWriter::encodedWidth() const
{
    return m_state->codec->width;
}

qint64 Mp4VideoWriter::encodedHeight() const
{
    return m_state->codec->height;
}
