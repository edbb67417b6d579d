#include "export/Yuv420Frame.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>

namespace {

struct Sample
{
    int y, cb, cr;
};

Sample at(const Yuv420Frame& frame, int x, int y)
{
    return {frame.plane(0)[y * frame.stride(0) + x],
            frame.plane(1)[(y / 2) * frame.stride(1) + x / 2],
            frame.plane(2)[(y / 2) * frame.stride(2) + x / 2]};
}

} // namespace

TEST(Yuv420Frame, ConvertsToBt709InEitherRange)
{
    struct Case
    {
        QRgb colour;
        bool limited;
        Sample expected;
    };
    // The BT.709 reference values, within one level of rounding.
    const Case cases[] = {
        {qRgb(255, 255, 255), true, {235, 128, 128}}, {qRgb(0, 0, 0), true, {16, 128, 128}},
        {qRgb(255, 0, 0), true, {63, 102, 240}},      {qRgb(0, 255, 0), true, {173, 42, 26}},
        {qRgb(0, 0, 255), true, {32, 240, 118}},      {qRgb(255, 255, 255), false, {255, 128, 128}},
        {qRgb(0, 0, 0), false, {0, 128, 128}},        {qRgb(255, 0, 0), false, {54, 99, 255}},
    };
    for (const Case& c : cases) {
        QImage image(4, 2, QImage::Format_RGB32);
        image.fill(c.colour);
        const Yuv420Frame frame = Yuv420Frame::fromImage(image, c.limited);
        ASSERT_FALSE(frame.isNull());
        const Sample s = at(frame, 1, 1);
        EXPECT_LE(std::abs(s.y - c.expected.y), 1) << std::hex << c.colour << " " << c.limited;
        EXPECT_LE(std::abs(s.cb - c.expected.cb), 1) << std::hex << c.colour << " " << c.limited;
        EXPECT_LE(std::abs(s.cr - c.expected.cr), 1) << std::hex << c.colour << " " << c.limited;
    }
}

TEST(Yuv420Frame, ReadsTranslucencyAsOverBlackAndPadsOddSizes)
{
    // A 3x3 picture: half-transparent white (premultiplied: grey colour bytes) on the left two
    // columns, opaque white on the last column, black on the last row.
    QImage image(3, 3, QImage::Format_ARGB32);
    image.fill(qRgba(255, 255, 255, 128));
    for (int y = 0; y < 3; ++y)
        image.setPixel(2, y, qRgb(255, 255, 255));
    for (int x = 0; x < 3; ++x)
        image.setPixel(x, 2, qRgb(0, 0, 0));
    const Yuv420Frame frame = Yuv420Frame::fromImage(image, true);
    ASSERT_EQ(frame.width(), 4);
    ASSERT_EQ(frame.height(), 4);
    EXPECT_NEAR(at(frame, 0, 0).y, 16 + 219 * 128 / 255, 1); // grey over black
    EXPECT_EQ(at(frame, 3, 0).y, at(frame, 2, 0).y);         // the last column repeated
    EXPECT_EQ(at(frame, 3, 0).y, 235);
    EXPECT_EQ(at(frame, 1, 3).y, 16); // the last row repeated
}

TEST(Yuv420Frame, ReusesItsPlanesOnlyWhenNoCopySharesThem)
{
    QImage white(4, 4, QImage::Format_RGB32);
    white.fill(Qt::white);
    QImage black(4, 4, QImage::Format_RGB32);
    black.fill(Qt::black);
    Yuv420Frame frame = Yuv420Frame::fromImage(white, true);
    const std::uint8_t* planes = frame.plane(0);
    const Yuv420Frame held = frame;
    ASSERT_TRUE(frame.assign(black, true));
    EXPECT_NE(frame.plane(0), planes); // the held copy keeps its pixels
    EXPECT_EQ(at(held, 0, 0).y, 235);
    EXPECT_EQ(at(frame, 0, 0).y, 16);
    const std::uint8_t* own = frame.plane(0);
    ASSERT_TRUE(frame.assign(white, true));
    EXPECT_EQ(frame.plane(0), own);
    EXPECT_EQ(at(frame, 0, 0).y, 235);
}

namespace {

// Hard-edged bars on soft shading (an offset of half a pixel shows at the edges), or a steep
// smooth ramp in every channel.
QImage testPicture(QSize size, bool bars)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const bool bar = bars && (x / 7) % 2 == 0 && (y / 5) % 3 != 0;
            image.setPixel(x, y, bar ? qRgb(240, 30, 60) : qRgb(5 * x, 20 + 6 * y, 250 - 4 * x));
        }
    return image;
}

int largestDifference(const Yuv420Frame& a, const Yuv420Frame& b, int plane)
{
    const int rows = plane == 0 ? a.height() : a.height() / 2;
    int largest = 0;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < a.stride(plane); ++x)
            largest = std::max(largest, std::abs(a.plane(plane)[y * a.stride(plane) + x] -
                                                 b.plane(plane)[y * b.stride(plane) + x]));
    return largest;
}

} // namespace

TEST(Yuv420Frame, AScaledFrameMatchesThePictureScaledFirstThenConverted)
{
    // A zoom with a fractional offset, a slight one and a zoom far past the frame's edges,
    // against the raster engine's smooth drawing converted afterwards. Luma matches at hard
    // edges too; chroma, resampled from the picture's own 4:2:0 planes, matches on smooth content.
    const QSize size(40, 30);
    const QRectF targets[] = {QRectF(-5.3, -4.1, 52.8, 39.6), QRectF(-0.9, -0.5, 48.96, 36.72),
                              QRectF(-10, -1.25, 72, 54)};
    for (const bool bars : {true, false}) {
        const QImage picture = testPicture(QSize(48, 36), bars);
        const Yuv420Frame source = Yuv420Frame::fromImage(picture, true);
        for (const QRectF& target : targets) {
            SCOPED_TRACE(testing::Message() << bars << " " << target.x() << " " << target.width());
            QImage drawn(size, QImage::Format_ARGB32_Premultiplied);
            drawn.fill(Qt::black);
            QPainter painter(&drawn);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            painter.drawImage(target, picture);
            painter.end();
            const Yuv420Frame expected = Yuv420Frame::fromImage(drawn, true);
            Yuv420Frame scaled;
            ASSERT_TRUE(scaled.assignScaled(source, target, size));
            ASSERT_EQ(scaled.width(), 40);
            ASSERT_EQ(scaled.height(), 30);
            EXPECT_LE(largestDifference(scaled, expected, 0), 2);
            if (!bars) {
                EXPECT_LE(largestDifference(scaled, expected, 1), 2);
                EXPECT_LE(largestDifference(scaled, expected, 2), 2);
            }
        }
    }
}

TEST(Yuv420Frame, AScaledFrameOntoItsOwnSizeIsTheSourceAndBadTargetsAreRefused)
{
    // Wider than one column group, with a tail the plain loop takes.
    const QSize size(42, 6);
    const Yuv420Frame source = Yuv420Frame::fromImage(testPicture(size, true), false);
    Yuv420Frame same;
    ASSERT_TRUE(same.assignScaled(source, QRectF(0, 0, 42, 6), size));
    for (int plane = 0; plane < 3; ++plane)
        EXPECT_EQ(largestDifference(same, source, plane), 0) << plane;
    // Mixing nothing of another picture in leaves the frame as it is; all of it, that picture.
    const Yuv420Frame other = Yuv420Frame::fromImage(testPicture(size, false), false);
    ASSERT_TRUE(same.mixScaled(other, QRectF(0, 0, 42, 6), 0));
    EXPECT_EQ(largestDifference(same, source, 0), 0);
    ASSERT_TRUE(same.mixScaled(other, QRectF(0, 0, 42, 6), 1));
    EXPECT_EQ(largestDifference(same, other, 0), 0);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    Yuv420Frame refused;
    EXPECT_FALSE(refused.assignScaled(source, QRectF(0, 0, 42, 6), QSize(41, 6)));
    EXPECT_FALSE(refused.assignScaled(source, QRectF(0, 0, 42, 6), QSize(0, 0)));
    EXPECT_FALSE(refused.assignScaled(source, QRectF(nan, 0, 42, 6), size));
    EXPECT_FALSE(refused.assignScaled(source, QRectF(0, 0, -42, 6), size));
    EXPECT_FALSE(refused.assignScaled(Yuv420Frame(), QRectF(0, 0, 42, 6), size));
    EXPECT_FALSE(refused.mixScaled(source, QRectF(0, 0, 42, 6), 0.5)); // nothing to mix into
    const Yuv420Frame held = same; // a copy the encoder may still be reading
    EXPECT_FALSE(same.mixScaled(source, QRectF(0, 0, 42, 6), 0.5));
    EXPECT_FALSE(same.mixTowards(Qt::white, false, 0.5));
    EXPECT_EQ(largestDifference(held, other, 0), 0);
}

TEST(Yuv420Frame, ClippedDrawsWriteOnlyTheirClipAndShareTheFrameOutEdgeToEdge)
{
    // Two pictures clipped edge to edge on an odd column, over a solid frame: every sample comes
    // from exactly one of them, each as it is resampled onto all of a frame, and a chroma sample
    // goes with the pixel at the centre of its two by two. A clip past the frame is cut to it.
    const QSize size(42, 6);
    const Yuv420Frame left = Yuv420Frame::fromImage(testPicture(size, true), true);
    const Yuv420Frame right = Yuv420Frame::fromImage(testPicture(size, false), true);
    const QRectF leftTarget(-7, 0, 42, 6), rightTarget(16.5, -0.5, 44, 7);
    Yuv420Frame leftWhole, rightWhole, grey;
    ASSERT_TRUE(leftWhole.assignScaled(left, leftTarget, size));
    ASSERT_TRUE(rightWhole.assignScaled(right, rightTarget, size));
    ASSERT_TRUE(grey.assignSolid(QColor(128, 128, 128), true, size));
    Yuv420Frame frame;
    ASSERT_TRUE(frame.assignSolid(QColor(128, 128, 128), true, size));
    ASSERT_TRUE(frame.drawScaled(left, leftTarget, QRect(-4, 0, 21, 6)));
    ASSERT_TRUE(frame.drawScaled(right, rightTarget, QRect(17, 0, 40, 6)));
    for (int plane = 0; plane < 3; ++plane) {
        const int width = frame.stride(plane), rows = plane == 0 ? 6 : 3;
        const int edge = plane == 0 ? 17 : 8; // the chroma sample over pixels 16 and 17 is right's
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < width; ++x) {
                const Yuv420Frame& from = x < edge ? leftWhole : rightWhole;
                const int at = y * width + x;
                ASSERT_EQ(frame.plane(plane)[at], from.plane(plane)[at])
                    << plane << " " << x << "," << y;
            }
    }
    // Only the clip changes, mixed in at the amount; an empty clip changes nothing.
    Yuv420Frame mixed;
    ASSERT_TRUE(mixed.assignSolid(QColor(128, 128, 128), true, size));
    ASSERT_TRUE(mixed.drawScaled(left, leftTarget, QRect(4, 2, 10, 2), 0.5));
    ASSERT_TRUE(mixed.drawScaled(left, leftTarget, QRect(60, 0, 4, 4)));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 42; ++x) {
            const int at = y * 42 + x;
            const bool inside = x >= 4 && x < 14 && y >= 2 && y < 4;
            const int expected =
                inside ? (grey.plane(0)[at] + leftWhole.plane(0)[at] + 1) / 2 : grey.plane(0)[at];
            ASSERT_LE(std::abs(mixed.plane(0)[at] - expected), 1) << x << "," << y;
        }
    EXPECT_FALSE(frame.assignSolid(Qt::white, true, QSize(41, 6)));
    const Yuv420Frame held = mixed;
    EXPECT_FALSE(mixed.drawScaled(left, leftTarget, QRect(0, 0, 42, 6)));
}
