#pragma once

// The reference the rendering benchmarks measure against: libx264 through libavcodec at the
// export settings, encoding a moving 1080x1920 sequence, and the photo-like frames it encodes.

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace X264Reference {

inline constexpr int kWidth = 1080;
inline constexpr int kHeight = 1920;
inline constexpr int kFramesPerSecond = 30;

// A photo-like frame: gradients, shapes and sensor-like noise, shifted by `offset` pixels.
inline QImage frame(int offset = 0)
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, kWidth, kHeight);
    gradient.setColorAt(0, QColor(230, 170, 120));
    gradient.setColorAt(0.5, QColor(60, 110, 160));
    gradient.setColorAt(1, QColor(20, 30, 40));
    painter.fillRect(image.rect(), gradient);
    for (int i = 0; i < 60; ++i)
        painter.fillRect((i * 137 + offset * 3) % (kWidth - 100),
                         (i * 211 + offset) % (kHeight - 80), 120, 90,
                         QColor::fromHsv(i * 23 % 360, 160, 90 + i % 150));
    painter.end();
    std::mt19937 random(unsigned(offset) + 1);
    for (int y = 0; y < kHeight; ++y) {
        auto* words = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            const int n = int(random() % 9) - 4;
            const auto jitter = [n](int c) { return quint32(std::clamp(c + n, 0, 255)); };
            const quint32 w = words[x];
            words[x] = 0xff000000u | (jitter(int((w >> 16) & 0xff)) << 16) |
                       (jitter(int((w >> 8) & 0xff)) << 8) | jitter(int(w & 0xff));
        }
    }
    return image;
}

// libx264 at the export settings: preset medium, automatic threads, profile high, yuv420p,
// BT.709 with limited range, one key frame a second, average bit rate.
class X264Encoder
{
public:
    X264Encoder()
    {
        const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
        if (codec == nullptr)
            throw std::runtime_error("libx264 is not available");
        m_context = avcodec_alloc_context3(codec);
        m_context->width = kWidth;
        m_context->height = kHeight;
        m_context->time_base = AVRational{1, kFramesPerSecond};
        m_context->framerate = AVRational{kFramesPerSecond, 1};
        m_context->pix_fmt = AV_PIX_FMT_YUV420P;
        m_context->gop_size = kFramesPerSecond;
        m_context->bit_rate = 12'000'000;
        m_context->thread_count = 0;
        m_context->color_primaries = AVCOL_PRI_BT709;
        m_context->color_trc = AVCOL_TRC_BT709;
        m_context->colorspace = AVCOL_SPC_BT709;
        m_context->color_range = AVCOL_RANGE_MPEG;
        // A refused option would measure another encoder setting than the export's.
        if (av_opt_set(m_context->priv_data, "preset", "medium", 0) < 0 ||
            av_opt_set(m_context->priv_data, "profile", "high", 0) < 0)
            throw std::runtime_error("libx264 refused its preset or profile");
        if (avcodec_open2(m_context, codec, nullptr) < 0)
            throw std::runtime_error("libx264 could not be opened");
        m_packet = av_packet_alloc();
    }

    ~X264Encoder()
    {
        avcodec_send_frame(m_context, nullptr);
        drain();
        av_packet_free(&m_packet);
        avcodec_free_context(&m_context);
    }

    X264Encoder(const X264Encoder&) = delete;
    X264Encoder& operator=(const X264Encoder&) = delete;

    void encode(AVFrame* frame)
    {
        frame->pts = m_pts++;
        avcodec_send_frame(m_context, frame);
        drain();
    }

    qint64 bytesWritten() const { return m_bytes; }

private:
    void drain()
    {
        while (avcodec_receive_packet(m_context, m_packet) == 0) {
            m_bytes += m_packet->size;
            av_packet_unref(m_packet);
        }
    }

    AVCodecContext* m_context = nullptr;
    AVPacket* m_packet = nullptr;
    qint64 m_pts = 0;
    qint64 m_bytes = 0;
};

// A moving sequence, converted to yuv420p once with the BT.709 coefficients. The caller frees
// the frames with av_frame_free.
inline std::vector<AVFrame*> movingSequence(int count)
{
    SwsContext* scaler = sws_getContext(kWidth, kHeight, AV_PIX_FMT_BGRA, kWidth, kHeight,
                                        AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr);
    const int* coefficients = sws_getCoefficients(SWS_CS_ITU709);
    sws_setColorspaceDetails(scaler, coefficients, 1, coefficients, 0, 0, 1 << 16, 1 << 16);
    std::vector<AVFrame*> frames;
    for (int i = 0; i < count; ++i) {
        const QImage image = frame(i * 4);
        AVFrame* yuv = av_frame_alloc();
        yuv->format = AV_PIX_FMT_YUV420P;
        yuv->width = kWidth;
        yuv->height = kHeight;
        av_frame_get_buffer(yuv, 0);
        const uint8_t* source[1] = {image.constBits()};
        const int stride[1] = {int(image.bytesPerLine())};
        sws_scale(scaler, source, stride, 0, kHeight, yuv->data, yuv->linesize);
        frames.push_back(yuv);
    }
    sws_freeContext(scaler);
    return frames;
}

// The encoder's steady state: the mean cost of one frame is the benchmark's time per iteration.
inline void measureEncodeFrame(auto& state)
{
    std::vector<AVFrame*> frames = movingSequence(30);
    X264Encoder encoder;
    // Fill the look-ahead and the frame threads before measuring.
    for (int i = 0; i < 60; ++i)
        encoder.encode(frames[size_t(i) % frames.size()]);
    size_t next = 0;
    for (auto _ : state)
        encoder.encode(frames[next++ % frames.size()]);
    state.counters["bytes"] = double(encoder.bytesWritten());
    for (AVFrame*& f : frames)
        av_frame_free(&f);
}

} // namespace X264Reference
