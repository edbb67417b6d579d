#pragma once

// The export layer's own view of FFmpeg: owners for its objects, its error text and the
// encoder drain. Included by the export sources only; no header of the layer exposes FFmpeg.

#include <QString>

#include <memory>

#include "export/FFmpegLibrary.h"

namespace FFmpeg {

struct InputFormatDeleter
{
    void operator()(AVFormatContext* context) const { api().avformat_close_input(&context); }
};
// An output context closes its file, if open, before it is freed.
struct OutputFormatDeleter
{
    void operator()(AVFormatContext* context) const
    {
        if (context->pb)
            api().avio_closep(&context->pb);
        api().avformat_free_context(context);
    }
};
struct CodecDeleter
{
    void operator()(AVCodecContext* context) const { api().avcodec_free_context(&context); }
};
struct ResamplerDeleter
{
    void operator()(SwrContext* context) const { api().swr_free(&context); }
};
struct FrameDeleter
{
    void operator()(AVFrame* frame) const { api().av_frame_free(&frame); }
};
struct PacketDeleter
{
    void operator()(AVPacket* packet) const { api().av_packet_free(&packet); }
};

using InputFormat = std::unique_ptr<AVFormatContext, InputFormatDeleter>;
using OutputFormat = std::unique_ptr<AVFormatContext, OutputFormatDeleter>;
using Codec = std::unique_ptr<AVCodecContext, CodecDeleter>;
using Resampler = std::unique_ptr<SwrContext, ResamplerDeleter>;
using Frame = std::unique_ptr<AVFrame, FrameDeleter>;
using Packet = std::unique_ptr<AVPacket, PacketDeleter>;

inline Frame makeFrame()
{
    return Frame(api().av_frame_alloc());
}
inline Packet makePacket()
{
    return Packet(api().av_packet_alloc());
}

// FFmpeg's text for an error code.
QString errorText(int error);

// How a drain ended: error 0 when the encoder wants more input or has ended, else the first
// error, of the encoder or (whileWriting) of the muxer.
struct DrainStatus
{
    int error = 0;
    bool whileWriting = false;
};

// Moves every packet the encoder has ready into the stream of the muxer, in the stream's time
// base.
DrainStatus drainEncoder(AVCodecContext* encoder, AVPacket* packet, AVFormatContext* muxer,
                         AVStream* stream);

// Routes FFmpeg's log into the export category (warnings and errors; its informational lines,
// such as the encoder's statistics, at debug level). Idempotent.
void routeLogToExportCategory();

// While it lives, FFmpeg's warnings and errors raised on this thread are counted instead of
// logged, so that a damaged file's per-frame complaints can become one line of the caller's.
// Other threads log as before.
class QuietLog
{
public:
    QuietLog();
    ~QuietLog();
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

    qint64 withheld() const;
    // The first message withheld on this thread since the outermost scope opened.
    QString firstWithheld() const;

private:
    qint64 m_withheldBefore = 0;
};

} // namespace FFmpeg
