/*
 * Synthesises large test photos and writes them as JPEG or TIFF, so nothing has to be kept on disk
 * as a sample. A formula gives the light at each pixel, the ink writers turn it into CMYK, and the
 * encoders pull the pixels through a one-row buffer, so this code holds no uncompressed picture.
 * The noise comes from a seeded generator whose state is carried from pixel to pixel, so the
 * content repeats only if pixels are visited in the same order. Camera photos take a second step,
 * in which a finished JPEG gets a hand-built Exif block with a thumbnail decoded from that same
 * JPEG.
 */
#include "tools/bench/LargePhotoFiles.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <lcms2.h>
#include <tiffio.h>
#include <vector>

#include "tests/rendering/JpegWriting.h"

namespace {

struct Light
{
    double r, g, b; // 0 to 1
};

// Sky, a horizon and a few soft shapes; with grain, a little noise on every pixel.
Light lightAt(int x, int y, QSize size, quint32* grain)
{
    // Position is taken as a fraction of the size, so every resolution shows the same scene, only
    // sampled more or less finely.
    const double u = double(x) / size.width();
    const double v = double(y) / size.height();
    const double wave = 0.5 + 0.5 * std::sin(u * 9.0 + std::cos(v * 5.0) * 2.0);
    const double shape = 0.5 + 0.5 * std::cos(std::hypot(u - 0.6, v - 0.4) * 18.0);
    Light light{0.25 + 0.6 * (1 - v) * wave, 0.2 + 0.5 * shape * v + 0.2 * u,
                0.35 + 0.55 * (1 - v) - 0.2 * shape};
    // A null grain makes the result depend on position alone. Otherwise the caller's generator
    // state moves on three steps per pixel, and the top byte is used because the low bits of such
    // a generator repeat quickly. The offset stays within 0.012 either way, about 3 levels of 255.
    if (grain) {
        for (double* channel : {&light.r, &light.g, &light.b}) {
            *grain = *grain * 1664525u + 1013904223u;
            *channel += (double(*grain >> 24) - 128.0) / 128.0 * 0.012;
        }
    }
    // The formulas with grain stay roughly between 0.13 and 0.92, so the clamps change nothing
    // today. They keep the 0 to 1 range that the ink and byte conversions rely on if the constants
    // are altered.
    light.r = std::clamp(light.r, 0.0, 1.0);
    light.g = std::clamp(light.g, 0.0, 1.0);
    light.b = std::clamp(light.b, 0.0, 1.0);
    return light;
}

// Complementary inks with part of the grey taken by black, as separations are made.
void inksFor(const Light& light, quint8* out)
{
    const double c = 1 - light.r, m = 1 - light.g, y = 1 - light.b;
    // Taking only 70% of the common grey keeps k at 0.7 or less, so rest is at least 0.3 and the
    // divisions below are defined even for pure black.
    const double k = std::min({c, m, y}) * 0.7;
    const double rest = 1 - k;
    // Here 255 means full ink. Light of 0.5, 0.4, 0.2 gives c 0.5, m 0.6, y 0.8 and k 0.35, which
    // is written as 59, 98, 177, 89.
    out[0] = quint8(std::lround((c - k) / rest * 255));
    out[1] = quint8(std::lround((m - k) / rest * 255));
    out[2] = quint8(std::lround((y - k) / rest * 255));
    out[3] = quint8(std::lround(k * 255));
}

// Little CMS calls this for each grid node of the profile's device-to-Lab table, with inks as
// 16-bit values where 65535 is full. Bare paper gives 0.93 in all three channels, a neutral L of
// about 97; full black leaves only the 0.01 floor, an L of about 9.
cmsInt32Number inksToLab(const cmsUInt16Number in[], cmsUInt16Number out[], void*)
{
    // Each ink takes its share of the paper's light through a 1.8 gamma; black takes from all.
    const double k = 1 - in[3] / 65535.0;
    double rgb[3];
    for (int i = 0; i < 3; ++i)
        rgb[i] = std::pow(1 - in[i] / 65535.0, 1.8) * std::pow(k, 1.8) * 0.92 + 0.01;
    const cmsCIEXYZ xyz{0.4361 * rgb[0] + 0.3851 * rgb[1] + 0.1431 * rgb[2],
                        0.2225 * rgb[0] + 0.7169 * rgb[1] + 0.0606 * rgb[2],
                        0.0139 * rgb[0] + 0.0971 * rgb[1] + 0.7141 * rgb[2]};
    cmsCIELab lab;
    cmsXYZ2Lab(cmsD50_XYZ(), &lab, &xyz);
    cmsFloat2LabEncoded(out, &lab);
    // Returning zero would make Little CMS stop sampling the table.
    return TRUE;
}

cmsInt32Number labToInks(const cmsUInt16Number in[], cmsUInt16Number out[], void*)
{
    cmsCIELab lab;
    cmsLabEncoded2Float(&lab, in);
    // Roughly the inverse: lightness to black, the opponent axes to the colour inks.
    const double light = std::clamp(lab.L / 100.0, 0.0, 1.0);
    const double a = std::clamp(lab.a / 128.0, -1.0, 1.0);
    const double b = std::clamp(lab.b / 128.0, -1.0, 1.0);
    // Positive a, towards red, takes cyan away and adds magenta; positive b adds yellow. For L 50,
    // a 64, b 0 the inks are 0.25, 0.75, 0.5 and 0.3. The clamps keep strong colours inside the
    // 16-bit range.
    const double ink[4] = {
        std::clamp(1 - light - a * 0.5, 0.0, 1.0), std::clamp(1 - light + a * 0.5, 0.0, 1.0),
        std::clamp(1 - light + b * 0.5, 0.0, 1.0), std::clamp((1 - light) * 0.6, 0.0, 1.0)};
    for (int i = 0; i < 4; ++i)
        out[i] = cmsUInt16Number(std::lround(ink[i] * 65535));
    return TRUE;
}

// libjpeg into a growing memory buffer, row by row from `fill`.
template <class Fill>
QByteArray compressJpeg(QSize size, int components, J_COLOR_SPACE space, const QByteArray& icc,
                        const Fill& fill, int quality = 90)
{
    // One buffer serves all rows and its address is handed out each time, so a row must be
    // consumed before the next is asked for.
    std::vector<quint8> row(size_t(size.width()) * size_t(components));
    return PhotoFixtures::libjpegWritten(size, space, components, quality, {}, icc, [&](int y) {
        fill(y, row.data());
        return row.data();
    });
}

// Little-endian TIFF directories, as the Exif blocks of most phones are.
class ExifWriter
{
public:
    // The value already holds its final little-endian bytes; directory() only decides where they
    // go.
    struct Entry
    {
        quint16 tag;
        quint16 type; // 2 ASCII, 3 SHORT, 4 LONG
        QByteArray value;
    };

    // The terminating zero is part of an ASCII value and is counted in its length.
    static Entry ascii(quint16 tag, const QByteArray& text) { return {tag, 2, text + '\0'}; }
    static Entry shortValue(quint16 tag, quint16 value) { return {tag, 3, le(value, 2)}; }
    static Entry longValue(quint16 tag, quint32 value) { return {tag, 4, le(value, 4)}; }

    // A directory at `offset` of the TIFF data, its long values placed right after it.
    static QByteArray directory(QList<Entry> entries, quint32 offset, quint32 next = 0)
    {
        // Entries are written in the order given, and TIFF wants them ascending by tag, so callers
        // must list them that way.
        QByteArray table = le(quint32(entries.size()), 2);
        QByteArray data;
        // The entry count takes 2 bytes, each entry 12 and the link to the next directory 4. Five
        // entries at offset 8 therefore put the first long value at 8 + 2 + 60 + 4 = 74.
        const quint32 dataStart = offset + 2 + quint32(entries.size()) * 12 + 4;
        for (const Entry& entry : entries) {
            // ASCII counts its bytes; the SHORT and LONG entries made here hold a single number.
            const quint32 count = entry.type == 2 ? quint32(entry.value.size()) : 1;
            table += le(entry.tag, 2) + le(entry.type, 2) + le(count, 4);
            // Values of up to four bytes sit in the entry itself, padded with zeros; longer ones
            // are replaced by their offset from the start of the TIFF data.
            if (entry.value.size() <= 4) {
                table += entry.value.leftJustified(4, '\0');
            } else {
                table += le(dataStart + quint32(data.size()), 4);
                data += entry.value;
                // Padding to an even length keeps the next value on a word boundary, as TIFF
                // requires. The entry's count leaves the pad byte out.
                if (data.size() % 2)
                    data += '\0';
            }
        }
        return table + le(next, 4) + data;
    }

    static QByteArray le(quint32 value, int bytes)
    {
        QByteArray out;
        for (int i = 0; i < bytes; ++i)
            out += char((value >> (8 * i)) & 0xFF);
        return out;
    }
};

// The small picture phones store in the Exif block beside the photo (160 by 120 for 4:3, as
// stored, not turned), made once per photo.
QByteArray exifThumbnailOf(const QByteArray& jpeg)
{
    static QHash<size_t, QByteArray> made;
    const size_t key = qHash(jpeg);
    if (const auto found = made.constFind(key); found != made.cend())
        return found.value();
    QBuffer source;
    source.setData(jpeg);
    QImageReader reader(&source, "jpeg");
    // The thumbnail must keep the stored orientation, since the Exif tag describes how to turn the
    // photo.
    reader.setAutoTransform(false);
    reader.setScaledSize(reader.size().scaled(160, 160, Qt::KeepAspectRatio));
    QByteArray thumbnail;
    QBuffer target(&thumbnail);
    target.open(QIODevice::WriteOnly);
    const QImage picture = reader.read();
    if (picture.isNull() || !picture.save(&target, "JPEG", 80))
        thumbnail.clear();
    // A failed thumbnail is remembered too, as an empty array, and cameraExif then leaves the
    // thumbnail directory out.
    made.insert(key, thumbnail);
    return thumbnail;
}

QByteArray cameraExif(int shot, quint16 orientation, const QByteArray& thumbnail)
{
    using W = ExifWriter;
    // Shot 75 is stamped 09:01:15. The time repeats after 3600 shots, while the unique id still
    // tells them apart.
    const int second = shot % 60;
    const int minute = (shot / 60) % 60;
    const QByteArray time = QByteArray("2024:07:14 09:") +
                            QByteArray::number(minute).rightJustified(2, '0') + ':' +
                            QByteArray::number(second).rightJustified(2, '0');
    const QByteArray uniqueId = QByteArray::number(0x5EED0000 + shot, 16).rightJustified(32, '0');
    QList<W::Entry> first{W::ascii(0x010F, "Brelvo Test Camera"), W::ascii(0x0110, "Phone 12 Pro"),
                          W::shortValue(0x0112, orientation), W::ascii(0x0132, time),
                          W::longValue(0x8769, 0)};
    // Neither pointer changes a directory's size.
    const quint32 exifOffset = 8 + quint32(W::directory(first, 8).size());
    first.last() = W::longValue(0x8769, exifOffset);
    const QByteArray exif =
        W::directory({W::ascii(0x9003, time), W::ascii(0xA420, uniqueId)}, exifOffset);
    const quint32 thumbnailDirectory = exifOffset + quint32(exif.size());
    QList<W::Entry> pictureEntries{W::shortValue(0x0103, 6), W::longValue(0x0201, 0),
                           W::longValue(0x0202, quint32(thumbnail.size()))};
    const quint32 thumbnailOffset =
        thumbnailDirectory + quint32(W::directory(pictureEntries, thumbnailDirectory).size());
    pictureEntries[1] = W::longValue(0x0201, thumbnailOffset);
    const QByteArray ifd0 = W::directory(first, 8, thumbnail.isEmpty() ? 0 : thumbnailDirectory);
    QByteArray tiff = QByteArray("II*\0", 4) + W::le(8, 4) + ifd0 + exif;
    if (!thumbnail.isEmpty())
        tiff += W::directory(pictureEntries, thumbnailDirectory) + thumbnail;
    // The explicit lengths keep the embedded zero bytes. All offsets count from the "II" mark, not
    // from this prefix.
    return QByteArray("Exif\0\0", 6) + tiff;
}

// `noise` adds that much sensor noise (in levels of 255) on top of the grain.
QByteArray rgbJpeg(QSize size, quint32 grain, int noise = 0, int quality = 90)
{
    return compressJpeg(
        size, 3, JCS_RGB, {},
        [&](int y, quint8* row) {
            for (int x = 0; x < size.width(); ++x, row += 3) {
                const Light light = lightAt(x, y, size, &grain);
                const double channels[3] = {light.r, light.g, light.b};
                for (int c = 0; c < 3; ++c) {
                    int level = int(std::lround(channels[c] * 255));
                    if (noise > 0) {
                        grain = grain * 1664525u + 1013904223u;
                        // A noise of 12 takes the byte modulo 25 and subtracts 12, giving -12 to
                        // 12. The sum is clamped before narrowing, as a byte would wrap.
                        level += int(grain >> 24) % (2 * noise + 1) - noise;
                    }
                    row[c] = quint8(std::clamp(level, 0, 255));
                }
            }
        },
        quality);
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Empty bytes mean encoding failed, and testing them first avoids creating or truncating the
    // file.
    return !bytes.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

namespace LargePhotoFiles {

QByteArray printerProfile()
{
    cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(profile, 2.4);
    cmsSetDeviceClass(profile, cmsSigOutputClass);
    cmsSetColorSpace(profile, cmsSigCmykData);
    cmsSetPCS(profile, cmsSigLabData);
    cmsPipeline* aToB = cmsPipelineAlloc(nullptr, 4, 3);
    // 17 grid points for each of four inks make 83,521 nodes, each computed by the callback;
    // colours between them are interpolated.
    cmsStage* toLab = cmsStageAllocCLut16bit(nullptr, 17, 4, 3, nullptr);
    cmsStageSampleCLut16bit(toLab, inksToLab, nullptr, 0);
    cmsPipelineInsertStage(aToB, cmsAT_END, toLab);
    cmsWriteTag(profile, cmsSigAToB0Tag, aToB);
    cmsPipeline* bToA = cmsPipelineAlloc(nullptr, 3, 4);
    cmsStage* toInks = cmsStageAllocCLut16bit(nullptr, 17, 3, 4, nullptr);
    cmsStageSampleCLut16bit(toInks, labToInks, nullptr, 0);
    cmsPipelineInsertStage(bToA, cmsAT_END, toInks);
    cmsWriteTag(profile, cmsSigBToA0Tag, bToA);
    cmsWriteTag(profile, cmsSigMediaWhitePointTag, cmsD50_XYZ());
    // Writing a tag stores a copy, so the pipelines can go now, and each takes its inserted stage
    // with it.
    cmsPipelineFree(aToB);
    cmsPipelineFree(bToA);
    cmsUInt32Number length = 0;
    // The first call, without a buffer, only reports the size needed.
    cmsSaveProfileToMem(profile, nullptr, &length);
    QByteArray icc(qsizetype(length), 0);
    cmsSaveProfileToMem(profile, icc.data(), &length);
    cmsCloseProfile(profile);
    return icc;
}

bool writeRgbJpeg(const QString& path, QSize size)
{
    return writeFile(path, rgbJpeg(size, 7));
}

QByteArray cameraJpeg(QSize size, int scene)
{
    // A phone's sensor noise at indoor light, kept by its high quality setting.
    return withCameraExif(rgbJpeg(size, 7 + quint32(scene) * 7919, 12, 96), 0, 1);
}

QByteArray withCameraExif(const QByteArray& jpeg, int shot, quint16 orientation)
{
    if (!jpeg.startsWith("\xFF\xD8"))
        return {};
    // Skips the start-of-image marker, which is written again below.
    qsizetype rest = 2;
    // The writer's first application segment (JFIF, or an earlier Exif) gives way.
    if (jpeg.size() >= 6 && quint8(jpeg[2]) == 0xFF && (quint8(jpeg[3]) & 0xF0) == 0xE0)
        rest = 4 + ((quint8(jpeg[4]) << 8) | quint8(jpeg[5]));
    const QByteArray exif = cameraExif(shot, orientation, exifThumbnailOf(jpeg));
    // The length is big-endian, unlike the TIFF data inside, and has 16 bits, so the Exif block
    // may take at most 65,533 bytes.
    const qsizetype length = exif.size() + 2;
    return QByteArray("\xFF\xD8\xFF\xE1", 4) + char(length >> 8) + char(length & 0xFF) + exif +
           jpeg.mid(rest);
}

bool writeCmykJpeg(const QString& path, QSize size, const QByteArray& icc)
{
    // Same seed and pixel order as writeRgbJpeg, so both files show the same scene with the same
    // grain.
    quint32 grain = 7;
    return writeFile(path, compressJpeg(size, 4, JCS_CMYK, icc, [&](int y, quint8* row) {
                         for (int x = 0; x < size.width(); ++x, row += 4) {
                             inksFor(lightAt(x, y, size, &grain), row);
                             for (int i = 0; i < 4; ++i)
                                 row[i] = quint8(255 - row[i]); // Adobe's: 255 is no ink
                         }
                     }));
}

namespace {

// LZW strips of 8 rows with the horizontal predictor, `samples` 8-bit samples a pixel from
// `fill(x, y, out)`.
template <class Fill>
bool writeLzwTiff(const QString& path, QSize size, uint16_t photometric, int samples,
                  const QByteArray& icc, Fill fill)
{
    TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tiff)
        return false;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(size.width()));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(size.height()));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(samples));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, photometric);
    if (photometric == PHOTOMETRIC_SEPARATED)
        TIFFSetField(tiff, TIFFTAG_INKSET, uint16_t(INKSET_CMYK));
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_LZW));
    // The predictor belongs to the LZW codec, so libtiff accepts it only once the compression is
    // set.
    TIFFSetField(tiff, TIFFTAG_PREDICTOR, uint16_t(PREDICTOR_HORIZONTAL));
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(8));
    if (!icc.isEmpty())
        TIFFSetField(tiff, TIFFTAG_ICCPROFILE, uint32_t(icc.size()), icc.constData());
    std::vector<quint8> row(size_t(size.width()) * size_t(samples));
    bool written = true;
    for (int y = 0; y < size.height() && written; ++y) {
        // The whole row is filled afresh each time, as libtiff may apply the predictor's
        // differences in this buffer.
        for (int x = 0; x < size.width(); ++x)
            fill(x, y, row.data() + size_t(x) * size_t(samples));
        written = TIFFWriteScanline(tiff, row.data(), uint32_t(y), 0) == 1;
    }
    // Closing also happens after a failed row; the partial file then stays and false is returned.
    TIFFClose(tiff);
    return written;
}

} // namespace

bool writeCmykTiff(const QString& path, QSize size, const QByteArray& icc)
{
    return writeLzwTiff(
        path, size, PHOTOMETRIC_SEPARATED, 4, icc,
        [size](int x, int y, quint8* out) { inksFor(lightAt(x, y, size, nullptr), out); });
}

bool writeRgbTiff(const QString& path, QSize size, bool grey)
{
    return writeLzwTiff(path, size, grey ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB, grey ? 1 : 3,
                        {}, [size, grey](int x, int y, quint8* out) {
                            const Light light = lightAt(x, y, size, nullptr);
                            if (grey) {
                                // The weights add up to 1, so the result fits a byte: light of
                                // 0.5, 0.4, 0.2 gives 0.408, written as 104.
                                out[0] = quint8(std::lround(
                                    (0.3 * light.r + 0.59 * light.g + 0.11 * light.b) * 255));
                                return;
                            }
                            out[0] = quint8(std::lround(light.r * 255));
                            out[1] = quint8(std::lround(light.g * 255));
                            out[2] = quint8(std::lround(light.b * 255));
                        });
}

} // namespace LargePhotoFiles
