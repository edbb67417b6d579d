#include "rendering/AnalogFilmGrain.h"

#include <QImage>

#include <gtest/gtest.h>
#include <random>

#include "RenderTestSupport.h"

namespace {

// Opaque colour noise with a few half-transparent and fully transparent pixels.
QImage photo(int width, int height, bool withTransparency = false)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    std::mt19937 random(11);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int a = 255;
            if (withTransparency)
                a = (x + y) % 3 == 0 ? 0 : ((x + y) % 3 == 1 ? 128 : 255);
            const auto channel = [&] { return a == 0 ? 0 : int(random() % (a + 1)); };
            image.setPixel(x, y, qRgba(channel(), channel(), channel(), a));
        }
    return image;
}

QImage grain(const QImage& image, const char* key = "slide-panel-0-of-1", double amount = 50,
             double size = 10, AnalogGrainStyle style = AnalogGrainStyle::classic)
{
    return AnalogFilmGrain::imageByApplyingAnalogFilmGrain(amount, size, 35, image,
                                                           QString::fromLatin1(key), style);
}

} // namespace

TEST(AnalogFilmGrain, HashesTextByUnicodeScalars)
{
    EXPECT_EQ(AnalogFilmGrain::hashString64(QString()), 0xf52a15e9a9b5e89bull);
    EXPECT_EQ(AnalogFilmGrain::hashString64(QStringLiteral("abc")), 0x0dd490490804b508ull);
    EXPECT_EQ(AnalogFilmGrain::hashString64(QString(QChar(0x00e9))), 0x5ad2f93fc008067dull);
}

TEST(AnalogFilmGrain, WritesSeedNumbersAsTheWebDoes)
{
    EXPECT_EQ(AnalogFilmGrain::webNumberString(50), QStringLiteral("50"));
    EXPECT_EQ(AnalogFilmGrain::webNumberString(12.5), QStringLiteral("12.5"));
    EXPECT_EQ(AnalogFilmGrain::webNumberString(-3), QStringLiteral("-3"));
    EXPECT_FALSE(
        AnalogFilmGrain::webNumberString(std::numeric_limits<double>::infinity()).isEmpty());
}

TEST(AnalogFilmGrain, ValueNoiseIsSmoothLatticeNoise)
{
    EXPECT_EQ(AnalogFilmGrain::valueNoise(0, 0, 0), 0.0);
    const quint64 seed = 0x1234;
    const double corner = AnalogFilmGrain::valueNoise(3, -2, seed);
    EXPECT_GE(corner, 0.0);
    EXPECT_LT(corner, 1.0);
    // Continuous across a lattice line, with zero slope there.
    EXPECT_NEAR(AnalogFilmGrain::valueNoise(3 + 1e-7, -2, seed), corner, 1e-9);
    EXPECT_NEAR(AnalogFilmGrain::valueNoise(3 - 1e-7, -2, seed), corner, 1e-9);

    // The row cache the grain reads gives exactly the same numbers, for cells below and above
    // one pixel and rows that skip lattice lines.
    for (double cell : {0.42, 0.65, 1.0, 5.8, 37.3}) {
        SCOPED_TRACE(cell);
        ValueNoiseRow row(cell, seed, 97);
        for (int y : {0, 1, 2, 5, 6, 40, 41}) {
            row.moveToRow(y);
            for (int x = 0; x < 97; ++x)
                ASSERT_EQ(row.at(x), AnalogFilmGrain::valueNoise(x / cell, y / cell, seed));
        }
    }
}

TEST(AnalogFilmGrain, IsDeterministicAndFollowsItsSeed)
{
    const QImage image = photo(90, 70);
    const QImage once = grain(image);
    EXPECT_NE(once, image);
    EXPECT_EQ(grain(image), once);
    EXPECT_NE(grain(image, "other-panel"), once);
    EXPECT_NE(grain(image, "slide-panel-0-of-1", 50, 11), once);
    // The amount is clamped before it enters the seed.
    EXPECT_EQ(grain(image, "k", 150), grain(image, "k", 100));
}

TEST(AnalogFilmGrain, ReturnsTheImageItselfWithoutAmount)
{
    const QImage image = photo(8, 8);
    for (double amount : {0.0, -5.0, std::nan("")})
        EXPECT_EQ(grain(image, "k", amount).cacheKey(), image.cacheKey());
}

TEST(AnalogFilmGrain, KeepsAlphaAndPremultipliedPixelsValid)
{
    const QImage image = photo(60, 40, true);
    for (AnalogGrainStyle style : {AnalogGrainStyle::classic, AnalogGrainStyle::colorFilm,
                                   AnalogGrainStyle::blackAndWhiteFilm}) {
        const QImage result = grain(image, "k", 100, 10, style);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb before = image.pixel(x, y);
                const QRgb after = result.pixel(x, y);
                ASSERT_EQ(qAlpha(after), qAlpha(before));
                if (qAlpha(before) == 0) {
                    ASSERT_EQ(after, before);
                }
                ASSERT_LE(std::max({qRed(after), qGreen(after), qBlue(after)}), qAlpha(after));
            }
    }
    QImage clear(20, 20, QImage::Format_ARGB32_Premultiplied);
    clear.fill(Qt::transparent);
    EXPECT_EQ(grain(clear), clear);
}

TEST(AnalogFilmGrain, GreyPicturesGetNoColourGrain)
{
    QImage grey(50, 30, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            grey.setPixel(x, y, qRgb(x * 5, x * 5, x * 5));
    EXPECT_TRUE(AnalogFilmGrain::imageIsEffectivelyMonochrome(
        grey.convertToFormat(QImage::Format_RGBA8888_Premultiplied).constBits(), 50, 30, 50 * 4));
    for (AnalogGrainStyle style : {AnalogGrainStyle::classic, AnalogGrainStyle::colorFilm}) {
        const QImage result = grain(grey, "k", 80, 30, style);
        EXPECT_NE(result, grey);
        for (int y = 0; y < grey.height(); ++y)
            for (int x = 0; x < grey.width(); ++x) {
                const QRgb p = result.pixel(x, y);
                ASSERT_EQ(qRed(p), qGreen(p));
                ASSERT_EQ(qBlue(p), qGreen(p));
            }
    }
    QImage clear(10, 10, QImage::Format_RGBA8888_Premultiplied);
    clear.fill(Qt::transparent);
    EXPECT_FALSE(AnalogFilmGrain::imageIsEffectivelyMonochrome(clear.constBits(), 10, 10, 40));
}

// The grain's pixels, pinned: a faster pass must give the same bytes.
TEST(AnalogFilmGrain, PixelsStayWhatTheyWere)
{
    const QImage colour = photo(97, 61, true);
    QImage dark = photo(83, 47);
    for (int y = 0; y < dark.height(); ++y) // deep shadows take the dark-pixel path
        for (int x = 0; x < dark.width(); ++x)
            dark.setPixel(x, y, qRgb(x % 19, (x + y) % 13, y % 17));
    QImage grey(64, 40, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            grey.setPixel(x, y, qRgb(x * 4, x * 4, x * 4));
    struct Case
    {
        const QImage* image;
        AnalogGrainStyle style;
        double amount, size;
        quint64 expected;
    };
    const Case cases[] = {
        {&colour, AnalogGrainStyle::classic, 60, 20, 15005317167748805882ull},
        {&colour, AnalogGrainStyle::colorFilm, 100, 0, 11287801545707017268ull},
        {&colour, AnalogGrainStyle::blackAndWhiteFilm, 35, 80, 1969728259606283399ull},
        {&dark, AnalogGrainStyle::classic, 90, 5, 9829423586848441099ull},
        {&grey, AnalogGrainStyle::classic, 50, 10, 18316022953582186368ull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(&c - cases));
        EXPECT_EQ(RenderTestSupport::pixelHash(
                      grain(*c.image, "slide-3-panel-0-of-1", c.amount, c.size, c.style)),
                  c.expected);
    }
}

// Grained in place, a picture gets the bytes of the grained copy, across band boundaries and
// down to one row or one column; a picture that shares its pixels is copied, never written.
TEST(AnalogFilmGrain, GrainsInPlaceAsIntoACopy)
{
    for (const QSize size :
         {QSize(97, 70), QSize(5, 65), QSize(1, 1), QSize(1, 40), QSize(40, 1)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        const QImage picture = photo(size.width(), size.height(), true);
        const QImage expected = grain(picture, "k", 70, 20);
        QImage own = picture.copy();
        const uchar* pixels = own.constBits();
        ASSERT_TRUE(AnalogFilmGrain::applyAnalogFilmGrain(70, 20, 35, own, QStringLiteral("k"),
                                                          AnalogGrainStyle::classic));
        EXPECT_EQ(own.constBits(), pixels);
        EXPECT_EQ(own, expected);
    }
    const QImage picture = photo(30, 40, true);
    const QImage before = picture.copy();
    QImage shared = picture;
    ASSERT_TRUE(AnalogFilmGrain::applyAnalogFilmGrain(70, 20, 35, shared, QStringLiteral("k"),
                                                      AnalogGrainStyle::colorFilm));
    EXPECT_EQ(shared, grain(picture, "k", 70, 20, AnalogGrainStyle::colorFilm));
    EXPECT_EQ(picture, before);
    QImage untouched = picture;
    ASSERT_TRUE(AnalogFilmGrain::applyAnalogFilmGrain(0, 20, 35, untouched, QStringLiteral("k"),
                                                      AnalogGrainStyle::classic));
    EXPECT_EQ(untouched.cacheKey(), picture.cacheKey());
}

TEST(AnalogFilmGrain, AGrainFromMemoryIsTheGrainOfTheWholeImage)
{
    // The next image changes a few rows (on a band boundary, at the last row), turns grey, or
    // is grained otherwise: every time the pixels are those of grain from scratch.
    const QImage first = photo(90, 130);
    const auto changedRows = [&](std::initializer_list<int> rows) {
        QImage image = first.copy();
        for (const int y : rows)
            image.setPixel(7, y, qRgb(250, 10, 10));
        return image;
    };
    QImage grey(first.size(), QImage::Format_ARGB32_Premultiplied);
    grey.fill(qRgb(128, 128, 128));
    const struct
    {
        const char* name;
        QImage next;
        double amount;
    } cases[] = {
        {"unchanged", first, 50},
        {"one row", changedRows({40}), 50},
        {"band edges", changedRows({31, 64, 129}), 50},
        {"grey", grey, 50},
        {"other amount", changedRows({40}), 65},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnalogFilmGrain::GrainMemory memory;
        const QString key = QStringLiteral("slide-panel-0-of-1");
        const QImage earlier = AnalogFilmGrain::imageByApplyingAnalogFilmGrain(
            50, 10, 35, first, key, AnalogGrainStyle::classic, memory);
        EXPECT_EQ(earlier, grain(first));
        const QImage next = AnalogFilmGrain::imageByApplyingAnalogFilmGrain(
            c.amount, 10, 35, c.next, key, AnalogGrainStyle::classic, memory);
        EXPECT_EQ(next, grain(c.next, "slide-panel-0-of-1", c.amount));
    }
}
