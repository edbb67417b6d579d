// Image looks, film grain and wide Gaussian blurs on a 1080x1920 frame, beside the reference:
// libx264 through libavcodec at the export settings, encoding a moving 1080x1920 sequence.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>
#include <random>
#include <stdexcept>
#include <sys/resource.h>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "rendering/AnalogFilmGrain.h"
#include "rendering/Filters.h"
#include "rendering/ImageLookRenderer.h"

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr int kFramesPerSecond = 30;

// A photo-like frame: gradients, shapes and sensor-like noise, shifted by `offset` pixels.
QImage frame(int offset = 0)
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

// CPU seconds of the whole process (all threads) so far.
double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Reports the CPU milliseconds of all threads per iteration, which a busy machine distorts
// less than the wall time.
class CpuPerIteration
{
public:
    explicit CpuPerIteration(benchmark::State& state)
        : m_state(state)
        , m_start(processCpuSeconds())
    {}
    ~CpuPerIteration()
    {
        m_state.counters["cpu_ms_all_threads"] =
            benchmark::Counter((processCpuSeconds() - m_start) * 1000 /
                               double(std::max<int64_t>(m_state.iterations(), 1)));
    }

private:
    benchmark::State& m_state;
    double m_start;
};

const QImage& stillFrame()
{
    static const QImage image = frame();
    return image;
}

ImageLook fullLook()
{
    ImageLook look = ImageLook::make(QStringLiteral("amaro"), 100, 12, 1.1, 1.05, 20, 10, 30, 35,
                                     10, 50, 4, std::nullopt);
    return look;
}

void BM_LookColourStages(benchmark::State& state)
{
    stillFrame();
    ImageLook look = fullLook();
    look.grainAmount = 0;
    look.blurRadius = 0;
    static int serial = 0; // never repeats, also across repetitions
    const CpuPerIteration cpu(state);
    for (auto _ : state) {
        // A new seed key each time: a new cache key, so the look is computed every time.
        const QImage result = ImageLookRenderer::imageApplyingLook(
            look, stillFrame(), QString::number(++serial), false);
        benchmark::DoNotOptimize(result.constBits());
    }
}

// The colour stages and the grain of a collage cell's look; range(0) is the blur radius.
void BM_LookUncached(benchmark::State& state)
{
    stillFrame();
    ImageLook look = fullLook();
    look.blurRadius = double(state.range(0));
    static int serial = 0; // never repeats, also across repetitions
    const CpuPerIteration cpu(state);
    for (auto _ : state) {
        const QImage result = ImageLookRenderer::imageApplyingLook(look, stillFrame(),
                                                                   QString::number(++serial), true);
        benchmark::DoNotOptimize(result.constBits());
    }
}

void BM_FilmGrain(benchmark::State& state)
{
    stillFrame();
    const CpuPerIteration cpu(state);
    for (auto _ : state) {
        const QImage result = AnalogFilmGrain::imageByApplyingAnalogFilmGrain(
            50, 10, 35, stillFrame(), QStringLiteral("slide-panel-0-of-1"),
            AnalogGrainStyle::classic);
        benchmark::DoNotOptimize(result.constBits());
    }
}

void BM_GaussianBlur(benchmark::State& state)
{
    FilterImage pixels = FilterImage::fromImage(stillFrame());
    const auto radius = double(state.range(0));
    const CpuPerIteration cpu(state);
    for (auto _ : state) {
        Filters::gaussianBlur(pixels, radius);
        benchmark::DoNotOptimize(pixels.rowData(0));
    }
}

void BM_GaussianBlurFromAndToImage(benchmark::State& state)
{
    const auto radius = double(state.range(0));
    const CpuPerIteration cpu(state);
    for (auto _ : state) {
        FilterImage pixels = FilterImage::fromImage(stillFrame());
        Filters::gaussianBlur(pixels, radius);
        const QImage result = pixels.toImage();
        benchmark::DoNotOptimize(result.constBits());
    }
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
        av_opt_set(m_context->priv_data, "preset", "medium", 0);
        av_opt_set(m_context->priv_data, "profile", "high", 0);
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

// A moving sequence, converted to yuv420p once with the BT.709 coefficients.
std::vector<AVFrame*> movingSequence(int count)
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

void BM_X264EncodeFrame(benchmark::State& state)
{
    std::vector<AVFrame*> frames = movingSequence(30);
    X264Encoder encoder;
    // Fill the look-ahead and the frame threads before measuring the steady state.
    for (int i = 0; i < 60; ++i)
        encoder.encode(frames[size_t(i) % frames.size()]);
    size_t next = 0;
    const CpuPerIteration cpu(state);
    for (auto _ : state)
        encoder.encode(frames[next++ % frames.size()]);
    state.counters["bytes"] = double(encoder.bytesWritten());
    for (AVFrame*& f : frames)
        av_frame_free(&f);
}

} // namespace

BENCHMARK(BM_LookColourStages)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LookUncached)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FilmGrain)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GaussianBlur)->Arg(60)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GaussianBlurFromAndToImage)
    ->Arg(60)
    ->Arg(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_X264EncodeFrame)->Iterations(240)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
