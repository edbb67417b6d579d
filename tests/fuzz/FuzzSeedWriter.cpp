// Writes the seed inputs of the fuzz corpus with the project's own writers:
// fuzz_seed_writer <corpus folder>. Found crash inputs are added beside them by hand.
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <cstdio>

#include "model/CanvasComponentPackage.h"
#include "model/ProjectCodec.h"
#include "tests/export/SoundFixtures.h"
#include "tests/model/ComponentFixtures.h"
#include "tests/model/ImageFixtures.h"
#include "tests/rendering/ProfiledPictureFixtures.h"

namespace {

void write(const QString& folder, const QByteArray& bytes)
{
    QDir().mkpath(folder);
    const QString name = QString::fromLatin1(
        QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(16));
    QFile file(QDir(folder).filePath("seed-" + name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::fprintf(stderr, "%s could not be written\n", qPrintable(file.fileName()));
}

ProjectEnvelope richProject()
{
    ProjectEnvelope envelope = ProjectEnvelope::emptyProject(QStringLiteral("Seed"));
    Project& project = envelope.state.project;
    project.assets = {Asset::make("a1", AssetSource::managedFile("Assets/originals/a.png"),
                                  MediaType::image, QStringLiteral("a.png"))};
    Slide first;
    first.id = QStringLiteral("s1");
    first.assetId = QStringLiteral("a1");
    first.textBlocks = {ComponentFixtures::textBlock("t1", "Hello")};
    RichTextBlock rich{.id = QStringLiteral("r1"), .text = QStringLiteral("Bold and blue")};
    rich.applyRunStyle(RichTextRunStyle{.fontWeight = 700}, {0, 4});
    rich.applyRunStyle(RichTextRunStyle{.colorHex = QStringLiteral("#0000FF")}, {9, 4});
    first.richTextBlocks = {rich};
    first.shapeOverlays = {ComponentFixtures::shape("sh1")};
    Slide second;
    second.id = QStringLiteral("s2");
    second.layout = SlideLayout::collage;
    project.slides = {first, second};
    envelope.state.selectedSlideId = QStringLiteral("s2");
    return envelope;
}

// Small photos for the whole picture path: the narrow formats under a grey profile, a profile
// that cannot reach sRGB, PNG gamma chunks, profiled CMYK, every container's EXIF and profile,
// files cut short or damaged inside, profiles for other colours than the picture's, print TIFFs
// in every layout, with and without a profile that converts, and an animation.
QList<QByteArray> pictureSeeds()
{
    using namespace PhotoFixtures;
    using namespace ProfiledPictureFixtures;
    const QByteArray grey = srgbToneGreyProfile();
    const QByteArray broken = displayP3WithoutRedCurve();
    const QByteArray p3 = savedProfile(displayP3());
    QList<QByteArray> seeds;
    for (const int bits : {1, 2, 4})
        seeds.append(lowBitPng(13, 5, bits, false, levelRamp(13, 5, bits), {}, {iccpChunk(grey)}));
    seeds.append(lowBitPng(13, 5, 4, true, levelRamp(13, 5, 4), greyEntries(4), {iccpChunk(grey)}));
    seeds.append(lowBitPng(
        13, 5, 2, true, levelRamp(13, 5, 2),
        {qRgb(200, 40, 10), qRgb(30, 140, 220), qRgb(250, 250, 0), qRgba(10, 90, 10, 128)},
        {iccpChunk(grey)}));
    seeds.append(lowBitTiff(13, 5, 4, true, levelRamp(13, 5, 4), greyEntries(4), grey));
    seeds.append(lowBitTiff(13, 5, 1, false, levelRamp(13, 5, 1), {}, grey));

    QImage photo(24, 16, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x * 10, y * 15, 255 - x * 10));
    const QByteArray png = encoded(photo, "png");
    const QByteArray jpeg = encoded(photo, "jpeg", 80);
    seeds.append(withPngICCProfile(png, broken));
    seeds.append(withJpegICCProfile(jpeg, broken));
    seeds.append(
        withPngICCProfile(encoded(photo.convertToFormat(QImage::Format_RGBX64), "png"), broken));
    seeds.append(withPngChunks(png, {gammaChunk(55556)}));
    seeds.append(withPngChunks(
        png, {gammaChunk(45455),
              chromaticitiesChunk({0.3127, 0.3290, 0.680, 0.320, 0.265, 0.690, 0.150, 0.060})}));
    seeds.append(withPngChunks(png, {pngChunk("sRGB", QByteArray(1, '\0')), gammaChunk(55556)}));
    seeds.append(withPngICCProfile(png, withColourSpace(grey, 0x80000001u)));

    const QByteArray cmyk = savedProfile(tableCMYK(64));
    const std::vector<quint8> inks = tableCMYKInks(photo);
    seeds.append(adobeCMYKJpeg(inks, photo.size(), cmyk));
    seeds.append(cmykTiff(inks, photo.size(), cmyk));
    seeds.append(cmykTiff(inks, photo.size(), cmyk, 16));

    for (const int orientation : {3, 6, 8})
        seeds.append(withExifOrientation(withJpegICCProfile(jpeg, p3), orientation));
    const QByteArray webp = encoded(photo, "webp", 100);
    seeds.append(
        extendedWebp(webp, photo.size(), p3, QByteArray("Exif\0\0", 6) + exifOrientationBlock(6)));
    seeds.append(extendedWebp(webp, photo.size(), grey, {}));

    // Cut short inside the pixels.
    for (const QByteArray& whole : {png, jpeg, seeds.at(0), cmykTiff(inks, photo.size(), cmyk)})
        seeds.append(whole.left(whole.size() * 2 / 3));

    // A phone photo damaged inside its data, and one with harmless bytes before its end.
    const QByteArray phone = phoneStyleJpeg({160, 120});
    seeds.append(withScanDamage(phone, 6, 0.5, 512));
    seeds.append(withBytesBeforeTheEnd(phone));
    // Arithmetic coding and restart intervals, whole and damaged inside.
    const QImage small = phoneStylePicture({160, 120});
    const QByteArray arithmetic = libjpegEncoded(small, {.arithmetic = true});
    const QByteArray restarts = libjpegEncoded(small, {.restartRows = 1});
    seeds.append(arithmetic);
    seeds.append(withScanDamage(arithmetic, 3, 0.5, 256));
    seeds.append(restarts);
    seeds.append(withIntervalDamage(restarts, 2, 3, 0.5));

    // Profiles for other colours than the picture's, and grey ones that fit.
    seeds.append(withJpegICCProfile(jpeg, grey));
    seeds.append(withJpegICCProfile(libjpegEncoded(photo, {.grey = true}), p3));
    seeds.append(rgbTiff(photo, grey));
    std::vector<quint8> levels, alphas;
    for (int i = 0; i < 13 * 5; ++i) {
        levels.push_back(quint8(i * 4));
        alphas.push_back(quint8(255 - i * 3));
    }
    seeds.append(greyAlphaPng(13, 5, levels, alphas, {iccpChunk(grey)}));
    seeds.append(greyAlphaPng(13, 5, levels, alphas, {iccpChunk(p3)}));

    // Print TIFFs in every layout, and one whose profile cannot convert.
    std::vector<quint8> alpha(size_t(photo.width()) * size_t(photo.height()));
    for (size_t i = 0; i < alpha.size(); ++i)
        alpha[i] = quint8(i * 7);
    for (const CmykTiffLayout& layout :
         {CmykTiffLayout{.tile = {16, 16}}, CmykTiffLayout{.bits = 16, .planes = true},
          CmykTiffLayout{.alpha = alpha},
          CmykTiffLayout{.tile = {16, 16}, .planes = true, .alpha = alpha, .associated = true}})
        seeds.append(cmykTiff(inks, photo.size(), cmyk, layout));
    seeds.append(cmykTiff(inks, photo.size(), withTagRenamed(cmyk, "A2B0", "A2Bx")));
    // Print TIFFs without a profile that converts, which are read as untagged inks.
    seeds.append(cmykTiff(inks, photo.size(), {}, 16));
    seeds.append(cmykTiff(inks, photo.size(), {},
                          {.tile = {16, 16}, .planes = true, .alpha = alpha, .associated = true}));
    seeds.append(cmykTiff(inks, photo.size(), withTagRenamed(cmyk, "A2B0", "A2Bx"),
                          {.bits = 16, .planes = true, .alpha = alpha}));

    // RGB and grey TIFFs wider than a preview, in the layouts read row by row.
    std::vector<quint8> rgbValues, greyValues, greyAlpha;
    for (int i = 0; i < 100 * 20; ++i) {
        rgbValues.insert(rgbValues.end(), {quint8(i % 100 / 10 * 25), quint8(i / 100 * 12), 90});
        greyValues.push_back(quint8(i % 100 / 10 * 25));
        greyAlpha.push_back(quint8(i / 100 * 12));
    }
    seeds.append(layeredTiff(PHOTOMETRIC_RGB, 3, rgbValues, {100, 20}, {},
                             {.bits = 16, .tile = {32, 16}, .planes = true}));
    seeds.append(layeredTiff(PHOTOMETRIC_MINISBLACK, 1, greyValues, {100, 20}, grey,
                             {.alpha = greyAlpha, .associated = true}));

    // An optimised palette sticker: partial alpha from its tRNS chunk, wider than a preview.
    QList<QRgb> entries;
    for (int a = 0; a < 8; ++a)
        entries.append(qRgba(0, 0, 0, a * 32));
    entries += {qRgba(30, 90, 200, 128), qRgb(240, 120, 20)};
    std::vector<quint8> indices(120 * 40);
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = i % 120 < 60 ? 9 : i / 120 >= 32 ? quint8(i % 120 / 15) : 8;
    seeds.append(lowBitPng(120, 40, 8, true, indices, entries));

    // An animated WebP shot on its side in Display P3.
    seeds.append(animatedWebp({photo, photo.mirrored(true, false)}, 100, p3,
                              QByteArray("Exif\0\0", 6) + exifOrientationBlock(6)));
    return seeds;
}

// MPEG-1 layer III frames at 128 kbit/s and 44.1 kHz, silent: what the soundtrack check reads of
// an MP3 is its tags and the chain of frame headers.
QByteArray mp3Frames(int count)
{
    QByteArray frames;
    for (int i = 0; i < count; ++i) {
        QByteArray frame(417, '\0');
        frame[0] = char(0xFF);
        frame[1] = char(0xFB);
        frame[2] = char(0x90);
        frame[3] = char(0x64);
        frames += frame;
    }
    return frames;
}

// An ID3v2.4 tag of `padding` zeros, its size in the tag's seven-bit bytes.
QByteArray id3Tag(int padding)
{
    QByteArray tag("ID3\x04\x00\x00", 6);
    for (int shift = 21; shift >= 0; shift -= 7)
        tag += char((padding >> shift) & 0x7F);
    return tag + QByteArray(padding, '\0');
}

// MP3s as encoders and editors leave them, and the other formats named .mp3 the check refuses.
QList<QByteArray> mp3Seeds()
{
    const QByteArray frames = mp3Frames(6);
    const QByteArray wav = QByteArray("RIFF\x24\x00\x00\x00WAVEfmt ", 16) + QByteArray(16, '\1') +
                           QByteArray("data\x00\x00\x00\x00", 8);
    QByteArray shortTag = id3Tag(20);
    shortTag[9] = char(17); // three bytes of the tag past the size it states
    return {
        frames,
        id3Tag(64) + frames,
        id3Tag(16) + QByteArray(300, '\0') + frames + QByteArray("TAG") + QByteArray(125, ' '),
        QByteArray(3, '\0') + frames,
        QByteArray(5, '\0') + id3Tag(8) + frames.left(1000),
        id3Tag(8) + wav,
        // Other bytes before the first frame, as players read past them.
        SoundFixtures::apeTag({{"Artist", "Someone"}}) + frames,
        frames.mid(2),
        shortTag + frames,
        QByteArray(2, '\0') + QByteArray("OggS\x00\x02", 6) + QByteArray(40, '\0'),
    };
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "usage: fuzz_seed_writer <corpus folder>\n");
        return 2;
    }
    const QDir corpus(app.arguments().at(1));
    const ProjectCodec codec;
    for (const ProjectEnvelope& envelope :
         {ProjectEnvelope::emptyProject(QStringLiteral("Empty")), richProject()}) {
        const auto bytes = codec.encode(envelope);
        if (!bytes) {
            std::fprintf(stderr, "a seed project is invalid: %s\n",
                         qPrintable(bytes.error().description()));
            return 1;
        }
        write(corpus.filePath("project_codec"), *bytes);
        write(corpus.filePath("project_validator"), *bytes);
    }

    using namespace ComponentFixtures;
    const auto package = CanvasComponentPackage::make(
        {textComponent("c1", "Title"),
         component("c2", "Badge",
                   {CanvasComponentObject(shape("sh")),
                    CanvasComponentObject(icon("i", IconOverlayProvider::sfSymbols, "star"))})});
    if (!package) {
        std::fprintf(stderr, "the seed component package is invalid\n");
        return 1;
    }
    write(corpus.filePath("component_package"), *CanvasComponentPackageCodec::encode(*package));

    using namespace ImageFixtures;
    const QList<QByteArray> images = {png(20, 10),
                                      jpeg(30, 40),
                                      jpeg(30, 40, 0xC2),
                                      gif(8, 8, 8, 8),
                                      webpLossy(16, 9),
                                      webpLossless(16, 9),
                                      webpExtended(64, 1),
                                      ImageFixtures::tiff(true, 5, 7, false),
                                      ImageFixtures::tiff(false, 5, 7, true)};
    for (const QByteArray& image : images) {
        write(corpus.filePath("image_header_reader"), image);
        write(corpus.filePath("media_intake_policy"), QByteArray(1, '\0') + image);
        write(corpus.filePath("media_intake_policy"), QByteArray(1, '\1') + image);
    }

    for (const QByteArray& picture : pictureSeeds())
        write(corpus.filePath("picture_decoding"), picture);

    for (const QByteArray& soundtrack : mp3Seeds())
        write(corpus.filePath("mp3_signature"), soundtrack);

    for (const char* path :
         {"M0 0 L10 10 H5 V2 Z", "M2 2 C 3 4 5 6 7 8 S 9 9 10 10 Q 1 2 3 4 T 5 5",
          "m1.5.5-3 2e1 a5 5 0 1 1 10 0 z", "M0 0 A 1 1 0 0 1 10 0 A 5 5 30 1 0 0 5"})
        write(corpus.filePath("svg_path_parser"), QByteArray(path));

    // The rich-text target reads its input as a recipe of text, runs and one command.
    for (const char* recipe :
         {"\x05\x00\x41\x00\x42\x00\x43\x00\x44\x00\x45\x02\x00\x01\x00\x03\x01\x01\x00\x00\x00"
          "\x01\x01\x01\x00\x00\x00\x03\x01\x00\x02",
          "\x03\x00\x61\x00\x62\x00\x63\x01\x02\xff\xff\xff\x00\x03\x01\x02\x03\x04\x05\x06\x07"
          "\x08\x01\x02\x01\x00\x00\x06\x07"})
        write(corpus.filePath("rich_text"), QByteArray(recipe, qsizetype(std::strlen(recipe)) + 8));
    return 0;
}
