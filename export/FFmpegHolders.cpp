#include "export/FFmpegHolders.h"

#include <QByteArray>

#include <cstdarg>
#include <mutex>

#include "export/ExportLogging.h"

namespace {

// The quiet scopes open on this thread, and what they withheld. A decoder's messages come on the
// thread that calls it, so a scope quiets that decode and no other thread's.
thread_local int quietDepth = 0;
thread_local qint64 withheldMessages = 0;
thread_local QByteArray firstWithheldText;
thread_local bool firstTaken = false;

// FFmpeg hands a line over in pieces, each piece with its level; a line is logged once whole.
void logToExportCategory(void* context, int level, const char* format, va_list arguments)
{
    if (quietDepth > 0) {
        if (level > AV_LOG_WARNING)
            return;
        // Only the first is formatted: a damaged file can raise one per frame.
        ++withheldMessages;
        if (!firstTaken) {
            firstTaken = true;
            char piece[256];
            int printPrefix = 0;
            va_list copy;
            va_copy(copy, arguments);
            FFmpeg::api().av_log_format_line2(context, level, format, copy, piece, sizeof piece,
                                              &printPrefix);
            va_end(copy);
            firstWithheldText = QByteArray(piece).trimmed();
        }
        return;
    }
    const bool wanted = level <= AV_LOG_ERROR     ? lcExport().isCriticalEnabled()
                        : level <= AV_LOG_WARNING ? lcExport().isWarningEnabled()
                        : level <= AV_LOG_INFO    ? lcExport().isDebugEnabled()
                                                  : false;
    if (!wanted)
        return;
    thread_local int printPrefix = 1;
    thread_local QByteArray pending;
    char piece[1024];
    va_list copy;
    va_copy(copy, arguments);
    FFmpeg::api().av_log_format_line2(context, level, format, copy, piece, sizeof piece,
                                      &printPrefix);
    va_end(copy);
    pending += piece;
    if (!pending.endsWith('\n'))
        return;
    pending.chop(1);
    const QString line = QString::fromUtf8(pending).trimmed();
    pending.clear();
    if (line.isEmpty())
        return;
    if (level <= AV_LOG_ERROR)
        qCCritical(lcExport).noquote() << line;
    else if (level <= AV_LOG_WARNING)
        qCWarning(lcExport).noquote() << line;
    else
        qCDebug(lcExport).noquote() << line;
}

} // namespace

namespace FFmpeg {

QString errorText(int error)
{
    char buffer[AV_ERROR_MAX_STRING_SIZE] = {};
    api().av_strerror(error, buffer, sizeof buffer);
    return QString::fromUtf8(buffer);
}

DrainStatus drainEncoder(AVCodecContext* encoder, AVPacket* packet, AVFormatContext* muxer,
                         AVStream* stream)
{
    for (;;) {
        const int received = api().avcodec_receive_packet(encoder, packet);
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return {};
        if (received < 0)
            return {received, false};
        api().av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
        packet->stream_index = stream->index;
        // The muxer takes the packet's reference, also on failure.
        const int written = api().av_interleaved_write_frame(muxer, packet);
        if (written < 0)
            return {written, true};
    }
}

void routeLogToExportCategory()
{
    static std::once_flag once;
    std::call_once(once, [] { api().av_log_set_callback(logToExportCategory); });
}

QuietLog::QuietLog()
    : m_withheldBefore(withheldMessages)
{
    routeLogToExportCategory();
    if (quietDepth++ == 0) {
        firstWithheldText.clear();
        firstTaken = false;
    }
}

QuietLog::~QuietLog()
{
    --quietDepth;
}

qint64 QuietLog::withheld() const
{
    return withheldMessages - m_withheldBefore;
}

QString QuietLog::firstWithheld() const
{
    return withheld() > 0 ? QString::fromUtf8(firstWithheldText) : QString();
}

} // namespace FFmpeg
