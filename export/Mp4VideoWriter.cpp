#include "export/Mp4VideoWriter.h"

#include <QFile>
#include <QPainter>

#include <cstring>

#include "export/ExportLogging.h"
#include "export/FFmpegHolders.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
}

namespace {

VideoExportError failure(const char* what, int error)
{
    return VideoExportError::writer(
        QStringLiteral("%1 (%2)").arg(QString::fromUtf8(what), FFmpeg::errorText(error)));
}

} // namespace

struct Mp4VideoWriter::State
{
    // Declared before the codec: the muxer's context is freed last.
    FFmpeg::OutputFormat format;
    FFmpeg::Codec codec;
    AVStream* stream = nullptr; // owned by the format
    FFmpeg::Scaler scaler;
    FFmpeg::Frame frame = FFmpeg::makeFrame();
    FFmpeg::Packet packet = FFmpeg::makePacket();
    // The opaque BGRA frame at the padded size, drawn again for every frame.
    QImage source;
    qint64 width = 0; // the frames' size
    qint64 height = 0;
    qint64 frameIndex = 0;
    bool finished = false;

    Expected<void, VideoExportError> drain()
    {
        const FFmpeg::DrainStatus status =
            FFmpeg::drainEncoder(codec.get(), packet.get(), format.get(), stream);
        if (status.error == 0)
            return {};
        return Unexpected(status.whileWriting
                              ? failure("The MP4 file could not be written", status.error)
                              : failure("The H.264 encoder failed", status.error));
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
    FFmpeg::routeLogToExportCategory();

    auto state = std::make_unique<State>();
    state->width = settings.width;
    state->height = settings.height;
    const QByteArray nativePath = QFile::encodeName(path);
    AVFormatContext* format = nullptr;
    int result = avformat_alloc_output_context2(&format, nullptr, "mp4", nativePath.constData());
    state->format.reset(format);
    if (result < 0 || !format)
        return Unexpected(VideoExportError{Reason::cannotCreateWriter, {}});

    const AVCodec* encoder = avcodec_find_encoder_by_name("libx264");
    if (!encoder)
        return Unexpected(VideoExportError::writer(
            QStringLiteral("The H.264 encoder (libx264) is not available.")));
    state->codec.reset(avcodec_alloc_context3(encoder));
    state->stream = avformat_new_stream(format, nullptr);
    if (!state->codec || !state->stream || !state->frame || !state->packet)
        return Unexpected(VideoExportError{Reason::cannotCreateWriter, {}});

    const int fps = int(settings.expectedSourceFrameRate);
    AVCodecContext* codec = state->codec.get();
    codec->width = int(settings.width + settings.width % 2);
    codec->height = int(settings.height + settings.height % 2);
    codec->time_base = AVRational{1, fps};
    codec->framerate = AVRational{fps, 1};
    codec->pix_fmt = AV_PIX_FMT_YUV420P;
    codec->bit_rate = settings.averageBitRate;
    codec->gop_size = int(settings.maxKeyFrameInterval);
    codec->thread_count = std::max(settings.encoderThreads, 0);
    codec->color_primaries = AVCOL_PRI_BT709;
    codec->color_trc = AVCOL_TRC_BT709;
    codec->colorspace = AVCOL_SPC_BT709;
    codec->color_range = settings.limitedRange ? AVCOL_RANGE_MPEG : AVCOL_RANGE_JPEG;
    if (format->oformat->flags & AVFMT_GLOBALHEADER)
        codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(codec->priv_data, "preset", "medium", 0);
    av_opt_set(codec->priv_data, "profile", settings.profile.toUtf8().constData(), 0);
    if (settings.lookaheadFrames > 0)
        av_opt_set_int(codec->priv_data, "rc-lookahead", settings.lookaheadFrames, 0);
    qCDebug(lcExport) << "H.264 encoder:" << codec->width << "x" << codec->height << "at"
                      << codec->bit_rate << "bit/s," << codec->thread_count << "frame threads,"
                      << settings.lookaheadFrames << "frames of lookahead";

    result = avcodec_open2(codec, encoder, nullptr);
    if (result < 0)
        return Unexpected(VideoExportError{Reason::cannotAddWriterInput, {}});
    result = avcodec_parameters_from_context(state->stream->codecpar, codec);
    if (result < 0)
        return Unexpected(VideoExportError{Reason::cannotAddWriterInput, {}});
    state->stream->time_base = codec->time_base;
    state->stream->avg_frame_rate = codec->framerate;

    result = avio_open(&format->pb, nativePath.constData(), AVIO_FLAG_WRITE);
    if (result < 0)
        return Unexpected(failure("The MP4 file could not be opened", result));
    AVDictionary* options = nullptr;
    av_dict_set(&options, "movflags", "+faststart+write_colr", 0);
    result = avformat_write_header(format, &options);
    av_dict_free(&options);
    if (result < 0)
        return Unexpected(failure("The MP4 writer could not start", result));

    AVFrame* frame = state->frame.get();
    frame->format = codec->pix_fmt;
    frame->width = codec->width;
    frame->height = codec->height;
    frame->color_primaries = codec->color_primaries;
    frame->color_trc = codec->color_trc;
    frame->colorspace = codec->colorspace;
    frame->color_range = codec->color_range;
    if (av_frame_get_buffer(frame, 0) < 0)
        return Unexpected(VideoExportError{Reason::cannotCreatePixelBuffer, {}});

    state->scaler.reset(sws_getContext(codec->width, codec->height, AV_PIX_FMT_BGRA, codec->width,
                                       codec->height, AV_PIX_FMT_YUV420P,
                                       SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr,
                                       nullptr, nullptr));
    if (!state->scaler)
        return Unexpected(VideoExportError{Reason::cannotCreatePixelBuffer, {}});
    // Full-range RGB in, BT.709 limited-range YCbCr out, matching the tags.
    const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
    sws_setColorspaceDetails(state->scaler.get(), bt709, 1, bt709, settings.limitedRange ? 0 : 1, 0,
                             1 << 16, 1 << 16);
    return std::unique_ptr<Mp4VideoWriter>(new Mp4VideoWriter(std::move(state)));
}

bool Mp4VideoWriter::composeOverBlack(const QImage& image)
{
    State& s = *m_state;
    const int width = s.codec->width;
    const int height = s.codec->height;
    // Opaque BGRA at the padded size.
    if (s.source.isNull())
        s.source = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    QImage& source = s.source;
    if (source.isNull())
        return false;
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
    return true;
}

Expected<void, VideoExportError> Mp4VideoWriter::append(const QImage& image)
{
    State& s = *m_state;
    if (s.finished)
        return Unexpected(VideoExportError{VideoExportError::Reason::renderFailed, {}});
    const int width = s.codec->width;
    const int height = s.codec->height;
    // Over black a premultiplied pixel keeps its colour bytes, and the conversion reads no
    // alpha: such a frame at the padded size is converted as it is.
    const bool direct = image.size() == QSize(width, height) &&
                        (image.format() == QImage::Format_ARGB32_Premultiplied ||
                         image.format() == QImage::Format_RGB32);
    if (!direct && !composeOverBlack(image))
        return Unexpected(VideoExportError{VideoExportError::Reason::cannotCreatePixelBuffer, {}});
    const QImage& source = direct ? image : s.source;

    AVFrame* frame = s.frame.get();
    int result = av_frame_make_writable(frame);
    if (result < 0)
        return Unexpected(VideoExportError{VideoExportError::Reason::cannotCreatePixelBuffer, {}});
    const uint8_t* planes[1] = {source.constBits()};
    const int strides[1] = {int(source.bytesPerLine())};
    sws_scale(s.scaler.get(), planes, strides, 0, height, frame->data, frame->linesize);
    frame->pts = s.frameIndex;
    result = avcodec_send_frame(s.codec.get(), frame);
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
    const int result = avcodec_send_frame(s.codec.get(), nullptr);
    if (result < 0 && result != AVERROR_EOF)
        return Unexpected(failure("The H.264 encoder failed", result));
    if (auto drained = s.drain(); !drained)
        return drained;
    s.finished = true;
    s.source = QImage();
    const int trailer = av_write_trailer(s.format.get());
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
