// One drawing thread making the MP4 export's frames of a moving still, of a dissolve between two,
// of a push and of a wipe from one to the other, at 1080 x 1350: resampled, mixed, clipped and
// seen through a mask's coverage from the stills' converted pictures, as the export makes them,
// beside the reference of drawing them with the raster engine and converting the drawn frame.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>
#include <cmath>

#include "export/TransitionMasks.h"
#include "export/Yuv420Frame.h"
#include "tools/bench/BenchmarkSupport.h"

namespace {

const QSize kSize(1080, 1350);

// Smooth colour with fine grain, as a photograph's panel.
QImage panel(int seed)
{
    QImage image(kSize, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < kSize.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kSize.width(); ++x) {
            const int grain = (x * 7 + y * 13 + seed) % 17;
            line[x] =
                qRgb((x / 5 + grain + seed * 40) % 256, (y / 6 + grain) % 256, (x + y) / 10 % 256);
        }
    }
    return image;
}

// A push-in at the frame's progress, as the Ken Burns motion places the panel.
QRectF target(qint64 frame)
{
    const double zoom = 1.02 + 0.002 * double(frame % 40);
    const double w = zoom * kSize.width(), h = zoom * kSize.height();
    return QRectF(-0.3 * (w - kSize.width()), -0.6 * (h - kSize.height()), w, h);
}

void drawScaled(QImage& into, const QImage& picture, const QRectF& where)
{
    into.fill(Qt::black);
    QPainter painter(&into);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setClipRect(QRectF(QPointF(0, 0), QSizeF(kSize)));
    painter.drawImage(where, picture);
}

void BM_MovingStillDrawnThenConverted(benchmark::State& state)
{
    const QImage picture = panel(1);
    QImage canvas(kSize, QImage::Format_ARGB32_Premultiplied);
    Yuv420Frame frame;
    qint64 index = 0;
    for (auto _ : state) {
        drawScaled(canvas, picture, target(index++));
        frame.assign(canvas, true);
        benchmark::DoNotOptimize(frame.plane(0));
    }
}

void BM_MovingStillResampled(benchmark::State& state)
{
    const Yuv420Frame source = Yuv420Frame::fromImage(panel(1), true);
    Yuv420Frame frame;
    qint64 index = 0;
    for (auto _ : state) {
        frame.assignScaled(source, target(index++), kSize);
        benchmark::DoNotOptimize(frame.plane(0));
    }
}

// A transition frame as the raster engine draws it: both stills drawn where the Ken Burns motion
// puts them, then composed over black, then converted.
template <typename Compose> void measureDrawnTransition(benchmark::State& state, Compose compose)
{
    const QImage current = panel(1), next = panel(2);
    QImage outgoing(kSize, QImage::Format_ARGB32_Premultiplied);
    QImage incoming(kSize, QImage::Format_ARGB32_Premultiplied);
    QImage canvas(kSize, QImage::Format_ARGB32_Premultiplied);
    Yuv420Frame frame;
    qint64 index = 0;
    for (auto _ : state) {
        drawScaled(outgoing, current, target(index));
        drawScaled(incoming, next, target(index + 7));
        canvas.fill(Qt::black);
        QPainter painter(&canvas);
        compose(painter, outgoing, incoming, index);
        painter.end();
        frame.assign(canvas, true);
        benchmark::DoNotOptimize(frame.plane(0));
        ++index;
    }
}

// The same frame as the export composes it, from the stills' converted pictures.
template <typename Compose> void measureComposedTransition(benchmark::State& state, Compose compose)
{
    const Yuv420Frame current = Yuv420Frame::fromImage(panel(1), true);
    const Yuv420Frame next = Yuv420Frame::fromImage(panel(2), true);
    Yuv420Frame frame;
    qint64 index = 0;
    for (auto _ : state) {
        compose(frame, current, next, index);
        benchmark::DoNotOptimize(frame.plane(0));
        ++index;
    }
}

double dissolved(qint64 frame)
{
    return double(frame % 12) / 12;
}

// How far the push has gone at the frame, in whole pixels.
int pushed(qint64 frame)
{
    return int(kSize.width() * double(frame % 12 + 1) / 13);
}

// The wipe's masks at the frame's progress.
TransitionMasks::MaskedImages wiped(qint64 frame)
{
    return TransitionMasks::wipeMasks(QRectF(QPointF(0, 0), QSizeF(kSize)),
                                      double(frame % 12 + 1) / 13, TransitionDirection::left);
}

void BM_DissolveDrawnThenConverted(benchmark::State& state)
{
    measureDrawnTransition(
        state, [](QPainter& painter, const QImage& outgoing, const QImage& incoming, qint64 index) {
            painter.drawImage(QPointF(0, 0), outgoing);
            painter.setOpacity(dissolved(index));
            painter.drawImage(QPointF(0, 0), incoming);
        });
}

void BM_DissolveMixed(benchmark::State& state)
{
    measureComposedTransition(state, [](Yuv420Frame& frame, const Yuv420Frame& current,
                                        const Yuv420Frame& next, qint64 index) {
        frame.assignScaled(current, target(index), kSize);
        frame.mixScaled(next, target(index + 7), dissolved(index));
    });
}

void BM_PushDrawnThenConverted(benchmark::State& state)
{
    measureDrawnTransition(
        state, [](QPainter& painter, const QImage& outgoing, const QImage& incoming, qint64 index) {
            const int shift = pushed(index);
            painter.drawImage(QPointF(-shift, 0), outgoing);
            painter.drawImage(QPointF(kSize.width() - shift, 0), incoming);
        });
}

void BM_PushPlaced(benchmark::State& state)
{
    measureComposedTransition(state, [](Yuv420Frame& frame, const Yuv420Frame& current,
                                        const Yuv420Frame& next, qint64 index) {
        const int shift = pushed(index);
        frame.assignSolid(Qt::black, true, kSize);
        frame.drawScaled(current, target(index).translated(-shift, 0),
                         QRect(0, 0, kSize.width() - shift, kSize.height()));
        frame.drawScaled(next, target(index + 7).translated(kSize.width() - shift, 0),
                         QRect(kSize.width() - shift, 0, shift, kSize.height()));
    });
}

void BM_WipeDrawnThenConverted(benchmark::State& state)
{
    measureDrawnTransition(
        state, [](QPainter& painter, const QImage& outgoing, const QImage& incoming, qint64 index) {
            UpFramePainter up(painter, QRectF(QPointF(0, 0), QSizeF(kSize)));
            TransitionMasks::drawMaskedImages(up, outgoing, incoming, wiped(index));
        });
}

void BM_WipeThroughCoverage(benchmark::State& state)
{
    measureComposedTransition(state, [](Yuv420Frame& frame, const Yuv420Frame& current,
                                        const Yuv420Frame& next, qint64 index) {
        frame.assignScaled(current, target(index), kSize);
        const auto coverage =
            UpFramePainter::coverage(QRectF(QPointF(0, 0), QSizeF(kSize)), wiped(index).masks);
        if (coverage)
            frame.drawScaledThrough(next, target(index + 7), coverage->alpha, coverage->at);
    });
}

} // namespace

BENCHMARK(BM_MovingStillDrawnThenConverted)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MovingStillResampled)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DissolveDrawnThenConverted)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DissolveMixed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PushDrawnThenConverted)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PushPlaced)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WipeDrawnThenConverted)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WipeThroughCoverage)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    return BenchmarkSupport::run<QGuiApplication>(argc, argv);
}
