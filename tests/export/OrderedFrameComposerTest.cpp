#include "export/OrderedFrameComposer.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <thread>

#include "export/FrameScratch.h"

namespace {

using Reason = VideoExportError::Reason;

QRgb colourOf(int index)
{
    return qRgb(index % 256, (index * 7) % 256, 255);
}

// Luma of pixel (3, 3) and the chroma of its two by two block.
std::array<int, 3> sample(const Yuv420Frame& frame)
{
    return {frame.plane(0)[3 * frame.stride(0) + 3], frame.plane(1)[frame.stride(1) + 1],
            frame.plane(2)[frame.stride(2) + 1]};
}

std::array<int, 3> expected(int index)
{
    QImage solid(2, 2, QImage::Format_RGB32);
    solid.fill(colourOf(index));
    const Yuv420Frame frame = Yuv420Frame::fromImage(solid, true);
    return {frame.plane(0)[0], frame.plane(1)[0], frame.plane(2)[0]};
}

OrderedFrameComposer::Mix moving(const QImage& picture, const QRectF& target)
{
    OrderedFrameComposer::Mix mix;
    mix.top = {picture, target};
    return mix;
}

} // namespace

TEST(OrderedFrameComposer, HandsFramesOnInTheOrderAppended)
{
    // Slow and quick drawings mixed with frames passed as they are: the receiver sees the order
    // of appending, and a buffer it still holds is never painted over.
    const QSize size(16, 8);
    QList<std::array<int, 3>> seen;
    std::deque<Yuv420Frame> held;
    OrderedFrameComposer composer(size, 3, 2,
                                  [&](Yuv420Frame frame) -> Expected<void, VideoExportError> {
                                      seen.append(sample(frame));
                                      held.push_back(frame);
                                      if (held.size() > 2)
                                          held.pop_front();
                                      return {};
                                  });
    QImage plain(size, QImage::Format_ARGB32_Premultiplied);
    for (int i = 0; i < 40; ++i) {
        if (i % 5 == 4) {
            plain.fill(colourOf(i));
            ASSERT_TRUE(composer.append(plain.copy()).hasValue());
            continue;
        }
        ASSERT_TRUE(composer
                        .appendDrawn([i](QPainter& painter) {
                            std::this_thread::sleep_for(std::chrono::milliseconds((i * 7) % 4));
                            painter.fillRect(QRect(2, 2, 4, 4), QColor(colourOf(i)));
                        })
                        .hasValue());
    }
    ASSERT_TRUE(composer.flush().hasValue());
    ASSERT_EQ(seen.size(), 40);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(seen[i], expected(i)) << i;
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(sample(held[0]), expected(38));
    EXPECT_EQ(sample(held[1]), expected(39));
}

TEST(OrderedFrameComposer, AStillRepeatedIsConvertedOnceAndNeverWrittenWhileHeld)
{
    // The frames of one still share one conversion; the next drawing must not reuse its planes
    // while the receiver still holds them.
    const QSize size(8, 8);
    QList<Yuv420Frame> received;
    OrderedFrameComposer composer(size, 2, 0,
                                  [&](Yuv420Frame frame) -> Expected<void, VideoExportError> {
                                      received.append(frame);
                                      return {};
                                  });
    QImage still(size, QImage::Format_RGB32);
    still.fill(colourOf(5));
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(composer.append(still).hasValue());
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(composer
                        .appendDrawn([](QPainter& painter) {
                            painter.fillRect(QRect(0, 0, 8, 8), QColor(colourOf(9)));
                        })
                        .hasValue());
    QImage other = still.copy();
    other.fill(colourOf(7));
    ASSERT_TRUE(composer.append(other).hasValue());
    ASSERT_TRUE(composer.flush().hasValue());
    ASSERT_EQ(received.size(), 11);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(received[i].plane(0), received[0].plane(0)) << i;
        EXPECT_EQ(sample(received[i]), expected(5)) << i;
    }
    for (int i = 6; i < 10; ++i)
        EXPECT_EQ(sample(received[i]), expected(9)) << i;
    EXPECT_EQ(sample(received[10]), expected(7));
}

TEST(OrderedFrameComposer, TheFirstFailureStopsTheFramesAfterIt)
{
    int delivered = 0;
    OrderedFrameComposer composer(
        QSize(4, 4), 2, 0, [&](Yuv420Frame) -> Expected<void, VideoExportError> {
            if (++delivered == 3)
                return Unexpected(VideoExportError{Reason::cancelled, {}});
            return {};
        });
    Expected<void, VideoExportError> result;
    for (int i = 0; i < 20 && result.hasValue(); ++i)
        result = composer.appendDrawn([](QPainter&) {});
    if (result.hasValue())
        result = composer.flush();
    ASSERT_FALSE(result.hasValue());
    EXPECT_EQ(result.error().reason, Reason::cancelled);
    EXPECT_EQ(delivered, 3);
    EXPECT_FALSE(composer.append(QImage(4, 4, QImage::Format_RGB32)).hasValue());
    EXPECT_EQ(delivered, 3);
}

TEST(OrderedFrameComposer, AThreadKeepsItsScratchOnlyWhileItsFramesUseIt)
{
    // The side of a transition is kept from one transition frame to the next, and goes after the
    // first frame, drawn or passed as it is, that does not ask for it.
    using Slot = FrameScratch::Slot;
    const QSize size(8, 8);
    OrderedFrameComposer composer(
        size, 1, 0, [](Yuv420Frame) -> Expected<void, VideoExportError> { return {}; });
    const auto takeSide = [](QPainter&) {
        QImage& side = FrameScratch::image(Slot::outgoingSide);
        if (side.isNull())
            side = QImage(8, 8, QImage::Format_ARGB32_Premultiplied);
    };
    qint64 first = 0;
    std::optional<bool> keptWhileUsed, heldAfterADrawnFrame, heldAfterAStill;
    ASSERT_TRUE(composer
                    .appendDrawn([&](QPainter& painter) {
                        takeSide(painter);
                        first = FrameScratch::image(Slot::outgoingSide).cacheKey();
                    })
                    .hasValue());
    ASSERT_TRUE(composer
                    .appendDrawn([&](QPainter&) {
                        keptWhileUsed = FrameScratch::image(Slot::outgoingSide).cacheKey() == first;
                    })
                    .hasValue());
    ASSERT_TRUE(composer.appendDrawn([](QPainter&) {}).hasValue());
    ASSERT_TRUE(composer
                    .appendDrawn([&](QPainter& painter) {
                        heldAfterADrawnFrame = !FrameScratch::image(Slot::outgoingSide).isNull();
                        takeSide(painter);
                    })
                    .hasValue());
    QImage still(size, QImage::Format_RGB32);
    still.fill(Qt::white);
    ASSERT_TRUE(composer.append(still).hasValue());
    ASSERT_TRUE(composer
                    .appendDrawn([&](QPainter&) {
                        heldAfterAStill = !FrameScratch::image(Slot::outgoingSide).isNull();
                    })
                    .hasValue());
    ASSERT_TRUE(composer.flush().hasValue());
    EXPECT_EQ(keptWhileUsed, true);
    EXPECT_EQ(heldAfterADrawnFrame, false);
    EXPECT_EQ(heldAfterAStill, false);
}

TEST(OrderedFrameComposer, AScaledPictureIsResampledAndAnUncoveredTargetIsDrawn)
{
    // Frames that move one picture over the frame come from its converted planes; a target that
    // leaves the frame's left half uncovered is drawn, over black.
    const QSize size(16, 8);
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            picture.setPixel(x, y, qRgb(16 * x, 30 * y, 200));
    QList<Yuv420Frame> received;
    OrderedFrameComposer composer(size, 2, 0,
                                  [&](Yuv420Frame frame) -> Expected<void, VideoExportError> {
                                      received.append(frame);
                                      return {};
                                  });
    const QRectF targets[] = {QRectF(-0.8, -0.4, 17.6, 8.8), QRectF(-1.2, -0.3, 17.6, 8.8),
                              QRectF(-1.6, -0.2, 17.6, 8.8)};
    for (const QRectF& target : targets)
        ASSERT_TRUE(composer.appendScaled(moving(picture, target)).hasValue());
    ASSERT_TRUE(composer.appendScaled(moving(picture, QRectF(8, 0, 8, 8))).hasValue());
    ASSERT_TRUE(composer.flush().hasValue());
    ASSERT_EQ(received.size(), 4);
    const Yuv420Frame source = Yuv420Frame::fromImage(picture, true);
    for (int i = 0; i < 3; ++i) {
        Yuv420Frame expected;
        ASSERT_TRUE(expected.assignScaled(source, targets[i], size));
        EXPECT_TRUE(std::equal(received[i].plane(0), received[i].plane(0) + 16 * 8 * 3 / 2,
                               expected.plane(0)))
            << i;
    }
    EXPECT_EQ(received[3].plane(0)[4 * 16 + 3], 16); // black where nothing was drawn
    EXPECT_GT(received[3].plane(0)[4 * 16 + 12], 16);
}

TEST(OrderedFrameComposer, AMixOfScaledPicturesMatchesItsDrawing)
{
    // Pictures over one another and over a colour, at opacities, moved partly off the frame and
    // squeezed into part of it, against the raster engine drawing the same and converting it. A
    // clip edge on an odd column gives its two by two's colour to one side, so there only the
    // luma is compared. A target holding its clip's pixel centres is resampled, its edge pixels
    // repeated as the raster engine samples them; one short of them is drawn by the raster engine.
    // A picture seen through a coverage mixes in by it, and only within its clip.
    const QSize size(16, 8);
    QImage first(size, QImage::Format_ARGB32_Premultiplied);
    QImage second(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            first.setPixel(x, y, qRgb(16 * x, 30 * y, 200));
            second.setPixel(x, y, qRgb(250 - 10 * y, 12 * x, 40));
        }
    using Mix = OrderedFrameComposer::Mix;
    using Picture = OrderedFrameComposer::ScaledPicture;
    const QRectF all(0, 0, 16, 8);
    const QRectF zoom(-0.8, -0.4, 17.6, 8.8);
    // A soft edge running across the frame, placed partly off it.
    QImage alpha(12, 7, QImage::Format_Alpha8);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 12; ++x)
            alpha.scanLine(y)[x] = uchar(std::clamp(40 * x - 60 + 10 * y, 0, 255));
    const auto covered = [alpha] {
        return std::optional<UpFramePainter::Coverage>({alpha, QPoint(5, 2)});
    };
    const struct
    {
        const char* name;
        Mix mix;
        bool oddEdge = false;
    } cases[] = {
        {"dissolve", {{second, zoom, {}, 0.3}, Picture{first, all}}},
        {"over white", {{first, zoom, {}, 0.55}, std::nullopt, Qt::white}},
        {"faded out", {{first, zoom, {}, 0}, std::nullopt, Qt::black}},
        {"push",
         {{second, zoom.translated(10, 0), QRect(10, 0, 6, 8)},
          Picture{first, all.translated(-6, 0), QRect(0, 0, 10, 8)}}},
        {"push, odd edge",
         {{second, zoom.translated(9, 0), QRect(9, 0, 7, 8)},
          Picture{first, all.translated(-7, 0), QRect(0, 0, 9, 8)}},
         true},
        {"cover from below",
         {{second, all.translated(0, 4), QRect(0, 4, 16, 4)}, Picture{first, zoom}}},
        {"zoom", {{second, QRectF(-1.5, -0.75, 19, 9.5), {}, 0.4}, Picture{first, all, {}, 0.8}}},
        {"squeeze", {{first, QRectF(4, 0, 8, 8), QRect(4, 0, 8, 8)}, Picture{second, zoom}}},
        {"squeezed within half a pixel of its clip",
         {{first, QRectF(4.3, 0, 7.4, 8), QRect(4, 0, 8, 8)}, Picture{second, zoom}}},
        {"short of its clip", {{second, QRectF(2, 0, 14, 8), QRect(0, 0, 16, 8)}}},
        {"through a coverage", {{second, zoom, {}, 1, covered}, Picture{first, zoom}}},
        {"short of its frame through a coverage",
         {{second, QRectF(3, 0, 13, 8), {}, 1, covered}, Picture{first, zoom}}},
        {"moved in through a coverage reaching past its clip",
         {{second, all.translated(8, 0), QRect(8, 0, 8, 8), 1, covered}, Picture{first, all}}},
    };
    QList<Yuv420Frame> received;
    OrderedFrameComposer composer(size, 2, 0,
                                  [&](Yuv420Frame frame) -> Expected<void, VideoExportError> {
                                      received.append(frame);
                                      return {};
                                  });
    for (const auto& c : cases)
        ASSERT_TRUE(composer.appendScaled(c.mix).hasValue()) << c.name;
    ASSERT_TRUE(composer.flush().hasValue());
    ASSERT_EQ(received.size(), qsizetype(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const Mix& mix = cases[i].mix;
        QImage drawn(size, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(mix.colour);
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        for (const Picture* layer : {mix.under ? &*mix.under : nullptr, &mix.top}) {
            if (!layer)
                continue;
            painter.save();
            if (layer->clip)
                painter.setClipRect(*layer->clip);
            painter.setOpacity(layer->opacity);
            if (layer->coverage) {
                const UpFramePainter::Coverage coverage = *layer->coverage();
                QImage cut(coverage.alpha.size(), QImage::Format_ARGB32_Premultiplied);
                cut.fill(Qt::transparent);
                QPainter cutter(&cut);
                cutter.setRenderHint(QPainter::SmoothPixmapTransform, true);
                cutter.drawImage(layer->target.translated(-coverage.at), layer->picture);
                cutter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
                cutter.drawImage(0, 0, coverage.alpha);
                cutter.end();
                painter.drawImage(coverage.at, cut);
            } else {
                painter.drawImage(layer->target, layer->picture);
            }
            painter.restore();
        }
        painter.end();
        const Yuv420Frame expected = Yuv420Frame::fromImage(drawn, true);
        const int compared = cases[i].oddEdge ? 16 * 8 : 16 * 8 * 3 / 2;
        for (int at = 0; at < compared; ++at)
            ASSERT_LE(std::abs(received[size_t(i)].plane(0)[at] - expected.plane(0)[at]), 3) << at;
    }
}

// The receiver hands each frame to another thread that reads every sample of every plane and
// then lets it go, as the encoder does; the composer draws into the same planes again as soon
// as they come back. Every frame read holds its own colour whole, and under ThreadSanitizer the
// hand-back is seen as ordering the reader's last reads before the next drawing.
TEST(OrderedFrameComposer, PlanesComeBackOnlyAfterTheReceiverReadThem)
{
    const QSize size(64, 32);
    constexpr int kFrames = 120;
    constexpr int kHeld = 2;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::pair<int, Yuv420Frame>> queue;
    bool done = false;
    int wrong = 0;
    int read = 0;
    std::thread reader([&] {
        for (;;) {
            std::pair<int, Yuv420Frame> item;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return done || !queue.empty(); });
                if (queue.empty())
                    return;
                item = std::move(queue.front());
                queue.pop_front();
            }
            changed.notify_all();
            const std::array<int, 3> colour = expected(item.first);
            int mismatches = 0;
            for (int plane = 0; plane < 3; ++plane) {
                const int rows = plane == 0 ? size.height() : size.height() / 2;
                const std::uint8_t* samples = item.second.plane(plane);
                for (int i = 0; i < rows * item.second.stride(plane); ++i)
                    mismatches += samples[i] != colour[size_t(plane)];
            }
            item.second = Yuv420Frame(); // handed back here, on the reading thread
            std::lock_guard lock(mutex);
            wrong += mismatches;
            ++read;
        }
    });
    int index = 0;
    {
        OrderedFrameComposer composer(
            size, 3, kHeld, [&](Yuv420Frame frame) -> Expected<void, VideoExportError> {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return queue.size() < size_t(kHeld); });
                queue.emplace_back(index++, std::move(frame));
                changed.notify_all();
                return {};
            });
        for (int i = 0; i < kFrames; ++i)
            ASSERT_TRUE(composer
                            .appendDrawn([i, size](QPainter& painter) {
                                painter.fillRect(QRect(QPoint(), size), QColor(colourOf(i)));
                            })
                            .hasValue());
        ASSERT_TRUE(composer.flush().hasValue());
    }
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    changed.notify_all();
    reader.join();
    EXPECT_EQ(read, kFrames);
    EXPECT_EQ(wrong, 0);
}
