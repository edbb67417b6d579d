/*
 * Encodes a run of pictures with libx264 and muxes the packets into an MP4 file through FFmpeg.
 * create sets up the muxer, the encoder and the output file in the order FFmpeg needs, and gives
 * out a writer only once the file header is written. An appended image is scaled over black if its
 * size differs, converted to YUV 4:2:0 and passed on to the other append, which sends the planes
 * to the encoder and drains it. finish must follow the last frame: it flushes the encoder, writes
 * the trailer and closes the file. The methods share one State and take no lock.
 */
#include "export/Mp4VideoWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QPainter>

#include <cstdint>

#include "export/ExportLogging.h"
#include "export/FFmpegHolders.h"

extern "C" {
#include <libavutil/buffer.h>
#include <libavutil/opt.h>
}

namespace {

// These helpers are free functions, so the class's translation context has to be named here.
QString tr(const char* text)
{
    return QCoreApplication::translate("Mp4VideoWriter", text);
}

// `text` names the failure with a place for FFmpeg's reason.
VideoExportError failure(const QString& text, int error)
{
    return VideoExportError::writer(text.arg(FFmpeg::errorText(error)));
}

// A refused option would leave the encoder at its default without a word.
Expected<void, VideoExportError> checkedOption(const char* name, int result)
{
    if (result >= 0)
        return {};
    return Unexpected(
        VideoExportError::writer(tr("The H.264 encoder refused its option \u201c%1\u201d (%2).")
                                     .arg(QString::fromUtf8(name), FFmpeg::errorText(result))));
}

// `options` is the encoder's private data. The values have to be in place before avcodec_open2,
// which is when libx264 reads them.
Expected<void, VideoExportError> setEncoderOptions(void* options,
                                                   const VideoOutputSettings& settings)
{
    if (auto set =
            checkedOption("preset", FFmpeg::api().av_opt_set(options, "preset", "medium", 0));
        !set)
        return set;
    const QByteArray profile = settings.profile.toUtf8();
    if (auto set = checkedOption(
            "profile", FFmpeg::api().av_opt_set(options, "profile", profile.constData(), 0));
        !set)
        return set;
    // Zero or less leaves the lookahead to the preset.
    if (settings.lookaheadFrames > 0)
        return checkedOption(
            "rc-lookahead",
            FFmpeg::api().av_opt_set_int(options, "rc-lookahead", settings.lookaheadFrames, 0));
    return {};
}

} // namespace

struct Mp4VideoWriter::State
{
    // Declared before the codec: the muxer's context is freed last.
    FFmpeg::OutputFormat format;
    FFmpeg::Codec codec;
    AVStream* stream = nullptr;                // owned by the format
    FFmpeg::Frame frame = FFmpeg::makeFrame(); // refers to the frame being sent, then to none
    FFmpeg::Packet packet = FFmpeg::makePacket();
    // A frame of another size, scaled over black at the frame size, and its conversion.
    QImage source;
    // Filled anew by each appended image; frames converted by the caller do not pass through it.
    Yuv420Frame converted;
    bool limitedRange = true;
    // The size asked for, before padding: 101 stays 101 here while the codec's width is 102.
    qint64 width = 0; // the frames' size
    qint64 height = 0;
    // Both the timestamp of the next frame and the number of frames the encoder has accepted.
    qint64 frameIndex = 0;
    bool finished = false;

    // Passes the packets the encoder has ready to the muxer, and tells a failed write from a
    // failed encode so the message names the right one.
    Expected<void, VideoExportError> drain()
    {
        const FFmpeg::DrainStatus status =
            FFmpeg::drainEncoder(codec.get(), packet.get(), format.get(), stream);
        if (status.error == 0)
            return {};
        return Unexpected(status.whileWriting
                              ? failure(tr("The MP4 file could not be written (%1)"), status.error)
                              : failure(tr("The H.264 encoder failed (%1)"), status.error));
    }
};

Mp4VideoWriter::Mp4VideoWriter(std::unique_ptr<State> state)
    : m_state(std::move(state))
{}

Mp4VideoWriter::~Mp4VideoWriter() = default;

// Every early return lets `state` go, and with it whatever was allocated up to that point.
Expected<std::unique_ptr<Mp4VideoWriter>, VideoExportError>
Mp4VideoWriter::create(const QString& path, const VideoOutputSettings& settings)
{
    using Reason = VideoExportError::Reason;
    // The upper limit is even, so padding cannot push a size past it. The frame rate has to be at
    // least 1 because it becomes the denominator of the time base.
    if (settings.width < 1 || settings.height < 1 || settings.width > 16384 ||
        settings.height > 16384 || settings.expectedSourceFrameRate < 1)
        return Unexpected(VideoExportError{Reason::cannotAddWriterInput, {}});
    if (!FFmpeg::load())
        return Unexpected(VideoExportError::writer(FFmpeg::loadError()));
    FFmpeg::routeLogToExportCategory();

    auto state = std::make_unique<State>();
    state->width = settings.width;
    state->height = settings.height;
    const QByteArray nativePath = QFile::encodeName(path);
    AVFormatContext* format = nullptr;
    int result = FFmpeg::api().avformat_alloc_output_context2(&format, nullptr, "mp4",
                                                              nativePath.constData());
    // The holder owns the context from here on; `format` stays as a plain pointer to it.
    state->format.reset(format);
    if (result < 0 || !format)
        return Unexpected(VideoExportError{Reason::cannotCreateWriter, {}});

    const AVCodec* encoder = FFmpeg::api().avcodec_find_encoder_by_name("libx264");
    if (!encoder)
        return Unexpected(
            VideoExportError::writer(tr("The H.264 encoder (libx264) is not available.")));
    state->codec.reset(FFmpeg::api().avcodec_alloc_context3(encoder));
    state->stream = FFmpeg::api().avformat_new_stream(format, nullptr);
    if (!state->codec || !state->stream || !state->frame || !state->packet)
        return Unexpected(VideoExportError{Reason::cannotCreateWriter, {}});

    const int fps = int(settings.expectedSourceFrameRate);
    AVCodecContext* codec = state->codec.get();
    // Chroma is halved both ways in 4:2:0, so an odd size goes up by one: 101 x 50 is encoded as
    // 102 x 50.
    codec->width = int(settings.width + settings.width % 2);
    codec->height = int(settings.height + settings.height % 2);
    // One tick is one frame, so frame 60 at 30 frames per second is shown at 2 seconds.
    codec->time_base = AVRational{1, fps};
    codec->framerate = AVRational{fps, 1};
    codec->pix_fmt = AV_PIX_FMT_YUV420P;
    codec->bit_rate = settings.averageBitRate;
    codec->gop_size = int(settings.maxKeyFrameInterval);
    // Zero lets FFmpeg choose the number of threads, and a negative setting becomes zero.
    codec->thread_count = std::max(settings.encoderThreads, 0);
    codec->color_primaries = AVCOL_PRI_BT709;
    codec->color_trc = AVCOL_TRC_BT709;
    codec->colorspace = AVCOL_SPC_BT709;
    codec->color_range = settings.limitedRange ? AVCOL_RANGE_MPEG : AVCOL_RANGE_JPEG;
    // MP4 keeps the H.264 parameter sets in its header instead of in the stream. The encoder has
    // to know this before it is opened.
    if (format->oformat->flags & AVFMT_GLOBALHEADER)
        codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (auto set = setEncoderOptions(codec->priv_data, settings); !set)
        return Unexpected(set.error());
    qCDebug(lcExport) << "H.264 encoder:" << codec->width << "x" << codec->height << "at"
                      << codec->bit_rate << "bit/s," << codec->thread_count << "frame threads,"
                      << settings.lookaheadFrames << "frames of lookahead";

    result = FFmpeg::api().avcodec_open2(codec, encoder, nullptr);
    if (result < 0)
        return Unexpected(VideoExportError{Reason::cannotAddWriterInput, {}});
    // Only the opened encoder has the parameter sets, so its parameters are copied to the stream
    // after avcodec_open2 and before the header is written.
    result = FFmpeg::api().avcodec_parameters_from_context(state->stream->codecpar, codec);
    if (result < 0)
        return Unexpected(VideoExportError{Reason::cannotAddWriterInput, {}});
    state->stream->time_base = codec->time_base;
    state->stream->avg_frame_rate = codec->framerate;

    result = FFmpeg::api().avio_open(&format->pb, nativePath.constData(), AVIO_FLAG_WRITE);
    if (result < 0)
        return Unexpected(failure(tr("The MP4 file could not be opened (%1)"), result));
    // faststart moves the index to the front of the file when the trailer is written; write_colr
    // stores the colour tags in the container too.
    AVDictionary* options = nullptr;
    FFmpeg::api().av_dict_set(&options, "movflags", "+faststart+write_colr", 0);
    result = FFmpeg::api().avformat_write_header(format, &options);
    // avformat_write_header leaves the options it did not use in the dictionary, so it is freed
    // whether or not the call succeeded.
    FFmpeg::api().av_dict_free(&options);
    if (result < 0)
        return Unexpected(failure(tr("The MP4 writer could not start (%1)"), result));

    state->limitedRange = settings.limitedRange;
    return std::unique_ptr<Mp4VideoWriter>(new Mp4VideoWriter(std::move(state)));
}

// Stretches the image to the whole frame without keeping its aspect ratio. Transparent parts come
// out black.
bool Mp4VideoWriter::composeOverBlack(const QImage& image)
{
    State& s = *m_state;
    // Allocated for the first image that needs it and reused until finish.
    if (s.source.isNull())
        s.source = QImage(int(s.width), int(s.height), QImage::Format_ARGB32_Premultiplied);
    QImage& source = s.source;
    if (source.isNull())
        return false;
    source.fill(Qt::black);
    QPainter painter(&source);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(source.rect(), image);
    return true;
}

Expected<void, VideoExportError> Mp4VideoWriter::append(const QImage& image)
{
    State& s = *m_state;
    if (s.finished)
        return Unexpected(VideoExportError{VideoExportError::Reason::renderFailed, {}});
    // With a 101 x 51 frame, images of 101 x 51 and 102 x 52 are converted directly.
    const QSize padded(s.codec->width, s.codec->height);
    // A frame at the frame size or the padded size converts as it is (the conversion pads);
    // any other size is scaled over black first.
    const bool direct =
        image.size() == QSize(int(s.width), int(s.height)) || image.size() == padded;
    if (!direct && !composeOverBlack(image))
        return Unexpected(VideoExportError{VideoExportError::Reason::cannotCreatePixelBuffer, {}});
    if (!s.converted.assign(direct ? image : s.source, s.limitedRange))
        return Unexpected(VideoExportError{VideoExportError::Reason::cannotCreatePixelBuffer, {}});
    return append(s.converted);
}

// The size must match the padded one exactly, as nothing is scaled here. Images arrive here too,
// once converted.
Expected<void, VideoExportError> Mp4VideoWriter::append(const Yuv420Frame& picture)
{
    State& s = *m_state;
    if (s.finished)
        return Unexpected(VideoExportError{VideoExportError::Reason::renderFailed, {}});
    if (picture.isNull() || picture.width() != s.codec->width ||
        picture.height() != s.codec->height)
        return Unexpected(VideoExportError{VideoExportError::Reason::cannotCreatePixelBuffer, {}});
    // The encoder takes a reference to the planes instead of a copy: a copy of the frame keeps
    // them, and letting go of it hands them back to the composer that may draw into them again.
    auto* kept = new Yuv420Frame(picture);
    // One buffer spans all three planes, starting at the first. FFmpeg runs the callback when the
    // last reference goes, which deletes the kept frame. Read-only makes FFmpeg copy the data
    // before it changes any, since others may share these planes.
    AVBufferRef* buffer = FFmpeg::api().av_buffer_create(
        const_cast<std::uint8_t*>(picture.plane(0)), size_t(picture.byteCount()),
        [](void* opaque, std::uint8_t*) { delete static_cast<Yuv420Frame*>(opaque); }, kept,
        AV_BUFFER_FLAG_READONLY);
    if (!buffer) {
        // Without a buffer the callback never runs, so the copy is deleted here.
        delete kept;
        return Unexpected(VideoExportError{VideoExportError::Reason::cannotCreatePixelBuffer, {}});
    }
    AVFrame* frame = s.frame.get();
    FFmpeg::api().av_frame_unref(frame);
    frame->buf[0] = buffer;
    frame->format = s.codec->pix_fmt;
    frame->width = s.codec->width;
    frame->height = s.codec->height;
    frame->color_primaries = s.codec->color_primaries;
    frame->color_trc = s.codec->color_trc;
    frame->colorspace = s.codec->colorspace;
    frame->color_range = s.codec->color_range;
    for (int i = 0; i < 3; ++i) {
        frame->data[i] = const_cast<std::uint8_t*>(picture.plane(i));
        frame->linesize[i] = picture.stride(i);
    }
    // Counted in the codec's time base, one tick per frame.
    frame->pts = s.frameIndex;
    const int result = FFmpeg::api().avcodec_send_frame(s.codec.get(), frame);
    // Drops only this frame's reference, on failure as well. The encoder holds its own for as long
    // as it needs the planes.
    FFmpeg::api().av_frame_unref(frame);
    if (result < 0)
        return Unexpected(failure(tr("The H.264 encoder refused a frame (%1)"), result));
    // A refused frame does not use up a timestamp.
    ++s.frameIndex;
    // Drained after every frame, because avcodec_send_frame takes no more input while its output
    // is full.
    return s.drain();
}

Expected<void, VideoExportError> Mp4VideoWriter::finish()
{
    State& s = *m_state;
    if (s.finished)
        return {};
    // A null frame tells the encoder that no more will come, and the drain below then gets the
    // frames it held back. AVERROR_EOF means it was told before, as when an earlier finish failed
    // while draining.
    const int result = FFmpeg::api().avcodec_send_frame(s.codec.get(), nullptr);
    if (result < 0 && result != AVERROR_EOF)
        return Unexpected(failure(tr("The H.264 encoder failed (%1)"), result));
    if (auto drained = s.drain(); !drained)
        return drained;
    // An encoder that has been flushed takes no more frames, so append refuses them from here on.
    s.finished = true;
    s.source = QImage();
    s.converted = Yuv420Frame();
    const int trailer = FFmpeg::api().av_write_trailer(s.format.get());
    if (trailer < 0)
        return Unexpected(failure(tr("The MP4 file could not be finished (%1)"), trailer));
    // Closing flushes what is still buffered, so a write error may first show here. The pointer is
    // cleared as well, which prevents a second close.
    const int closed = FFmpeg::api().avio_closep(&s.format->pb);
    if (closed < 0)
        return Unexpected(failure(tr("The MP4 file could not be finished (%1)"), closed));
    return {};
}

// Frames accepted by the encoder; until finish, some of them may not be in the file yet.
qint64 Mp4VideoWriter::framesWritten() const
{
    return m_state->frameIndex;
}

// The padded width, which a frame converted beforehand must have.
qint64 Mp4VideoWriter::encodedWidth() const
{
    return m_state->codec->width;
}

qint64 Mp4VideoWriter::encodedHeight() const
{
    return m_state->codec->height;
}
