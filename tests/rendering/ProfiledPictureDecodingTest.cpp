/*
 * Checks what an embedded ICC profile does to a decoded picture, and that a profile which can't
 * apply does nothing. Most comparisons decode the same picture with and without the profile, so
 * losses from the file format cancel out and an ignored profile must give a difference of exactly
 * 0. Two tests also swap in a message handler to count the log lines over repeated decodes. The
 * last test calls the converter directly, to show that it leaves pixels shared with another QImage
 * alone.
 */
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "PhotoFixtures.h"
#include "ProfiledPictureFixtures.h"
#include "model/MediaIntakePolicy.h"
#include "rendering/AssetImageDecoding.h"
#include "rendering/ColorProfileConverter.h"

namespace {

using namespace PhotoFixtures;
using namespace ProfiledPictureFixtures;

const MediaIntakePolicy kPolicy = MediaIntakePolicy::projectAsset();

// A failed decode is recorded without stopping the test and comes back as a null picture, which
// worstDifference then turns into INT_MAX.
QImage decoded(const QByteArray& bytes)
{
    auto image = AssetImageDecoding::decodeStillImage(bytes, kPolicy);
    if (!image) {
        ADD_FAILURE() << image.error().description().toStdString();
        return {};
    }
    return *image;
}

// The largest difference of any channel, alpha included, of any pixel; INT_MAX for other sizes.
int worstDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return INT_MAX;
    const QImage left = a.convertToFormat(QImage::Format_ARGB32);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32);
    int worst = 0;
    for (int y = 0; y < left.height(); ++y) {
        // Reading whole rows as QRgb is valid because both pictures were just converted to a
        // format with 32 bits for each pixel.
        const auto* l = reinterpret_cast<const QRgb*>(left.constScanLine(y));
        const auto* r = reinterpret_cast<const QRgb*>(right.constScanLine(y));
        for (int x = 0; x < left.width(); ++x)
            worst = std::max(
                {worst, std::abs(qRed(l[x]) - qRed(r[x])), std::abs(qGreen(l[x]) - qGreen(r[x])),
                 std::abs(qBlue(l[x]) - qBlue(r[x])), std::abs(qAlpha(l[x]) - qAlpha(r[x]))});
    }
    return worst;
}

// Shared by the tests that count log lines. A Qt message handler is a plain function and can't
// carry state, so the messages go into a global, and each such test clears it before installing
// the handler.
QStringList g_messages;

// Doesn't pass messages on, so nothing reaches the usual log while it is installed.
void keepMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_messages.append(message);
}

struct NarrowCase
{
    const char* name;
    bool tiff;
    bool palette;
    int bitDepth;
    QSize size;
};

// Odd widths leave part of each row's last byte unused.
const NarrowCase kNarrow[] = {
    {"1-bit grey PNG", false, false, 1, {37, 9}},
    {"2-bit grey PNG", false, false, 2, {37, 9}},
    {"4-bit grey PNG", false, false, 4, {37, 9}},
    {"1-bit palette PNG", false, true, 1, {37, 9}},
    {"2-bit palette PNG", false, true, 2, {37, 9}},
    {"4-bit palette PNG", false, true, 4, {37, 9}},
    {"8-bit palette PNG", false, true, 8, {37, 9}},
    {"large 4-bit palette PNG", false, true, 4, {2000, 1500}},
    {"large 8-bit palette PNG", false, true, 8, {2000, 1500}},
    {"1-bit grey TIFF", true, false, 1, {37, 9}},
    {"4-bit grey TIFF", true, false, 4, {37, 9}},
    {"4-bit palette TIFF", true, true, 4, {37, 9}},
    {"8-bit palette TIFF", true, true, 8, {37, 9}},
    {"large 4-bit palette TIFF", true, true, 4, {2000, 1500}},
};

// The samples depend only on the case, so two calls that differ in the profile alone give pictures
// that differ in the profile alone. An empty profile stands for an untagged picture: the PNG then
// gets no extra chunk.
QByteArray narrowPicture(const NarrowCase& c, const QByteArray& icc, const QList<QRgb>& entries)
{
    const std::vector<quint8> samples = levelRamp(c.size.width(), c.size.height(), c.bitDepth);
    if (c.tiff)
        return lowBitTiff(c.size.width(), c.size.height(), c.bitDepth, c.palette, samples, entries,
                          icc);
    return lowBitPng(c.size.width(), c.size.height(), c.bitDepth, c.palette, samples, entries,
                     icc.isEmpty() ? QList<QByteArray>{} : QList<QByteArray>{iccpChunk(icc)});
}

// What the samples mean untagged: the palette entry, or the grey level spread over 0 to 255.
QImage storedLevels(const NarrowCase& c, const QList<QRgb>& entries)
{
    const std::vector<quint8> samples = levelRamp(c.size.width(), c.size.height(), c.bitDepth);
    QImage image(c.size, QImage::Format_ARGB32);
    // The highest sample value, 15 for 4 bits. 255 divides evenly by 1, 3, 15 and 255, so the
    // levels below are exact: sample 7 of 15 becomes 7 * 255 / 15 = 119. That is why the test can
    // ask for a difference of 0.
    const int top = (1 << c.bitDepth) - 1;
    for (int y = 0; y < c.size.height(); ++y)
        for (int x = 0; x < c.size.width(); ++x) {
            const int sample = samples[size_t(y) * size_t(c.size.width()) + size_t(x)];
            const int level = sample * 255 / top;
            // The palette needs an entry for every sample value that occurs in the ramp.
            image.setPixel(x, y, c.palette ? entries[sample] : qRgb(level, level, level));
        }
    return image;
}

// A grey profile describes the grey pictures among them; palettes are colour pictures whatever
// their entries, so it leaves them as they are.
TEST(ProfiledPictureDecoding, NarrowGreyPicturesTakeTheirGreyProfile)
{
    const QByteArray grey = srgbToneGreyProfile();
    for (const NarrowCase& c : kNarrow) {
        SCOPED_TRACE(c.name);
        const QList<QRgb> entries = greyEntries(c.bitDepth);
        const QImage untagged = decoded(narrowPicture(c, {}, entries));
        // Stops here on a wrong size, since the comparisons below would only report INT_MAX.
        ASSERT_EQ(untagged.size(), c.size);
        // The untagged decode is the fixture's own levels, so the comparison below means it.
        EXPECT_EQ(worstDifference(untagged, storedLevels(c, entries)), 0);
        // A palette picture must not move at all. A grey one goes through the conversion, whose
        // result may be off by up to two levels because the profile's tone curve lies close to
        // that of sRGB.
        EXPECT_LE(worstDifference(decoded(narrowPicture(c, grey, entries)), untagged),
                  c.palette ? 0 : 2);
    }
}

// Eight patches of 6 by 6 pixels, the first a strong red.
const QList<QRgb> kPatches = {qRgb(220, 30, 30),  qRgb(56, 82, 163),   qRgb(70, 148, 73),
                              qRgb(231, 199, 31), qRgb(243, 243, 242), qRgb(160, 160, 160),
                              qRgb(85, 85, 85),   qRgb(52, 52, 52)};

// Row by row, four patches across and two down. Pixel (13, 7) gives 7 / 6 * 4 + 13 / 6 = 6, so the
// indexes run from 0 to 7 and fit the eight patches.
std::vector<quint8> patchIndexes()
{
    std::vector<quint8> indexes;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 24; ++x)
            indexes.push_back(quint8(y / 6 * 4 + x / 6));
    return indexes;
}

// Built from the same indexes as the palette files, so the RGB and palette fixtures show the same
// colours in the same places.
QImage patchPicture()
{
    QImage picture(24, 12, QImage::Format_RGB32);
    const std::vector<quint8> indexes = patchIndexes();
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 24; ++x)
            picture.setPixel(x, y, kPatches[indexes[size_t(y) * 24 + size_t(x)]]);
    return picture;
}

// Grey levels with alpha, as a grey PNG with transparency holds them.
std::vector<quint8> levelsOf(const QImage& picture)
{
    // qGray weighs the three channels, but leaves a colour that is already grey at its own level:
    // 128, 128, 128 gives 128.
    std::vector<quint8> levels;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            levels.push_back(quint8(qGray(picture.pixel(x, y))));
    return levels;
}

// A profile for other colours than the picture's (a grey one in a colour photo) describes
// nothing in it: the picture reads as it does untagged, and the log says why once for each
// profile and kind of picture.
TEST(ProfiledPictureDecoding, AProfileForOtherColoursThanThePicturesIsIgnored)
{
    // Both profiles are linear, so applying one by mistake would show: a middle grey of 128 would
    // come out near 188.
    const QByteArray grey = linearGreyProfile();
    const QByteArray rgb = savedProfile(PhotoFixtures::rgbProfile(
        {0.64, 0.33, 0.30, 0.60, 0.15, 0.06}, false, cmsBuildGamma(nullptr, 1.0)));
    const QImage picture = patchPicture();
    const QSize size = picture.size();
    const std::vector<quint8> indexes = patchIndexes();
    const std::vector<quint8> levels = levelsOf(picture);
    const std::vector<quint8> alphas(levels.size(), 200);
    // The tagged and untagged CMYK files hold the same inks, so how closely these match the
    // picture has no bearing on the comparison.
    const std::vector<quint8> inks = tableCMYKInks(picture);
    const QByteArray jpeg = encoded(picture, "jpeg", 95);
    const QByteArray png = encoded(picture, "png");
    const QByteArray deepPng = encoded(picture.convertToFormat(QImage::Format_RGBX64), "png");
    const QByteArray webp = encoded(picture, "webp", 100);
    const QByteArray greyJpeg = libjpegEncoded(picture, {.grey = true});
    const struct
    {
        const char* name;
        QByteArray tagged;
        QByteArray untagged;
    } cases[] = {
        {"RGB JPEG, grey profile", withJpegICCProfile(jpeg, grey), jpeg},
        {"colour palette PNG, grey profile",
         lowBitPng(24, 12, 8, true, indexes, kPatches, {iccpChunk(grey)}),
         lowBitPng(24, 12, 8, true, indexes, kPatches)},
        {"RGB PNG, grey profile", withPngICCProfile(png, grey), png},
        {"16-bit RGB PNG, grey profile", withPngICCProfile(deepPng, grey), deepPng},
        {"palette TIFF, grey profile", lowBitTiff(24, 12, 8, true, indexes, kPatches, grey),
         lowBitTiff(24, 12, 8, true, indexes, kPatches, {})},
        {"RGB TIFF, grey profile", rgbTiff(picture, grey), rgbTiff(picture, {})},
        {"WebP, grey profile", extendedWebp(webp, size, grey, {}),
         extendedWebp(webp, size, {}, {})},
        {"CMYK TIFF, grey profile", cmykTiff(inks, size, grey), cmykTiff(inks, size, {})},
        {"grey PNG, RGB profile", lowBitPng(24, 12, 8, false, levels, {}, {iccpChunk(rgb)}),
         lowBitPng(24, 12, 8, false, levels, {})},
        {"grey PNG with alpha, RGB profile", greyAlphaPng(24, 12, levels, alphas, {iccpChunk(rgb)}),
         greyAlphaPng(24, 12, levels, alphas)},
        {"grey JPEG, RGB profile", withJpegICCProfile(greyJpeg, rgb), greyJpeg},
        {"CMYK JPEG, RGB profile", adobeCMYKJpeg(inks, size, rgb), adobeCMYKJpeg(inks, size, {})},
    };
    g_messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
    // The second round repeats every decode to show that nothing is logged again. Seven cases put
    // the grey profile on an RGB picture, palettes and 16-bit samples among them, so 14 decodes
    // must share one line.
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            const QImage untagged = decoded(c.untagged);
            ASSERT_EQ(untagged.size(), size);
            EXPECT_EQ(worstDifference(decoded(c.tagged), untagged), 0);
        }
    }
    qInstallMessageHandler(previous);
    // Index 1 is the palette PNG, so the order of the cases matters here. Pixel (2, 2) lies in the
    // first patch. Checking its actual colour rules out that the tagged and untagged decodes agree
    // on a wrong one.
    const QImage palette = decoded(cases[1].tagged).convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(palette.pixel(2, 2), qRgb(220, 30, 30));
    // Counts how often each text occurs across all messages together, so a repeat is caught
    // wherever it was logged.
    const QString all = g_messages.join('\n');
    for (const char* line :
         {"describes grey colours, not those of the RGB pictures it came with; they are read as "
          "sRGB",
          "describes grey colours, not those of the CMYK pictures it came with; they are read "
          "as untagged CMYK",
          "describes RGB colours, not those of the grey pictures it came with; they are read as "
          "sRGB",
          "describes RGB colours, not those of the CMYK pictures it came with; they are read as "
          "untagged CMYK"})
        EXPECT_EQ(all.count(QLatin1String(line)), 1) << line << "\n" << all.toStdString();
}

// Grey pictures keep their grey profile, those with alpha too.
TEST(ProfiledPictureDecoding, GreyPicturesWithAlphaOrAsJpegTakeTheirGreyProfile)
{
    // The profile is linear, so stored level 128 must come out near 188. A result still at 128
    // would mean the profile was ignored.
    const QByteArray grey = linearGreyProfile();
    QImage picture(16, 8, QImage::Format_RGB32);
    picture.fill(qRgb(128, 128, 128));
    const std::vector<quint8> levels = levelsOf(picture);
    // Level 128 in linear light, encoded as sRGB.
    const int expected = int(std::lround(srgbEncoded(128 / 255.0) * 255));
    const struct
    {
        const char* name;
        QByteArray bytes;
        int alpha;
    } cases[] = {
        {"grey PNG with alpha",
         greyAlphaPng(16, 8, levels, std::vector<quint8>(levels.size(), 200), {iccpChunk(grey)}),
         200},
        {"grey JPEG", withJpegICCProfile(libjpegEncoded(picture, {.grey = true}), grey), 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QRgb got = decoded(c.bytes).convertToFormat(QImage::Format_ARGB32).pixel(8, 4);
        EXPECT_NEAR(qRed(got), expected, 2);
        EXPECT_NEAR(qGreen(got), expected, 2);
        EXPECT_NEAR(qBlue(got), expected, 2);
        // Alpha isn't a colour and must come through exactly: 200 as stored in the PNG, and 255
        // for the JPEG, which has none.
        EXPECT_EQ(qAlpha(got), c.alpha);
    }
}

// Repeats exactly from its fixed seed. qRgb keeps the low 8 bits of each channel, so the ramps
// wrap in larger pictures: in row 700 blue is 5600 modulo 256, or 224.
QImage noisePicture(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    quint32 seed = 77;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            image.setPixel(x, y, qRgb(int(seed >> 24), x * 4, y * 8));
        }
    return image;
}

// Profiles that describe nothing this picture can take: it shows as stored.
TEST(ProfiledPictureDecoding, ProfilesThatCannotApplyLeaveThePictureAsStored)
{
    // An ICC header takes 128 bytes, so the cut keeps the header but loses most of what it
    // announces.
    QByteArray unreadable = savedProfile(displayP3());
    unreadable.truncate(200);
    const QByteArray grey = srgbToneGreyProfile();
    const struct
    {
        const char* name;
        QByteArray icc;
    } cases[] = {
        {"cut short", unreadable},
        {"CMYK on RGB", savedProfile(tableCMYK())},
        {"colour space past the signed range", withColourSpace(grey, 0x80000001u)},
        {"colour space of all ones", withColourSpace(grey, 0xFFFFFFFFu)},
        {"no green tone curve", withTagRenamed(savedProfile(adobeRGB()), "gTRC", "gTRx")},
    };
    const QImage picture = noisePicture({40, 24});
    const QImage deep = picture.convertToFormat(QImage::Format_RGBX64);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same picture with 8 and with 16 bits for each channel, as a profile has to be turned
        // down at both depths.
        for (const QImage& stored : {picture, deep}) {
            const QByteArray png = encoded(stored, "png");
            EXPECT_EQ(worstDifference(decoded(withPngICCProfile(png, c.icc)), decoded(png)), 0);
        }
        // JPEG is lossy, so the reference is the untagged decode of the same bytes and not the
        // source picture.
        const QByteArray jpeg = encoded(picture, "jpeg", 95);
        EXPECT_EQ(worstDifference(decoded(withJpegICCProfile(jpeg, c.icc)), decoded(jpeg)), 0);
    }
}

// Decodes 17 pictures with 17 different profiles, gamma 1.5 to 2.3 in steps of 0.05, to push older
// entries out of the profile cache. The count has to exceed what the cache holds: if the cache
// grows, raise it too, or the caller no longer tests a profile being dropped. The decoded pictures
// themselves don't matter.
void turnTheProfileCacheOver()
{
    const QByteArray png = encoded(noisePicture({8, 8}), "png");
    for (int i = 0; i < 17; ++i) {
        const QByteArray icc = savedProfile(PhotoFixtures::rgbProfile(
            {0.64, 0.33, 0.30, 0.60, 0.15, 0.06}, false, cmsBuildGamma(nullptr, 1.5 + i * 0.05)));
        decoded(withPngICCProfile(png, icc));
    }
}

// Follows one unusable profile through its life: repeated failures, eviction from the cache, a new
// attempt, and process exit. The picture must come out as stored each time.
TEST(ProfiledPictureDecoding, AProfileWithoutAWayToSRGBIsLoggedOnceAndNeverAborts)
{
    const QByteArray icc = displayP3WithoutRedCurve();
    const QImage picture = noisePicture({32, 16});
    const QByteArray png = encoded(picture, "png");
    const QByteArray deepPng = encoded(picture.convertToFormat(QImage::Format_RGBX64), "png");
    const QByteArray jpeg = encoded(picture, "jpeg", 95);

    g_messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
    // The 8-bit PNG and the JPEG count as one kind, so their four decodes over two rounds share
    // one log line, and the two 16-bit decodes share another.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(worstDifference(decoded(withPngICCProfile(png, icc)), decoded(png)), 0);
        EXPECT_EQ(worstDifference(decoded(withPngICCProfile(deepPng, icc)), decoded(deepPng)), 0);
        EXPECT_EQ(worstDifference(decoded(withJpegICCProfile(jpeg, icc)), decoded(jpeg)), 0);
    }
    qInstallMessageHandler(previous);
    // One line for each kind of picture the profile failed on, however often it is decoded.
    EXPECT_EQ(g_messages.filter(QRegularExpression("cannot be converted.*8-bit RGB")).size(), 1)
        << g_messages.join('\n').toStdString();
    // The two patterns can't match each other's line, as "16-bit" doesn't contain "8-bit".
    EXPECT_EQ(g_messages.filter(QRegularExpression("cannot be converted.*16-bit RGB")).size(), 1)
        << g_messages.join('\n').toStdString();

    // The failed profile leaves the cache when it turns over, and at exit.
    turnTheProfileCacheOver();
    // With the earlier entry pushed out, the profile has to be read and fail afresh, with the same
    // harmless result. The handler is already restored, so a new log line here isn't counted.
    EXPECT_EQ(worstDifference(decoded(withPngICCProfile(png, icc)), decoded(png)), 0);
    // This style starts the test program anew for the child instead of only forking, which matters
    // once other threads may be running. The child runs this test from its start up to the
    // statement below.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Both depths are decoded first, so the failed profile has been in use when std::exit runs the
    // destructors of static objects. An abort during that cleanup would end the child by a signal
    // instead of with code 0.
    EXPECT_EXIT(
        {
            decoded(withPngICCProfile(png, icc));
            decoded(withPngICCProfile(deepPng, icc));
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// The caller may keep its own reference to the picture: the conversion works on its own copy,
// detached once, never by each band at the same time.
TEST(ProfiledPictureDecoding, APictureTheCallerStillHoldsIsConvertedOnACopy)
{
    const QByteArray p3 = savedProfile(displayP3());
    const QByteArray cmyk = savedProfile(tableCMYK());
    const QImage shallow = noisePicture({64, 1024});
    for (const QImage& held : {shallow.convertToFormat(QImage::Format_RGBX64),
                               shallow.convertToFormat(QImage::Format_RGBA64)}) {
        // A deep copy, which shares no pixels with held. A plain assignment would share them, and
        // a write into the shared pixels would then change both sides of the comparison unnoticed.
        const QImage before = held.copy();
        // Here the converter gets a temporary that nobody else holds. The shared picture must give
        // the same result.
        const QImage alone = ColorProfileConverter::convertedToSRGB(held.copy(), p3);
        const QImage converted = ColorProfileConverter::convertedToSRGB(held, p3);
        EXPECT_EQ(held, before);
        EXPECT_EQ(converted, alone);
        // Guards against a conversion that does nothing, which would pass the two checks above.
        EXPECT_NE(converted, before);
    }
    QImage destination(64, 1024, QImage::Format_RGB32);
    destination.fill(Qt::black);
    // Shares its pixels with destination from here on, so the conversion has to detach destination
    // before it writes the first row.
    const QImage held = destination;
    const std::vector<quint8> inks = tableCMYKInks(shallow);
    // Each pixel has four inks of one byte, so a row is 64 * 4 = 256 bytes long.
    ColorProfileConverter::convertCMYKRows(inks.data(), 64 * 4, false, cmyk, destination);
    // The source has green 12 and blue 224 at this pixel, so rows written into the shared pixels
    // would no longer read as black.
    EXPECT_EQ(held.pixel(3, 700), qRgb(0, 0, 0));
    // Inks rounded to 8 bits move noise by a few levels.
    EXPECT_LE(worstDifference(destination, shallow), 6);
}

} // namespace
