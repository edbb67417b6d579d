#include "rendering/ScaledImageLayers.h"

#include <gtest/gtest.h>

#include "RenderTestSupport.h"

namespace {

using namespace RenderTestSupport;

QImage photo(QColor colour)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.fillRect(QRect(10, 5, 20, 30), Qt::yellow);
    painter.fillRect(QRect(40, 20, 15, 15), Qt::blue);
    return image;
}

// Small tiles of many colours, so that a shrunk picture has detail in every pixel.
QImage tiledPhoto(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    for (int y = 0; y < size.height(); y += 3)
        for (int x = 0; x < size.width(); x += 5)
            painter.fillRect(x, y, 5, 3,
                             QColor::fromHsv((x * 7 + y * 13) % 360, 255, (x * 3 + y) % 256));
    return image;
}

struct Draw
{
    QRectF target;
    double scale = 1;
    QRectF clip;
};

QImage draw(const QImage& image, const Draw& d, bool layered)
{
    return render(
        QSize(120, 100),
        [&](QPainter& p) {
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.scale(d.scale, d.scale);
            if (!d.clip.isNull())
                p.setClipRect(d.clip);
            if (layered)
                ScaledImageLayers::drawImage(p, d.target, image);
            else
                p.drawImage(d.target, image);
        },
        Qt::darkGreen);
}

} // namespace

TEST(ScaledImageLayers, KeptLayersDrawWhatThePainterDrawsAndFollowEveryChange)
{
    // Each draw is made three times (directly, then into a new layer, then from the kept one)
    // and must match the painter's own draw wherever the picture covers its pixels wholly.
    // Consecutive cases change one thing each: picture, place, scale, clip.
    ScaledImageLayers::clear();
    const QImage red = photo(Qt::red);
    const QImage white = photo(Qt::white);
    struct Case
    {
        const QImage* image;
        Draw draw;
    };
    const Case cases[] = {
        {&red, {QRectF(-10.5, -7.25, 140.3, 115.1), 1, QRectF(0, 0, 100, 90)}},
        {&white, {QRectF(-10.5, -7.25, 140.3, 115.1), 1, QRectF(0, 0, 100, 90)}},
        {&white, {QRectF(-12.25, -7.25, 140.3, 115.1), 1, QRectF(0, 0, 100, 90)}},
        {&white, {QRectF(-12.25, -7.25, 140.3, 115.1), 0.75, QRectF(0, 0, 100, 90)}},
        {&white, {QRectF(-12.25, -7.25, 140.3, 115.1), 0.75, QRectF(10, 5, 60, 50)}},
    };
    for (const Case& c : cases) {
        const QImage expected = draw(*c.image, c.draw, false);
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(testing::Message() << "case " << (&c - cases) << ", round " << round);
            EXPECT_EQ(draw(*c.image, c.draw, true), expected);
        }
    }
}

TEST(ScaledImageLayers, EdgesOfThePictureStayWithinOneLevel)
{
    // A picture whose antialiased edges fall inside the slide: a kept layer rounds them once
    // more, never by more than one level.
    ScaledImageLayers::clear();
    const QImage image = photo(Qt::red);
    const Draw inside{QRectF(10.3, 12.6, 70.45, 50.2), 1.3, QRectF()};
    const QImage expected = draw(image, inside, false);
    for (int round = 0; round < 3; ++round) {
        const QImage drawn = draw(image, inside, true);
        int worst = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                const QRgb a = drawn.pixel(x, y);
                const QRgb b = expected.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)),
                                  std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            }
        EXPECT_LE(worst, 1) << "round " << round;
    }
}

TEST(ScaledImageLayers, ADrawComesOutTheSameWhetherOrNotItsLayerIsKept)
{
    // A picture shrunk threefold past the canvas's right edge under a clip from mid-pixel, as a
    // collage cell at a slide's edge: the painter resamples the last pixels of a clipped span
    // unlike those of the layer's, so a first draw made directly would differ there from the
    // kept layer's by several levels.
    ScaledImageLayers::clear();
    const QImage image = tiledPhoto(QSize(126, 150));
    const Draw edge{QRectF(78.55, 10, 42.4, 50.5), 1, QRectF(79.5, 10, 40.5, 50)};
    const QImage first = draw(image, edge, true);
    for (int round = 1; round < 3; ++round)
        EXPECT_EQ(draw(image, edge, true), first) << "round " << round;
}
