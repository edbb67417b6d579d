#include "export/SoundtrackMuxer.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMutex>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sys/stat.h>
#include <vector>

#include "export/ExclusiveTemporaryFile.h"
#include "export/ExportLogging.h"
#include "export/ExportStaging.h"
#include "export/FFmpegHolders.h"
#include "export/Mp3Signature.h"
#include "export/SoundtrackLoop.h"
#include "model/TextUtilities.h"

namespace {

using Reason = VideoExportError::Reason;

QString tr(const char* text)
{
    return QCoreApplication::translate("SoundtrackMuxer", text);
}

VideoExportError soundtrackError(const QString& text)
{
    return {Reason::soundtrackFailed, text};
}

// What the file was when it was screened: a check is only as good as the file is unchanged.
struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    qint64 size = 0;
    qint64 modifiedSeconds = 0;
    qint64 modifiedNanoseconds = 0;
    bool operator==(const FileIdentity&) const = default;
};

// Files decoded whole without damage in this process, so an export of a soundtrack that was
// checked when it was chosen does not decode it whole again while it is unchanged.
class VerifiedFiles
{
public:
    static VerifiedFiles& shared()
    {
        static VerifiedFiles files;
        return files;
    }
    bool contains(const FileIdentity& file)
    {
        const QMutexLocker lock(&m_mutex);
        return m_files.contains(file);
    }
    void insert(const FileIdentity& file)
    {
        const QMutexLocker lock(&m_mutex);
        if (m_files.contains(file))
            return;
        if (m_files.size() >= 16)
            m_files.removeFirst();
        m_files.append(file);
    }

private:
    QMutex m_mutex;
    QList<FileIdentity> m_files;
};

// The soundtrack must be a regular local file within the size cap whose bytes are MP3: ID3v2
// tags, then MPEG audio frames one after another. Only the head of the file is read.
Expected<FileIdentity, VideoExportError> screenSoundtrack(const QString& path)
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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Unexpected(
            soundtrackError(tr("The soundtrack \u201c%1\u201d could not be read (%2).")
                                .arg(path, file.errorString())));
    const Mp3Signature::Recognition recognised = Mp3Signature::recognise(file);
    if (!recognised.isMp3 && !recognised.otherFormat.isEmpty())
        return Unexpected(soundtrackError(
            tr("The soundtrack \u201c%1\u201d holds %2 audio, not MP3. Convert it to MP3 to use "
               "it.")
                .arg(path, recognised.otherFormat)));
    if (!recognised.isMp3)
        return Unexpected(soundtrackError(
            tr("The soundtrack \u201c%1\u201d could not be read as MP3 audio.").arg(path)));
    return FileIdentity{info.st_dev, info.st_ino, qint64(info.st_size), qint64(info.st_mtim.tv_sec),
                        qint64(info.st_mtim.tv_nsec)};
}

// The screened soundtrack, opened as MP3 over the file protocol only; FFmpeg reads it from the
// path in small pieces.
Expected<void, VideoExportError> openSoundtrack(const QString& path, FFmpeg::InputFormat& input,
                                                int& streamIndex)
{
    AVDictionary* options = nullptr;
    FFmpeg::api().av_dict_set(&options, "protocol_whitelist", "file", 0);
    const AVInputFormat* mp3 = FFmpeg::api().av_find_input_format("mp3");
    const QByteArray url = "file:" + QFile::encodeName(path);
    AVFormatContext* context = nullptr;
    const int opened = FFmpeg::api().avformat_open_input(&context, url.constData(), mp3, &options);
    FFmpeg::api().av_dict_free(&options);
    input.reset(context);
    if (opened < 0)
        return Unexpected(soundtrackError(
            tr("The soundtrack \u201c%1\u201d could not be opened as MP3 audio (%2).")
                .arg(path, FFmpeg::errorText(opened))));
    if (FFmpeg::api().avformat_find_stream_info(context, nullptr) < 0)
        return Unexpected(VideoExportError{Reason::cannotAddAudioTrack, {}});
    streamIndex =
        FFmpeg::api().av_find_best_stream(context, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (streamIndex < 0)
        return Unexpected(VideoExportError{Reason::cannotAddAudioTrack, {}});
    return {};
}

// Decodes the soundtrack's frames in order, counting those the decoder refuses or marks as
// damaged. The file's bytes pass through FFmpeg's small read buffer; nothing holds it whole.
class SoundtrackDecoding
{
public:
    Expected<void, VideoExportError> open(AVFormatContext* input, int streamIndex)
    {
        m_input = input;
        m_streamIndex = streamIndex;
        AVStream* stream = input->streams[streamIndex];
        const AVCodec* decoder = FFmpeg::api().avcodec_find_decoder(stream->codecpar->codec_id);
        m_codec.reset(decoder ? FFmpeg::api().avcodec_alloc_context3(decoder) : nullptr);
        if (!m_codec ||
            FFmpeg::api().avcodec_parameters_to_context(m_codec.get(), stream->codecpar) < 0)
            return Unexpected(VideoExportError{Reason::cannotAddAudioTrack, {}});
        // With the packets' time base the decoder can account for the samples it skips.
        m_codec->pkt_timebase = stream->time_base;
        // A frame that reads past its end is an error rather than concealed noise.
        m_codec->err_recognition |= AV_EF_CRCCHECK | AV_EF_BUFFER;
        if (FFmpeg::api().avcodec_open2(m_codec.get(), decoder, nullptr) < 0)
            return Unexpected(VideoExportError{Reason::cannotAddAudioTrack, {}});
        m_packet = FFmpeg::makePacket();
        m_frame = FFmpeg::makeFrame();
        if (!m_packet || !m_frame)
            return Unexpected(VideoExportError{Reason::cannotAddAudioTrack, {}});
        return {};
    }

    // What the progress is a share of.
    void setFileSize(qint64 bytes) { m_fileSize = std::max<qint64>(bytes, 1); }
    const AVCodecContext* codec() const { return m_codec.get(); }
    qint64 frames() const { return m_frames; }
    qint64 damaged() const { return m_damaged; }

    // Hands each decoded frame to `take` until it answers false or the stream has ended, the
    // decoder flushed. `progress` sees the share of the file read so far and may stop the
    // decoding (false); run then answers false.
    bool run(const std::function<bool(const AVFrame*)>& take,
             const std::function<bool(double)>& progress = {})
    {
        bool wanted = true;
        const auto receive = [&] {
            for (;;) {
                const int received =
                    FFmpeg::api().avcodec_receive_frame(m_codec.get(), m_frame.get());
                if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
                    return;
                if (received < 0) {
                    ++m_damaged;
                    return;
                }
                ++m_frames;
                if (m_frame->decode_error_flags != 0)
                    ++m_damaged;
                if (wanted && !take(m_frame.get()))
                    wanted = false;
                FFmpeg::api().av_frame_unref(m_frame.get());
            }
        };
        qint64 packets = 0;
        while (wanted && FFmpeg::api().av_read_frame(m_input, m_packet.get()) >= 0) {
            if (m_packet->stream_index == m_streamIndex) {
                const int sent = FFmpeg::api().avcodec_send_packet(m_codec.get(), m_packet.get());
                if (sent < 0 && sent != AVERROR(EAGAIN))
                    ++m_damaged;
                receive();
            }
            const qint64 position = m_packet->pos;
            FFmpeg::api().av_packet_unref(m_packet.get());
            if (progress && ++packets % 16 == 0 && position >= 0 &&
                !progress(std::clamp(double(position) / double(m_fileSize), 0.0, 1.0)))
                return false;
        }
        if (wanted) {
            FFmpeg::api().avcodec_send_packet(m_codec.get(), nullptr);
            receive();
        }
        return true;
    }

private:
    AVFormatContext* m_input = nullptr;
    int m_streamIndex = -1;
    FFmpeg::Codec m_codec;
    FFmpeg::Packet m_packet;
    FFmpeg::Frame m_frame;
    qint64 m_frames = 0;
    qint64 m_damaged = 0;
    qint64 m_fileSize = 1;
};

// More damaged frames than a cut at either end and a glitch or two leave in a real MP3 mean the
// bytes are something else that decodes as noise.
constexpr qint64 kTolerableDamagedFrames = 4;

Expected<void, VideoExportError> judgeDecoding(const QString& path,
                                               const SoundtrackDecoding& decoding)
{
    if (decoding.frames() == 0)
        return Unexpected(soundtrackError(
            tr("The soundtrack \u201c%1\u201d could not be read as MP3 audio.").arg(path)));
    if (decoding.damaged() > kTolerableDamagedFrames)
        return Unexpected(soundtrackError(
            tr("The soundtrack \u201c%1\u201d is damaged: %2 of its %3 MP3 frames could not be "
               "decoded.")
                .arg(path)
                .arg(decoding.damaged())
                .arg(decoding.frames() + decoding.damaged())));
    return {};
}

// One line for the whole decode, however many complaints FFmpeg had.
void logDecoding(const char* what, const QString& path, const SoundtrackDecoding& decoding,
                 const FFmpeg::QuietLog& quiet, bool usable)
{
    const QString first = quiet.firstWithheld();
    const QString line =
        QStringLiteral("%1 %2: %3 frames decoded, %4 damaged, %5 decoder messages withheld%6")
            .arg(QString::fromLatin1(what), QFileInfo(path).fileName())
            .arg(decoding.frames())
            .arg(decoding.damaged())
            .arg(quiet.withheld())
            .arg(first.isEmpty() ? QString() : QStringLiteral(" (first: %1)").arg(first));
    if (usable)
        qCDebug(lcExport).noquote() << line;
    else
        qCWarning(lcExport).noquote() << line;
}

// Decodes at most the wanted number of stereo frames at 48 kHz, as interleaved floats. A mono
// soundtrack plays at its own level in both channels.
Expected<std::vector<float>, VideoExportError>
decodeSoundtrack(const QString& path, AVFormatContext* input, int streamIndex, qint64 wantedFrames,
                 const FFmpeg::QuietLog& quiet)
{
    SoundtrackDecoding decoding;
    if (auto opened = decoding.open(input, streamIndex); !opened)
        return Unexpected(opened.error());
    const AVCodecContext* codec = decoding.codec();

    SwrContext* swr = nullptr;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    AVChannelLayout sourceLayout = codec->ch_layout;
    if (sourceLayout.order == AV_CHANNEL_ORDER_UNSPEC)
        FFmpeg::api().av_channel_layout_default(&sourceLayout,
                                                std::max(sourceLayout.nb_channels, 1));
    const int allocated = FFmpeg::api().swr_alloc_set_opts2(
        &swr, &stereo, AV_SAMPLE_FMT_FLT, SoundtrackMuxer::kSampleRate, &sourceLayout,
        codec->sample_fmt, codec->sample_rate, 0, nullptr);
    const FFmpeg::Resampler resampler(swr);
    // The resampler spreads a lone channel over left and right 3 dB down each, as it would a
    // surround mix's centre; a mono soundtrack is one voice for both ears and keeps its level.
    const double monoToStereo[2] = {1.0, 1.0};
    if (allocated >= 0 && sourceLayout.nb_channels == 1 &&
        FFmpeg::api().swr_set_matrix(swr, monoToStereo, 1) < 0)
        return Unexpected(VideoExportError{Reason::cannotAddAudioTrack, {}});
    if (allocated < 0 || FFmpeg::api().swr_init(swr) < 0)
        return Unexpected(VideoExportError{Reason::cannotAddAudioTrack, {}});

    std::vector<float> samples;
    samples.reserve(
        size_t(std::min<qint64>(wantedFrames, qint64(SoundtrackMuxer::kSampleRate) * 600)) * 2);
    const auto convert = [&](const AVFrame* source) {
        const int capacity =
            FFmpeg::api().swr_get_out_samples(swr, source ? source->nb_samples : 0);
        if (capacity <= 0)
            return;
        const size_t at = samples.size();
        samples.resize(at + size_t(capacity) * 2);
        uint8_t* out[1] = {reinterpret_cast<uint8_t*>(samples.data() + at)};
        const int converted = FFmpeg::api().swr_convert(
            swr, out, capacity,
            source ? const_cast<const uint8_t**>(source->extended_data) : nullptr,
            source ? source->nb_samples : 0);
        samples.resize(at + size_t(std::max(converted, 0)) * 2);
    };
    const auto enough = [&] { return qint64(samples.size() / 2) >= wantedFrames; };
    decoding.run([&](const AVFrame* frame) {
        convert(frame);
        return !enough();
    });
    if (!enough())
        convert(nullptr);
    auto usable = judgeDecoding(path, decoding);
    logDecoding("Soundtrack for the export", path, decoding, quiet, bool(usable));
    if (!usable)
        return Unexpected(usable.error());
    if (samples.empty())
        return Unexpected(VideoExportError{Reason::cannotAddAudioTrack, {}});
    if (qint64(samples.size() / 2) > wantedFrames)
        samples.resize(size_t(wantedFrames) * 2);
    return samples;
}

VideoExportError muxFailure(int error)
{
    return VideoExportError::writer(
        tr("The soundtrack could not be added to the video (%1).").arg(FFmpeg::errorText(error)));
}

// The silent video as written by the exporter, and how long it runs.
struct SilentVideo
{
    FFmpeg::InputFormat format;
    AVStream* stream = nullptr;
    double duration = 0;
};

Expected<SilentVideo, VideoExportError> openSilentVideo(const QString& path,
                                                        double fallbackDuration)
{
    const auto broken = [] {
        return Unexpected(VideoExportError{Reason::cannotCreateAudioComposition, {}});
    };
    SilentVideo video;
    AVFormatContext* context = nullptr;
    const int opened =
        FFmpeg::api().avformat_open_input(&context, QFile::encodeName(path).constData(),
                                          FFmpeg::api().av_find_input_format("mp4"), nullptr);
    video.format.reset(context);
    if (opened < 0 || FFmpeg::api().avformat_find_stream_info(context, nullptr) < 0)
        return broken();
    const int index =
        FFmpeg::api().av_find_best_stream(context, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0)
        return broken();
    video.stream = context->streams[index];
    double duration = video.stream->duration > 0
                          ? double(video.stream->duration) * av_q2d(video.stream->time_base)
                          : double(context->duration) / AV_TIME_BASE;
    if (!(duration > 0) || !std::isfinite(duration)) {
        qCDebug(lcExport) << "The silent video names no duration; the timeline's"
                          << fallbackDuration << "s are used";
        duration = fallbackDuration;
    }
    if (!(duration > 0) || !std::isfinite(duration) || duration > 24 * 3600)
        return broken();
    video.duration = duration;
    return video;
}

// The combined movie being written: the video stream copied, the audio encoded as AAC-LC.
struct MovieOutput
{
    FFmpeg::OutputFormat format;
    FFmpeg::Codec encoder;
    AVStream* video = nullptr;
    AVStream* audio = nullptr;
};

Expected<MovieOutput, VideoExportError> openMovieOutput(const QString& path,
                                                        const AVStream* silentVideo)
{
    MovieOutput output;
    const QByteArray native = QFile::encodeName(path);
    AVFormatContext* format = nullptr;
    const int allocated =
        FFmpeg::api().avformat_alloc_output_context2(&format, nullptr, "mp4", native.constData());
    output.format.reset(format);
    if (allocated < 0 || !format)
        return Unexpected(VideoExportError{Reason::cannotCreateAudioExport, {}});
    output.video = FFmpeg::api().avformat_new_stream(format, nullptr);
    if (!output.video ||
        FFmpeg::api().avcodec_parameters_copy(output.video->codecpar, silentVideo->codecpar) < 0)
        return Unexpected(VideoExportError{Reason::cannotCreateAudioComposition, {}});
    output.video->codecpar->codec_tag = 0;
    output.video->time_base = silentVideo->time_base;
    output.video->avg_frame_rate = silentVideo->avg_frame_rate;

    const AVCodec* aac = FFmpeg::api().avcodec_find_encoder_by_name("aac");
    output.encoder.reset(aac ? FFmpeg::api().avcodec_alloc_context3(aac) : nullptr);
    output.audio = FFmpeg::api().avformat_new_stream(format, nullptr);
    if (!output.encoder || !output.audio)
        return Unexpected(VideoExportError{Reason::cannotCreateAudioExport, {}});
    AVCodecContext* enc = output.encoder.get();
    enc->sample_rate = SoundtrackMuxer::kSampleRate;
    enc->sample_fmt = AV_SAMPLE_FMT_FLTP;
    enc->bit_rate = 192'000;
    enc->profile = FF_PROFILE_AAC_LOW;
    enc->time_base = AVRational{1, SoundtrackMuxer::kSampleRate};
    const AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    FFmpeg::api().av_channel_layout_copy(&enc->ch_layout, &stereo);
    if (format->oformat->flags & AVFMT_GLOBALHEADER)
        enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (FFmpeg::api().avcodec_open2(enc, aac, nullptr) < 0 ||
        FFmpeg::api().avcodec_parameters_from_context(output.audio->codecpar, enc) < 0)
        return Unexpected(VideoExportError{Reason::cannotCreateAudioExport, {}});
    output.audio->time_base = enc->time_base;

    int result = FFmpeg::api().avio_open(&format->pb, native.constData(), AVIO_FLAG_WRITE);
    if (result < 0)
        return Unexpected(muxFailure(result));
    AVDictionary* options = nullptr;
    FFmpeg::api().av_dict_set(&options, "movflags", "+faststart+write_colr", 0);
    result = FFmpeg::api().avformat_write_header(format, &options);
    FFmpeg::api().av_dict_free(&options);
    if (result < 0)
        return Unexpected(muxFailure(result));
    return output;
}

// Hands the loop's audio frames and the video's packets to the interleaver in time order, then
// flushes the encoder and writes the index. 0 or the first FFmpeg error.
int interleave(SilentVideo& video, const SoundtrackLoop& loop, MovieOutput& output)
{
    AVCodecContext* enc = output.encoder.get();
    const FFmpeg::Packet packet = FFmpeg::makePacket();      // read from the silent video
    const FFmpeg::Packet audioPacket = FFmpeg::makePacket(); // from the encoder
    const FFmpeg::Frame frame = FFmpeg::makeFrame();
    if (!packet || !audioPacket || !frame)
        return AVERROR(ENOMEM);
    const auto writeEncoded = [&] {
        return FFmpeg::drainEncoder(enc, audioPacket.get(), output.format.get(), output.audio)
            .error;
    };

    const int frameSize = enc->frame_size > 0 ? enc->frame_size : 1024;
    qint64 audioAt = 0;
    const auto encodeAudioUntil = [&](double seconds) -> int {
        const qint64 until =
            std::min(loop.totalFrames(), qint64(std::ceil(seconds * SoundtrackMuxer::kSampleRate)));
        while (audioAt < until) {
            AVFrame* f = frame.get();
            f->nb_samples = int(std::min<qint64>(frameSize, loop.totalFrames() - audioAt));
            f->format = enc->sample_fmt;
            FFmpeg::api().av_channel_layout_copy(&f->ch_layout, &enc->ch_layout);
            f->sample_rate = SoundtrackMuxer::kSampleRate;
            if (FFmpeg::api().av_frame_get_buffer(f, 0) < 0)
                return AVERROR(ENOMEM);
            const int count =
                loop.read(audioAt, f->nb_samples, reinterpret_cast<float*>(f->data[0]),
                          reinterpret_cast<float*>(f->data[1]));
            f->pts = audioAt;
            audioAt += count;
            const int sent = FFmpeg::api().avcodec_send_frame(enc, f);
            FFmpeg::api().av_frame_unref(f);
            if (sent < 0)
                return sent;
            if (const int written = writeEncoded(); written < 0)
                return written;
        }
        return 0;
    };

    int result = 0;
    while ((result = FFmpeg::api().av_read_frame(video.format.get(), packet.get())) >= 0) {
        if (packet->stream_index != video.stream->index) {
            FFmpeg::api().av_packet_unref(packet.get());
            continue;
        }
        const double at = double(packet->dts == AV_NOPTS_VALUE ? 0 : packet->dts) *
                          av_q2d(video.stream->time_base);
        if (const int encoded = encodeAudioUntil(at); encoded < 0)
            return encoded;
        FFmpeg::api().av_packet_rescale_ts(packet.get(), video.stream->time_base,
                                           output.video->time_base);
        packet->stream_index = output.video->index;
        packet->pos = -1;
        if (const int written =
                FFmpeg::api().av_interleaved_write_frame(output.format.get(), packet.get());
            written < 0)
            return written;
    }
    if (result != AVERROR_EOF)
        return result;
    if (const int encoded = encodeAudioUntil(video.duration + 1); encoded < 0)
        return encoded;
    // The flush can fail too; the last audio would then be missing from a file called complete.
    if (const int flushed = FFmpeg::api().avcodec_send_frame(enc, nullptr);
        flushed < 0 && flushed != AVERROR_EOF)
        return flushed;
    if (const int written = writeEncoded(); written < 0)
        return written;
    if ((result = FFmpeg::api().av_write_trailer(output.format.get())) < 0)
        return result;
    return FFmpeg::api().avio_closep(&output.format->pb);
}

} // namespace

Expected<void, VideoExportError>
SoundtrackMuxer::checkSoundtrack(const VideoAudioSettings& audio,
                                 const SoundtrackCheckProgress& progress)
{
    if (!audio.hasPlayableFile())
        return {};
    return checkSoundtrackFile(trimmedWhitespaceAndNewlines(*audio.filePath), progress);
}

Expected<void, VideoExportError>
SoundtrackMuxer::checkSoundtrackFile(const QString& path, const SoundtrackCheckProgress& progress)
{
    if (!FFmpeg::load())
        return Unexpected(VideoExportError::writer(FFmpeg::loadError()));
    auto identity = screenSoundtrack(path);
    if (!identity) {
        qCWarning(lcExport).noquote() << "Soundtrack check of" << QFileInfo(path).fileName()
                                      << "refused before decoding:" << identity.error().detail;
        return Unexpected(identity.error());
    }
    if (VerifiedFiles::shared().contains(*identity))
        return {};

    const FFmpeg::QuietLog quiet;
    FFmpeg::InputFormat input;
    int streamIndex = -1;
    if (auto opened = openSoundtrack(path, input, streamIndex); !opened) {
        if (opened.error().reason == Reason::soundtrackFailed)
            return opened;
        return Unexpected(soundtrackError(
            tr("The soundtrack \u201c%1\u201d could not be read as MP3 audio.").arg(path)));
    }
    SoundtrackDecoding decoding;
    if (!decoding.open(input.get(), streamIndex))
        return Unexpected(soundtrackError(
            tr("The soundtrack \u201c%1\u201d could not be read as MP3 audio.").arg(path)));
    decoding.setFileSize(identity->size);
    // Every frame is decoded: damage anywhere in the file would be heard in some export.
    if (!decoding.run([](const AVFrame*) { return true; }, progress))
        return Unexpected(VideoExportError{Reason::cancelled, {}});
    auto usable = judgeDecoding(path, decoding);
    logDecoding("Soundtrack check of", path, decoding, quiet, bool(usable));
    if (usable)
        VerifiedFiles::shared().insert(*identity);
    return usable;
}

Expected<void, VideoExportError>
SoundtrackMuxer::muxAudio(const VideoAudioSettings& audio, const QString& silentVideoPath,
                          const QString& destination, double fallbackDuration, std::stop_token stop)
{
    const auto stopped = [&stop] { return stop.stop_requested(); };
    const QString path = trimmedWhitespaceAndNewlines(audio.filePath.value_or(QString()));
    if (path.isEmpty()) {
        if (stopped())
            return Unexpected(VideoExportError{Reason::cancelled, {}});
        if (ExportStaging::replaceDurably(-1, silentVideoPath, destination) != 0)
            return Unexpected(VideoExportError::writer(
                tr("The video could not be saved to \u201c%1\u201d.").arg(destination)));
        return {};
    }
    if (!FFmpeg::load())
        return Unexpected(VideoExportError::writer(FFmpeg::loadError()));
    FFmpeg::routeLogToExportCategory();

    auto video = openSilentVideo(silentVideoPath, fallbackDuration);
    if (!video)
        return Unexpected(video.error());
    if (auto screened = screenSoundtrack(path); !screened)
        return Unexpected(screened.error());
    const FFmpeg::QuietLog quiet;
    FFmpeg::InputFormat soundtrack;
    int audioIndex = -1;
    if (auto opened = openSoundtrack(path, soundtrack, audioIndex); !opened)
        return opened;
    const qint64 totalFrames = qint64(std::llround(video->duration * kSampleRate));
    auto source = decodeSoundtrack(path, soundtrack.get(), audioIndex, totalFrames, quiet);
    if (!source)
        return Unexpected(source.error());
    if (qint64(source->size() / 2) < totalFrames)
        qCDebug(lcExport) << "The soundtrack is shorter than the video and restarts after"
                          << double(source->size() / 2) / kSampleRate << "s";
    const SoundtrackLoop loop(std::move(*source), totalFrames, kSampleRate, audio.fadeInDuration,
                              audio.fadeOutDuration);

    auto temporary = ExclusiveTemporaryFile::createBeside(destination, QStringLiteral(".mp4"));
    if (!temporary)
        return Unexpected(VideoExportError::writer(temporary.error()));
    auto output = openMovieOutput(temporary->path(), video->stream);
    if (!output)
        return Unexpected(output.error());
    if (const int result = interleave(*video, loop, *output); result < 0)
        return Unexpected(muxFailure(result));
    if (stopped())
        return Unexpected(VideoExportError{Reason::cancelled, {}});
    if (auto committed = temporary->commit(); !committed)
        return Unexpected(VideoExportError::writer(committed.error()));
    return {};
}
