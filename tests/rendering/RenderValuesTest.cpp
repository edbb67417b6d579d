#include <QImage>
#include <QList>

#include <gtest/gtest.h>

#include "rendering/RenderBitmap.h"
#include "rendering/RenderOptions.h"
#include "rendering/RenderingError.h"

TEST(RenderOptions, ExportSizeIsOnePointPerPixel)
{
    const RenderOptions options = RenderOptions::forExport(1080, 1350);
    EXPECT_EQ(options.size, QSizeF(1080, 1350));
    EXPECT_EQ(options.scale, 1.0);
    EXPECT_NE(options, (RenderOptions{QSizeF(1080, 1350), 2.0}));
}

TEST(RenderedCarouselProgress, FractionIsClampedAndZeroWithoutFrames)
{
    struct Case
    {
        qint64 completed, total;
        double expected;
    };
    const Case cases[] = {{7, 0, 0}, {3, 4, 0.75}, {5, 4, 1.0}, {-1, 4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.completed);
        EXPECT_DOUBLE_EQ(
            (RenderedCarouselProgress{c.completed, c.total, 0, 0, 1}).fractionCompleted(),
            c.expected);
    }
}

TEST(RenderedResults, CompareImagesByIdentityAndEveryOtherField)
{
    QImage image(2, 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    QImage samePixels = image.copy();

    EXPECT_EQ((RenderedPanel{image, 0}), (RenderedPanel{image, 0}));
    EXPECT_NE((RenderedPanel{image, 0}), (RenderedPanel{samePixels, 0}));

    const RenderedCarouselFrame frame{image, 0, "a", 0, 0, 1};
    RenderedCarouselFrame other = frame;
    other.slideId = "b";
    EXPECT_NE(frame, other);
}

TEST(RenderingError, CarriesTheMediaRefusalUnchanged)
{
    const MediaIntakeError refusal = MediaIntakeError::emptyData();
    const RenderingError error = RenderingError::mediaIntakeRejected(refusal);
    EXPECT_EQ(error.intakeError, refusal);
    EXPECT_EQ(error.description(), refusal.description());
    EXPECT_NE(RenderingError::invalidCanvasSize(), RenderingError::contextCreationFailed());
}

TEST(RenderBitmapTest, PictureBuffersAreReusedClearedAndBounded)
{
    const QSize panel(1080, 1350);
    const uchar* first = nullptr;
    {
        QImage image = RenderBitmap::make(panel);
        ASSERT_FALSE(image.isNull());
        first = image.constBits();
        image.fill(Qt::red);
        // A shared copy written to detaches into a buffer of its own.
        QImage copy = image;
        copy.fill(Qt::blue);
        EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
    }
    QImage again = RenderBitmap::make(panel);
    EXPECT_EQ(again.constBits(), first);
    EXPECT_EQ(again.pixel(10, 10), 0u); // cleared, whatever the buffer held
    EXPECT_EQ(again.dotsPerMeterX(), 2835);

    // Freeing many at once keeps no more than the bound idle.
    {
        QList<QImage> many;
        for (int i = 0; i < 12; ++i)
            many.append(RenderBitmap::make(panel));
    }
    EXPECT_LE(RenderBitmap::pooledIdleBytes(), RenderBitmap::kPooledIdleBytes);
    EXPECT_GT(RenderBitmap::pooledIdleBytes(), 0);
    // Once an export is over the idle buffers go back, and the pool still serves.
    {
        const RenderBitmap::IdleMemoryReturn idleMemory;
    }
    EXPECT_EQ(RenderBitmap::pooledIdleBytes(), 0);
    EXPECT_EQ(RenderBitmap::make(panel).pixel(0, 0), 0u);
    // Small images never enter the pool.
    EXPECT_FALSE(RenderBitmap::make(QSize(10, 10)).isNull());
}
