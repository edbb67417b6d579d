#include "export/OrderedFrameComposer.h"

#include <chrono>
#include <deque>
#include <gtest/gtest.h>
#include <thread>

namespace {

using Reason = VideoExportError::Reason;

QRgb colourOf(int index)
{
    return qRgb(index % 256, (index * 7) % 256, 255);
}

} // namespace

TEST(OrderedFrameComposer, HandsFramesOnInTheOrderAppended)
{
    // Slow and quick drawings mixed with frames passed as they are: the receiver sees the order
    // of appending, and a buffer it still holds is never painted over.
    const QSize size(16, 8);
    QList<QRgb> seen;
    std::deque<QImage> held;
    OrderedFrameComposer composer(size, 3, 2,
                                  [&](QImage frame) -> Expected<void, VideoExportError> {
                                      seen.append(frame.pixel(3, 3));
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
        EXPECT_EQ(seen[i], colourOf(i)) << i;
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[0].pixel(3, 3), colourOf(38));
    EXPECT_EQ(held[1].pixel(3, 3), colourOf(39));
}

TEST(OrderedFrameComposer, TheFirstFailureStopsTheFramesAfterIt)
{
    int delivered = 0;
    OrderedFrameComposer composer(
        QSize(4, 4), 2, 0, [&](QImage) -> Expected<void, VideoExportError> {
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
