#include "export/Yuv420Frame.h"

#include <cstdlib>
#include <gtest/gtest.h>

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
