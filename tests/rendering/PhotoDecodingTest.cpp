#include <QImage>
#include <QImageIOHandler>
#include <QImageWriter>
#include <QPainter>

#include <gtest/gtest.h>

#include "PhotoFixtures.h"
#include "ProfiledPictureFixtures.h"
#include "model/ImageOrientation.h"
#include "model/MediaIntakePolicy.h"
#include "rendering/AssetImageDecoding.h"
#include "rendering/TiffImageDecoding.h"

namespace {

using namespace PhotoFixtures;

const MediaIntakePolicy kPolicy = MediaIntakePolicy::projectAsset();

QImage decoded(const QByteArray& bytes)
{
    auto image = AssetImageDecoding::decodeStillImage(bytes, kPolicy);
    if (!image) {
        ADD_FAILURE() << image.error().description().toStdString();
        return {};
    }
    return *image;
}

bool isMarker(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

// Where the stored picture's first row and column lie on the upright picture, as EXIF defines
// each orientation: the stored corner that must come out at the upright top left.
struct OrientationCase
{
    int orientation;
    bool swapsSides;
    bool markerRight;  // in the stored picture
    bool markerBottom; // in the stored picture
};

const OrientationCase kOrientations[] = {
    {1, false, false, false}, {2, false, true, false}, {3, false, true, true},
    {4, false, false, true},  {5, true, false, false}, {6, true, false, true},
    {7, true, true, true},    {8, true, true, false},
};

QByteArray storedPhoto(const OrientationCase& c)
{
    const QSize upright(64, 48);
    QImage stored(c.swapsSides ? upright.transposed() : upright, QImage::Format_RGB32);
    stored.fill(QColor(20, 40, 220));
    QPainter painter(&stored);
    painter.fillRect(c.markerRight ? stored.width() - 16 : 0,
                     c.markerBottom ? stored.height() - 16 : 0, 16, 16, QColor(240, 10, 10));
    painter.end();
    return withExifOrientation(encoded(stored, "jpeg", 95), c.orientation);
}

TEST(PhotoDecoding, EveryOrientationComesOutUprightAtFullAndPreviewSize)
{
    for (const OrientationCase& c : kOrientations) {
        SCOPED_TRACE(c.orientation);
        const QByteArray photo = storedPhoto(c);
        const auto size = MediaIntakePolicy::pixelDimensions(photo);
        ASSERT_TRUE(size);
        EXPECT_EQ(*size, (MediaPixelDimensions{64, 48}));

        const QImage full = decoded(photo);
        ASSERT_EQ(full.size(), QSize(64, 48));
        EXPECT_TRUE(isMarker(full.pixel(4, 4)));
        EXPECT_FALSE(isMarker(full.pixel(59, 4)));
        EXPECT_FALSE(isMarker(full.pixel(4, 43)));
        EXPECT_FALSE(isMarker(full.pixel(59, 43)));

        const auto preview = AssetImageDecoding::decodeStillImageThumbnail(photo, kPolicy, 32);
        ASSERT_TRUE(preview);
        ASSERT_EQ(preview->size(), QSize(32, 24));
        EXPECT_TRUE(isMarker(preview->pixel(2, 2)));
        EXPECT_FALSE(isMarker(preview->pixel(29, 21)));
    }
}

// TIFF keeps its orientation in its own first directory, written here by Qt's TIFF writer.
TEST(PhotoDecoding, TiffOrientationIsTurnedLikeEveryOther)
{
    const struct
    {
        int orientation;
        QImageIOHandler::Transformation transformation;
    } cases[] = {{2, QImageIOHandler::TransformationMirror},
                 {3, QImageIOHandler::TransformationRotate180},
                 {6, QImageIOHandler::TransformationRotate90},
                 {8, QImageIOHandler::TransformationRotate270}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orientation);
        const OrientationCase& stored = kOrientations[c.orientation - 1];
        QImage raw(stored.swapsSides ? QSize(48, 64) : QSize(64, 48), QImage::Format_RGB32);
        raw.fill(QColor(20, 40, 220));
        QPainter painter(&raw);
        painter.fillRect(stored.markerRight ? raw.width() - 16 : 0,
                         stored.markerBottom ? raw.height() - 16 : 0, 16, 16, QColor(240, 10, 10));
        painter.end();
        QByteArray tiff;
        QBuffer buffer(&tiff);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "tiff");
        writer.setTransformation(c.transformation);
        ASSERT_TRUE(writer.write(raw));
        ASSERT_EQ(ImageOrientation::read(tiff), c.orientation);
        const QImage upright = decoded(tiff);
        ASSERT_EQ(upright.size(), QSize(64, 48));
        EXPECT_TRUE(isMarker(upright.pixel(4, 4)));
        EXPECT_FALSE(isMarker(upright.pixel(59, 43)));
    }
}

QImage noisePicture()
{
    QImage image(256, 192, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            image.setPixel(x, y, qRgb(x, y, int(seed >> 24)));
        }
    return image;
}

TEST(PhotoDecoding, PicturesCutShortAreRefusedAsDamaged)
{
    const QImage picture = noisePicture();
    QByteArray progressive;
    {
        QBuffer buffer(&progressive);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setProgressiveScanWrite(true);
        writer.write(picture);
    }
    const struct
    {
        const char* name;
        QByteArray whole;
    } cases[] = {
        {"baseline JPEG", encoded(picture, "jpeg", 90)},
        {"progressive JPEG", progressive},
        {"PNG", encoded(picture, "png")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decoded(c.whole).size(), picture.size());
        const auto cut =
            AssetImageDecoding::decodeStillImage(c.whole.left(c.whole.size() / 2), kPolicy);
        ASSERT_FALSE(cut.hasValue());
        EXPECT_EQ(cut.error().reason, RenderingError::Reason::imageDamaged);
        const auto cutPreview = AssetImageDecoding::decodeStillImageThumbnail(
            c.whole.left(c.whole.size() / 2), kPolicy, 64);
        ASSERT_FALSE(cutPreview.hasValue());
        EXPECT_EQ(cutPreview.error().reason, RenderingError::Reason::imageDamaged);
    }
}

// A colour chart of flat 16-pixel patches, aligned on JPEG blocks so compression leaves them
// flat.
const QRgb kChart[] = {
    qRgb(39, 179, 85),   qRgb(115, 82, 68),   qRgb(194, 150, 130), qRgb(98, 122, 157),
    qRgb(87, 108, 67),   qRgb(133, 128, 177), qRgb(103, 189, 170), qRgb(214, 126, 44),
    qRgb(80, 91, 166),   qRgb(193, 90, 99),   qRgb(94, 60, 108),   qRgb(157, 188, 64),
    qRgb(224, 163, 46),  qRgb(56, 61, 150),   qRgb(70, 148, 73),   qRgb(175, 54, 60),
    qRgb(231, 199, 31),  qRgb(187, 86, 149),  qRgb(8, 133, 161),   qRgb(243, 243, 242),
    qRgb(160, 160, 160), qRgb(85, 85, 85),    qRgb(52, 52, 52),    qRgb(20, 20, 20),
};
constexpr int kPatch = 16;
constexpr int kColumns = 6;

QImage chart()
{
    QImage image(kColumns * kPatch, 4 * kPatch, QImage::Format_RGB32);
    for (int i = 0; i < 24; ++i)
        for (int y = 0; y < kPatch; ++y)
            for (int x = 0; x < kPatch; ++x)
                image.setPixel(i % kColumns * kPatch + x, i / kColumns * kPatch + y, kChart[i]);
    return image;
}

void expectChart(const QImage& image)
{
    ASSERT_EQ(image.size(), QSize(kColumns * kPatch, 4 * kPatch));
    for (int i = 0; i < 24; ++i) {
        SCOPED_TRACE(i);
        const QRgb got =
            image.pixel(i % kColumns * kPatch + kPatch / 2, i / kColumns * kPatch + kPatch / 2);
        EXPECT_NEAR(qRed(got), qRed(kChart[i]), 3);
        EXPECT_NEAR(qGreen(got), qGreen(kChart[i]), 3);
        EXPECT_NEAR(qBlue(got), qBlue(kChart[i]), 3);
    }
}

// Every pixel of `image` within `tolerance` levels of `expected`.
void expectNear(const QImage& image, const QImage& expected, int tolerance)
{
    ASSERT_EQ(image.size(), expected.size());
    int worst = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb a = image.pixel(x, y), b = expected.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
        }
    EXPECT_LE(worst, tolerance);
}

TEST(PhotoDecoding, EmbeddedProfilesAreConvertedToSRGB)
{
    const QImage picture = chart();
    const struct
    {
        const char* name;
        cmsHPROFILE (*profile)();
    } rgbCases[] = {{"Display P3", displayP3}, {"Adobe RGB", adobeRGB}, {"ProPhoto", proPhoto}};
    for (const auto& c : rgbCases) {
        SCOPED_TRACE(c.name);
        cmsHPROFILE profile = c.profile();
        // Exported by an editor at 16 bits: the chart comes back.
        const QImage deep = deepFromSRGB(picture, profile);
        const QByteArray icc = savedProfile(c.profile());
        {
            SCOPED_TRACE("16-bit PNG");
            expectChart(decoded(withPngICCProfile(encoded(deep, "png"), icc)));
        }
        // At 8 bits a wide gamut cannot hold every sRGB colour within a level (a dark red in a
        // cyan moves by several), so the stored pixels are held to their exact conversion.
        const QImage shallow = deep.convertToFormat(QImage::Format_RGB32);
        const QByteArray jpeg = encoded(shallow, "jpeg");
        {
            SCOPED_TRACE("JPEG");
            const QImage stored = decoded(jpeg);
            expectNear(decoded(withJpegICCProfile(jpeg, icc)), exactlyToSRGB(stored, profile), 1);
        }
        {
            SCOPED_TRACE("PNG");
            expectNear(decoded(withPngICCProfile(encoded(shallow, "png"), icc)),
                       exactlyToSRGB(shallow, profile), 1);
        }
        cmsCloseProfile(profile);
    }

    SCOPED_TRACE("CMYK");
    const QByteArray cmyk = savedProfile(tableCMYK());
    const std::vector<quint8> inks = tableCMYKInks(picture);
    expectChart(decoded(adobeCMYKJpeg(inks, picture.size(), cmyk)));
    for (const int bits : {8, 16}) {
        SCOPED_TRACE(bits == 8 ? "TIFF" : "16-bit TIFF");
        expectChart(decoded(cmykTiff(inks, picture.size(), cmyk, bits)));
    }
}

// The chart with its patch 19 (white) clear and patch 20 (light grey) half clear.
std::vector<quint8> chartAlpha()
{
    std::vector<quint8> alpha(size_t(kColumns * kPatch) * size_t(4 * kPatch), 255);
    for (int y = 3 * kPatch; y < 4 * kPatch; ++y)
        for (int x = kPatch; x < 3 * kPatch; ++x)
            alpha[size_t(y) * kColumns * kPatch + size_t(x)] = x < 2 * kPatch ? 0 : 128;
    return alpha;
}

// Whatever its profile or depth, a print TIFF whose inks do not decode is refused as damaged.
TEST(PhotoDecoding, APrintTiffWhoseInksDoNotDecodeIsDamaged)
{
    const QImage picture = chart();
    const std::vector<quint8> inks = tableCMYKInks(picture);
    const struct
    {
        const char* name;
        QByteArray tiff;
    } cases[] = {
        {"profiled", cmykTiff(inks, picture.size(), savedProfile(tableCMYK()))},
        {"untagged", cmykTiff(inks, picture.size(), {})},
        {"untagged, 16 bits", cmykTiff(inks, picture.size(), {}, 16)},
        {"untagged tiled planes with alpha",
         cmykTiff(inks, picture.size(), {},
                  {.tile = {32, 16}, .planes = true, .alpha = chartAlpha()})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray tiff = c.tiff;
        ASSERT_GT(tiff.size(), 64);
        // libtiff writes the first strip or tile right after the 8-byte header: its compressed
        // inks turn to noise, the directory and the profile stay readable.
        for (qsizetype i = 12; i < 44; ++i)
            tiff[i] = char(0xFF);
        const auto image = AssetImageDecoding::decodeStillImage(tiff, kPolicy);
        ASSERT_FALSE(image.hasValue());
        EXPECT_EQ(image.error().reason, RenderingError::Reason::imageDamaged);
        const auto preview = AssetImageDecoding::decodeStillImageThumbnail(tiff, kPolicy, 8);
        ASSERT_FALSE(preview.hasValue());
        EXPECT_EQ(preview.error().reason, RenderingError::Reason::imageDamaged);
    }
}

// The preview of a print TIFF is reduced while its rows are read: whole blocks of inks averaged,
// the rest scaled, every colour still through the profile.
TEST(PhotoDecoding, APrintTiffPreviewIsReducedWhileItIsRead)
{
    const QByteArray cmyk = savedProfile(tableCMYK());
    const QImage picture = chart();
    for (const int bits : {8, 16}) {
        const QByteArray tiff = cmykTiff(tableCMYKInks(picture), picture.size(), cmyk, bits);
        // A side of 24 is a reduction to a quarter, each block inside one patch; 48 is a half.
        for (const qint64 side : {24, 48}) {
            SCOPED_TRACE(testing::Message() << bits << " bits, " << side << " pixels");
            const auto reduced = TiffImageDecoding::decodeCMYK(tiff, cmyk, side);
            ASSERT_TRUE(reduced.has_value());
            EXPECT_FALSE(reduced->damaged);
            const int n = int(96 / side);
            ASSERT_EQ(reduced->image.size(), QSize(96 / n, 64 / n));
            const QImage whole = decoded(tiff);
            for (int i = 0; i < 24; ++i) {
                const QPoint centre(i % kColumns * kPatch + kPatch / 2,
                                    i / kColumns * kPatch + kPatch / 2);
                const QRgb got = reduced->image.pixel(centre / n);
                const QRgb expected = whole.pixel(centre);
                EXPECT_NEAR(qRed(got), qRed(expected), 1) << i;
                EXPECT_NEAR(qGreen(got), qGreen(expected), 1) << i;
                EXPECT_NEAR(qBlue(got), qBlue(expected), 1) << i;
            }
        }
    }

    // Blocks cut by the right and bottom edges are averaged over the inks they hold.
    QImage flat(101, 67, QImage::Format_RGB32);
    flat.fill(kChart[7]);
    const QByteArray odd = cmykTiff(tableCMYKInks(flat), flat.size(), cmyk);
    const auto reduced = TiffImageDecoding::decodeCMYK(odd, cmyk, 10);
    ASSERT_TRUE(reduced.has_value());
    ASSERT_EQ(reduced->image.size(), QSize(11, 7));
    const QRgb expected = decoded(odd).pixel(0, 0);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 11; ++x) {
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            const QRgb got = reduced->image.pixel(x, y);
            EXPECT_NEAR(qRed(got), qRed(expected), 1);
            EXPECT_NEAR(qGreen(got), qGreen(expected), 1);
            EXPECT_NEAR(qBlue(got), qBlue(expected), 1);
        }
    // Through the decoding road the preview comes at the size asked for.
    const auto preview = AssetImageDecoding::decodeStillImageThumbnail(odd, kPolicy, 10);
    ASSERT_TRUE(preview.hasValue());
    EXPECT_EQ(preview->width(), 10);
}

// Each patch's colour and alpha at its centre, reduced by n; a clear patch only by its alpha.
void expectChartWithAlpha(const QImage& picture, const std::vector<quint8>& alpha, int n,
                          const QImage& referencePicture = {})
{
    ASSERT_EQ(picture.size(), QSize(kColumns * kPatch / n, 4 * kPatch / n));
    // Colours as they are, not multiplied by their alpha.
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const QImage reference = referencePicture.convertToFormat(QImage::Format_ARGB32);
    for (int i = 0; i < 24; ++i) {
        SCOPED_TRACE(i);
        const QPoint centre(i % kColumns * kPatch + kPatch / 2, i / kColumns * kPatch + kPatch / 2);
        const QRgb got = image.pixel(centre / n);
        const int expectedAlpha =
            alpha.empty() ? 255 : alpha[size_t(centre.y()) * kColumns * kPatch + centre.x()];
        EXPECT_NEAR(qAlpha(got), expectedAlpha, 1);
        if (expectedAlpha == 0)
            continue;
        const QRgb expected = reference.isNull() ? kChart[i] : reference.pixel(centre);
        EXPECT_NEAR(qRed(got), qRed(expected), 3);
        EXPECT_NEAR(qGreen(got), qGreen(expected), 3);
        EXPECT_NEAR(qBlue(got), qBlue(expected), 3);
    }
}

// Print TIFFs come tiled, with one plane an ink or with alpha as well as in interleaved strips:
// every layout is read through its profile, at full size and as a preview.
TEST(PhotoDecoding, EveryLayoutOfAPrintTiffTakesItsProfile)
{
    const QByteArray cmyk = savedProfile(tableCMYK());
    const QImage picture = chart();
    const std::vector<quint8> inks = tableCMYKInks(picture);
    const std::vector<quint8> alpha = chartAlpha();
    // Tiles cut by the right and bottom edges as well as whole ones.
    const struct
    {
        const char* name;
        CmykTiffLayout layout;
    } cases[] = {
        {"tiled", {.tile = {64, 48}}},
        {"tiled, 16 bits", {.bits = 16, .tile = {64, 48}}},
        {"one plane an ink", {.planes = true}},
        {"one plane an ink, 16 bits", {.bits = 16, .planes = true}},
        {"tiled planes", {.tile = {32, 16}, .planes = true}},
        {"alpha", {.alpha = alpha}},
        {"alpha multiplied in, 16 bits", {.bits = 16, .alpha = alpha, .associated = true}},
        {"tiled planes with alpha multiplied in",
         {.tile = {64, 48}, .planes = true, .alpha = alpha, .associated = true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray tiff = cmykTiff(inks, picture.size(), cmyk, c.layout);
        const QImage full = decoded(tiff);
        expectChartWithAlpha(full, c.layout.alpha, 1);
        const auto preview = AssetImageDecoding::decodeStillImageThumbnail(tiff, kPolicy, 48);
        ASSERT_TRUE(preview.hasValue());
        expectChartWithAlpha(*preview, c.layout.alpha, 2, full);
    }
}

// RGB and grey TIFFs, as photo editors and scanners save them, are previewed as print ones
// are: reduced while their rows are read, in every layout, through their profile, and the same
// as the whole picture scaled.
TEST(PhotoDecoding, AnRgbOrGreyTiffPreviewIsReducedWhileItIsRead)
{
    const QImage picture = chart();
    std::vector<quint8> rgb, grey, whiteIsZero;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            rgb.insert(rgb.end(),
                       {quint8(qRed(pixel)), quint8(qGreen(pixel)), quint8(qBlue(pixel))});
            grey.push_back(quint8(qGray(pixel)));
            whiteIsZero.push_back(quint8(255 - qGray(pixel)));
        }
    const std::vector<quint8> alpha = chartAlpha();
    const QByteArray p3 = savedProfile(displayP3());
    const QByteArray greyProfile = ProfiledPictureFixtures::srgbToneGreyProfile();
    const struct
    {
        const char* name;
        uint16_t photometric;
        int colours;
        const std::vector<quint8>& values;
        QByteArray icc;
        CmykTiffLayout layout;
    } cases[] = {
        {"RGB", PHOTOMETRIC_RGB, 3, rgb, {}, {}},
        {"RGB in Display P3", PHOTOMETRIC_RGB, 3, rgb, p3, {}},
        {"RGB, 16 bits, tiled", PHOTOMETRIC_RGB, 3, rgb, p3, {.bits = 16, .tile = {64, 48}}},
        {"RGB planes with alpha", PHOTOMETRIC_RGB, 3, rgb, {}, {.planes = true, .alpha = alpha}},
        {"RGB tiled planes, 16 bits, alpha multiplied in",
         PHOTOMETRIC_RGB,
         3,
         rgb,
         {},
         {.bits = 16, .tile = {32, 16}, .planes = true, .alpha = alpha, .associated = true}},
        {"grey", PHOTOMETRIC_MINISBLACK, 1, grey, {}, {}},
        {"grey with its profile", PHOTOMETRIC_MINISBLACK, 1, grey, greyProfile, {}},
        {"grey white is zero, 16 bits", PHOTOMETRIC_MINISWHITE, 1, whiteIsZero, {}, {.bits = 16}},
        {"grey tiled with alpha",
         PHOTOMETRIC_MINISBLACK,
         1,
         grey,
         {},
         {.tile = {64, 48}, .alpha = alpha}},
        {"grey planes with alpha multiplied in, 16 bits",
         PHOTOMETRIC_MINISBLACK,
         1,
         grey,
         {},
         {.bits = 16, .planes = true, .alpha = alpha, .associated = true}},
        {"RGB planes, 16 bits", PHOTOMETRIC_RGB, 3, rgb, {}, {.bits = 16, .planes = true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray tiff =
            layeredTiff(c.photometric, c.colours, c.values, picture.size(), c.icc, c.layout);
        const auto reduced = TiffImageDecoding::decodeRGB(tiff, 48);
        ASSERT_TRUE(reduced.has_value());
        EXPECT_FALSE(reduced->damaged);
        EXPECT_EQ(reduced->image.size(), QSize(48, 32));
        QImage stored(picture.size(), QImage::Format_RGB32);
        for (int i = 0; i < stored.width() * stored.height(); ++i) {
            const auto* v = &c.values[size_t(i) * size_t(c.colours)];
            const int level = c.photometric == PHOTOMETRIC_MINISWHITE ? 255 - v[0] : v[0];
            stored.setPixel(i % stored.width(), i / stored.width(),
                            c.colours == 3 ? qRgb(v[0], v[1], v[2]) : qRgb(level, level, level));
        }
        // The whole picture holds what is stored (its colours through the profile), and the
        // preview is the same.
        const QImage full = decoded(tiff);
        if (c.icc.isEmpty())
            expectChartWithAlpha(full, c.layout.alpha, 1, stored);
        const auto preview = AssetImageDecoding::decodeStillImageThumbnail(tiff, kPolicy, 48);
        ASSERT_TRUE(preview.hasValue());
        expectChartWithAlpha(*preview, c.layout.alpha, 2, full);

        // The first strip or tile turned to noise is damage.
        QByteArray damaged = tiff;
        for (qsizetype i = 12; i < 44; ++i)
            damaged[i] = char(0xFF);
        const auto refused = AssetImageDecoding::decodeStillImageThumbnail(damaged, kPolicy, 48);
        ASSERT_FALSE(refused.hasValue());
        EXPECT_EQ(refused.error().reason, RenderingError::Reason::imageDamaged);
    }
    // Pictures less than twice the preview are read whole by Qt's reader, print ones elsewhere.
    const QByteArray plain = layeredTiff(PHOTOMETRIC_RGB, 3, rgb, picture.size(), {}, {});
    EXPECT_FALSE(TiffImageDecoding::decodeRGB(plain, 60).has_value());
    EXPECT_FALSE(TiffImageDecoding::decodeRGB(plain, std::nullopt).has_value());
    EXPECT_FALSE(
        TiffImageDecoding::decodeRGB(cmykTiff(tableCMYKInks(picture), picture.size(), {}), 24)
            .has_value());
}

QStringList g_messages;

void keepMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_messages.append(message);
}

// A print profile Little CMS cannot use (its table from inks to colours is gone) leaves the
// inks to the reading untagged ones get, not a black negative, and the log says so once.
TEST(PhotoDecoding, APrintProfileThatCannotConvertReadsAsUntaggedInks)
{
    const QByteArray broken =
        ProfiledPictureFixtures::withTagRenamed(savedProfile(tableCMYK()), "A2B0", "A2Bx");
    const QImage picture = chart();
    const std::vector<quint8> inks = tableCMYKInks(picture);
    const struct
    {
        const char* name;
        QByteArray tagged;
        QByteArray untagged;
    } cases[] = {
        {"TIFF", cmykTiff(inks, picture.size(), broken), cmykTiff(inks, picture.size(), {})},
        {"tiled TIFF", cmykTiff(inks, picture.size(), broken, {.tile = {32, 32}}),
         cmykTiff(inks, picture.size(), {}, {.tile = {32, 32}})},
        {"JPEG", adobeCMYKJpeg(inks, picture.size(), broken),
         adobeCMYKJpeg(inks, picture.size(), {})},
    };
    g_messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            const QImage untagged = decoded(c.untagged);
            // The white patch stays light.
            EXPECT_GT(qGray(untagged.pixel(kPatch + kPatch / 2, 3 * kPatch + kPatch / 2)), 200);
            expectNear(decoded(c.tagged), untagged, 0);
        }
    }
    qInstallMessageHandler(previous);
    EXPECT_EQ(g_messages
                  .filter("cannot be converted to sRGB for CMYK pictures (its tags are missing or "
                          "damaged); they are read as untagged CMYK")
                  .size(),
              1)
        << g_messages.join('\n').toStdString();
}

// Inks of the chart's 24 patches with black among them (0 is no ink), the first patch bare
// paper.
std::vector<quint8> inksWithBlack()
{
    std::vector<quint8> inks;
    for (int y = 0; y < 4 * kPatch; ++y)
        for (int x = 0; x < kColumns * kPatch; ++x) {
            const int i = y / kPatch * kColumns + x / kPatch;
            for (const int ink : {i * 37 % 256, i * 91 % 256, i * 53 % 256, i * 29 % 200})
                inks.push_back(quint8(ink));
        }
    return inks;
}

// What untagged inks mean: the paper each of them leaves, times the paper the black leaves.
QImage untaggedColours(const std::vector<quint8>& inks, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const quint8* ink = &inks[(size_t(y) * size_t(size.width()) + size_t(x)) * 4];
            const auto paper = [&](int c) { return (255 - ink[c]) * (255 - ink[3]) / 255; };
            image.setPixel(x, y, qRgb(paper(0), paper(1), paper(2)));
        }
    return image;
}

// A print TIFF with no profile, or one that cannot convert, is read as an untagged CMYK JPEG
// is, in every layout and at both depths (Qt's reader refused 16-bit inks as damaged and
// dropped the alpha), at full size and as a preview.
TEST(PhotoDecoding, EveryLayoutOfAnUntaggedPrintTiffReadsAsUntaggedInks)
{
    const QSize size(kColumns * kPatch, 4 * kPatch);
    const std::vector<quint8> inks = inksWithBlack();
    const std::vector<quint8> alpha = chartAlpha();
    const QImage expected = untaggedColours(inks, size);
    const QImage jpeg = decoded(adobeCMYKJpeg(inks, size, {}));
    expectNear(jpeg, expected, 1);
    const QByteArray unusable =
        ProfiledPictureFixtures::withTagRenamed(savedProfile(tableCMYK()), "A2B0", "A2Bx");
    const struct
    {
        const char* name;
        CmykTiffLayout layout;
    } layouts[] = {
        {"strips", {}},
        {"tiled", {.tile = {64, 48}}},
        {"one plane an ink", {.planes = true}},
        {"tiled planes", {.tile = {32, 16}, .planes = true}},
        {"alpha", {.alpha = alpha}},
        {"alpha multiplied in", {.alpha = alpha, .associated = true}},
        {"one plane an ink, with alpha", {.planes = true, .alpha = alpha}},
        {"tiled planes with alpha multiplied in",
         {.tile = {64, 48}, .planes = true, .alpha = alpha, .associated = true}},
    };
    for (const auto& c : layouts)
        for (const int bits : {8, 16})
            for (const bool withProfile : {false, true}) {
                SCOPED_TRACE(testing::Message() << c.name << ", " << bits << " bits, "
                                                << (withProfile ? "unusable profile" : "untagged"));
                CmykTiffLayout layout = c.layout;
                layout.bits = bits;
                const QByteArray tiff =
                    cmykTiff(inks, size, withProfile ? unusable : QByteArray(), layout);
                const QImage full = decoded(tiff);
                expectChartWithAlpha(full, layout.alpha, 1, expected);
                if (layout.alpha.empty())
                    expectNear(full, jpeg, 1);
                const auto preview =
                    AssetImageDecoding::decodeStillImageThumbnail(tiff, kPolicy, 48);
                ASSERT_TRUE(preview.hasValue()) << preview.error().description().toStdString();
                expectChartWithAlpha(*preview, layout.alpha, 2, expected);
            }
}

TEST(PhotoDecoding, ProfilesChangeWhatThePixelsMean)
{
    QImage red(32, 32, QImage::Format_RGB32);
    red.fill(qRgb(200, 30, 30));
    const QImage swapped =
        decoded(withPngICCProfile(encoded(red, "png"), savedProfile(swappedRedGreen())));
    const QRgb pixel = swapped.pixel(16, 16);
    EXPECT_NEAR(qRed(pixel), 30, 3);
    EXPECT_NEAR(qGreen(pixel), 200, 3);
    EXPECT_NEAR(qBlue(pixel), 30, 3);

    // A grey profile of linear light: the middle level is brighter in sRGB.
    QImage grey(32, 32, QImage::Format_Grayscale8);
    grey.fill(128);
    cmsToneCurve* linear = cmsBuildGamma(nullptr, 1.0);
    const QByteArray greyProfile = savedProfile(cmsCreateGrayProfile(cmsD50_xyY(), linear));
    cmsFreeToneCurve(linear);
    const QRgb lifted = decoded(withJpegICCProfile(encoded(grey, "jpeg"), greyProfile)).pixel(8, 8);
    EXPECT_NEAR(qRed(lifted), 188, 3);
    EXPECT_NEAR(qGreen(lifted), 188, 3);

    // Untagged pictures, CMYK ones included, read as they always did.
    const QImage plain = chart();
    expectChart(decoded(encoded(plain, "jpeg")));
}

// An optimised palette PNG as logo and sticker tools write it: 8-bit indices into a palette whose
// tRNS chunk gives the first entries partial alpha. A flat opaque half, a half at 50 % alpha, a
// soft shadow along the foot, and a disc with anti-aliased edges.
QByteArray quantisedStickerPng(QSize size)
{
    QList<QRgb> entries;
    for (int a = 0; a < 16; ++a)
        entries.append(qRgba(0, 0, 0, a * 16));
    entries.append(qRgba(30, 90, 200, 128));
    entries.append(qRgb(240, 120, 20));
    for (int t = 0; t < 8; ++t)
        entries.append(qRgb(240 + t * 15 / 8, 120 + t * 135 / 8, 20 + t * 235 / 8));
    std::vector<quint8> samples(size_t(size.width()) * size_t(size.height()));
    const double radius = size.height() / 4.0;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            quint8& index = samples[size_t(y) * size_t(size.width()) + size_t(x)];
            index = x < size.width() / 2 ? 17 : 16;
            if (y >= size.height() * 7 / 8)
                index = quint8(x * 16 / size.width());
            const double outside =
                std::hypot(x - size.width() / 4.0, y - size.height() / 2.0) - radius;
            if (outside < 0)
                index = 25; // the last, palest tone
            else if (outside < 8)
                index = quint8(18 + int(outside));
        }
    }
    return ProfiledPictureFixtures::lowBitPng(size.width(), size.height(), 8, true, samples,
                                              entries);
}

TEST(PhotoDecoding, APalettePngPreviewMatchesTheFullDecodeScaled)
{
    const QByteArray png = quantisedStickerPng({1600, 1000});
    const QImage full = decoded(png);
    ASSERT_EQ(full.size(), QSize(1600, 1000));
    for (const qint64 side : {960, 512}) {
        SCOPED_TRACE(side);
        const auto preview = AssetImageDecoding::decodeStillImageThumbnail(png, kPolicy, side);
        ASSERT_TRUE(preview);
        ASSERT_EQ(preview->format(), QImage::Format_ARGB32_Premultiplied);
        const QImage expected =
            full.scaled(preview->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        ASSERT_EQ(preview->size(), QSize(int(side), int(side) * 5 / 8));
        int worst = 0;
        for (int y = 0; y < expected.height(); ++y) {
            const auto* seen = reinterpret_cast<const QRgb*>(preview->constScanLine(y));
            const auto* want = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
            for (int x = 0; x < expected.width(); ++x)
                worst = std::max({worst, std::abs(qRed(seen[x]) - qRed(want[x])),
                                  std::abs(qGreen(seen[x]) - qGreen(want[x])),
                                  std::abs(qBlue(seen[x]) - qBlue(want[x])),
                                  std::abs(qAlpha(seen[x]) - qAlpha(want[x]))});
        }
        EXPECT_LE(worst, 2);
        // The 50 % half stays half transparent, and its flat colour stays flat.
        const QRgb half = preview->pixel(preview->width() * 7 / 8, preview->height() / 4);
        EXPECT_NEAR(qAlpha(half), 128, 2);
    }
}

} // namespace
