#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QRgb>
#include <QTemporaryDir>
#include <QtEndian>

#include <lcms2.h>
#include <tiffio.h>
#include <vector>

#include "PhotoFixtures.h"

// Pictures whose pixels Qt hands over in their narrow formats (1-, 2- and 4-bit grey, palettes),
// PNG colour chunks, and profiles as damaged files carry them.
namespace ProfiledPictureFixtures {

inline QByteArray pngChunk(const QByteArray& type, const QByteArray& body)
{
    QByteArray chunk(4, 0);
    qToBigEndian(quint32(body.size()), chunk.data());
    const QByteArray typed = type + body;
    chunk.append(typed);
    QByteArray crc(4, 0);
    qToBigEndian(PhotoFixtures::crc32(typed), crc.data());
    return chunk.append(crc);
}

inline QByteArray bigEndianWords(const std::vector<quint32>& words)
{
    QByteArray bytes(qsizetype(words.size()) * 4, 0);
    for (size_t i = 0; i < words.size(); ++i)
        qToBigEndian(words[i], bytes.data() + i * 4);
    return bytes;
}

inline QByteArray gammaChunk(quint32 gamma)
{
    return pngChunk("gAMA", bigEndianWords({gamma}));
}

// White, red, green, blue as x, y.
inline QByteArray chromaticitiesChunk(const std::array<double, 8>& xy)
{
    std::vector<quint32> words;
    for (double v : xy)
        words.push_back(quint32(std::lround(v * 100000)));
    return pngChunk("cHRM", bigEndianWords(words));
}

inline QByteArray iccpChunk(const QByteArray& icc)
{
    return pngChunk("iCCP", QByteArray("icc\0\0", 5) + qCompress(icc, 9).mid(4));
}

// The chunks go right after the signature and IHDR, where writers put colour chunks.
inline QByteArray withPngChunks(QByteArray png, const QList<QByteArray>& chunks)
{
    png.insert(8 + 25, chunks.join());
    return png;
}

// A grey (colour type 0) or palette (colour type 3) PNG of the given bit depth, each sample a
// grey level or a palette index at that depth. A palette entry's alpha below 255 goes into tRNS.
inline QByteArray lowBitPng(int width, int height, int bitDepth, bool palette,
                            const std::vector<quint8>& samples, const QList<QRgb>& entries = {},
                            const QList<QByteArray>& chunks = {})
{
    QByteArray header = bigEndianWords({quint32(width), quint32(height)});
    header.append(char(bitDepth)).append(char(palette ? 3 : 0)).append(QByteArray(3, 0));
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png.append(pngChunk("IHDR", header));
    png.append(chunks.join());
    if (palette) {
        QByteArray rgb, alpha;
        for (QRgb entry : entries) {
            rgb.append(char(qRed(entry))).append(char(qGreen(entry))).append(char(qBlue(entry)));
            alpha.append(char(qAlpha(entry)));
        }
        png.append(pngChunk("PLTE", rgb));
        if (alpha.count(char(0xFF)) != alpha.size())
            png.append(pngChunk("tRNS", alpha));
    }
    const int rowBytes = (width * bitDepth + 7) / 8;
    QByteArray raw;
    raw.reserve(qsizetype(rowBytes + 1) * height);
    for (int y = 0; y < height; ++y) {
        QByteArray row(rowBytes + 1, 0); // filter type 0
        for (int x = 0; x < width; ++x) {
            const int bit = x * bitDepth;
            const quint8 value = samples[size_t(y) * size_t(width) + size_t(x)];
            row[1 + bit / 8] = char(quint8(row[1 + bit / 8]) | (value << (8 - bitDepth - bit % 8)));
        }
        raw.append(row);
    }
    png.append(pngChunk("IDAT", qCompress(raw, 6).mid(4)));
    png.append(pngChunk("IEND", {}));
    return png;
}

// The same for TIFF: a palette (its colour map from the entries) or minimum-is-black grey.
inline QByteArray lowBitTiff(int width, int height, int bitDepth, bool palette,
                             const std::vector<quint8>& samples, const QList<QRgb>& entries,
                             const QByteArray& icc)
{
    QTemporaryDir dir;
    const QByteArray path = (dir.path() + QStringLiteral("/narrow.tif")).toLocal8Bit();
    TIFF* tiff = TIFFOpen(path.constData(), "w");
    if (!tiff)
        return {};
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(height));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(1));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(bitDepth));
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC,
                 uint16_t(palette ? PHOTOMETRIC_PALETTE : PHOTOMETRIC_MINISBLACK));
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_LZW));
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(64));
    std::vector<uint16_t> red(size_t(1) << bitDepth), green(red.size()), blue(red.size());
    if (palette) {
        for (qsizetype i = 0; i < entries.size() && size_t(i) < red.size(); ++i) {
            red[size_t(i)] = uint16_t(qRed(entries[i]) * 257);
            green[size_t(i)] = uint16_t(qGreen(entries[i]) * 257);
            blue[size_t(i)] = uint16_t(qBlue(entries[i]) * 257);
        }
        TIFFSetField(tiff, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
    }
    if (!icc.isEmpty())
        TIFFSetField(tiff, TIFFTAG_ICCPROFILE, uint32_t(icc.size()), icc.constData());
    const int rowBytes = (width * bitDepth + 7) / 8;
    std::vector<quint8> row(static_cast<size_t>(rowBytes));
    for (int y = 0; y < height; ++y) {
        std::fill(row.begin(), row.end(), quint8(0));
        for (int x = 0; x < width; ++x) {
            const int bit = x * bitDepth;
            row[size_t(bit / 8)] |=
                quint8(samples[size_t(y) * size_t(width) + size_t(x)] << (8 - bitDepth - bit % 8));
        }
        TIFFWriteScanline(tiff, row.data(), uint32_t(y), 0);
    }
    TIFFClose(tiff);
    QFile file(QString::fromLocal8Bit(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An 8-bit grey PNG with alpha (colour type 4): each pixel a grey level and its alpha.
inline QByteArray greyAlphaPng(int width, int height, const std::vector<quint8>& levels,
                               const std::vector<quint8>& alphas,
                               const QList<QByteArray>& chunks = {})
{
    QByteArray header = bigEndianWords({quint32(width), quint32(height)});
    header.append(char(8)).append(char(4)).append(QByteArray(3, 0));
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png.append(pngChunk("IHDR", header));
    png.append(chunks.join());
    QByteArray raw;
    for (int y = 0; y < height; ++y) {
        raw.append('\0'); // filter type 0
        for (int x = 0; x < width; ++x) {
            const size_t i = size_t(y) * size_t(width) + size_t(x);
            raw.append(char(levels[i])).append(char(alphas[i]));
        }
    }
    png.append(pngChunk("IDAT", qCompress(raw, 6).mid(4)));
    png.append(pngChunk("IEND", {}));
    return png;
}

// An 8-bit RGB TIFF of the picture, with the profile in its ICC tag when there is one.
inline QByteArray rgbTiff(const QImage& picture, const QByteArray& icc)
{
    QTemporaryDir dir;
    const QByteArray path = (dir.path() + QStringLiteral("/rgb.tif")).toLocal8Bit();
    TIFF* tiff = TIFFOpen(path.constData(), "w");
    if (!tiff)
        return {};
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(picture.width()));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(picture.height()));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_LZW));
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(16));
    if (!icc.isEmpty())
        TIFFSetField(tiff, TIFFTAG_ICCPROFILE, uint32_t(icc.size()), icc.constData());
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    for (int y = 0; y < rgb.height(); ++y)
        TIFFWriteScanline(tiff, const_cast<uchar*>(rgb.constScanLine(y)), uint32_t(y), 0);
    TIFFClose(tiff);
    QFile file(QString::fromLocal8Bit(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every level of the depth in turn along the rows, shifted per row, so each row differs.
inline std::vector<quint8> levelRamp(int width, int height, int bitDepth)
{
    std::vector<quint8> samples(size_t(width) * size_t(height));
    const int levels = 1 << bitDepth;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            samples[size_t(y) * size_t(width) + size_t(x)] = quint8((x / 3 + y) % levels);
    return samples;
}

// A grey palette of the depth's size, darkest first, not evenly spaced.
inline QList<QRgb> greyEntries(int bitDepth)
{
    QList<QRgb> entries;
    const int count = 1 << bitDepth;
    for (int i = 0; i < count; ++i) {
        const int level = int(std::lround(std::pow(i / double(std::max(count - 1, 1)), 0.8) * 255));
        entries.append(qRgb(level, level, level));
    }
    return entries;
}

// A grey profile with sRGB's tone: a grey picture means what it would untagged.
inline QByteArray srgbToneGreyProfile()
{
    cmsToneCurve* curve = PhotoFixtures::srgbCurve();
    const QByteArray icc = PhotoFixtures::savedProfile(cmsCreateGrayProfile(cmsD50_xyY(), curve));
    cmsFreeToneCurve(curve);
    return icc;
}

// A grey profile of linear tone: applied to a grey picture it lightens every middle level.
inline QByteArray linearGreyProfile()
{
    cmsToneCurve* curve = cmsBuildGamma(nullptr, 1.0);
    const QByteArray icc = PhotoFixtures::savedProfile(cmsCreateGrayProfile(cmsD50_xyY(), curve));
    cmsFreeToneCurve(curve);
    return icc;
}

// The profile with the signature of one entry of its tag table changed: the tag is gone for
// every reader, while the file stays well formed.
inline QByteArray withTagRenamed(QByteArray icc, const char from[4], const char to[4])
{
    const quint32 count = qFromBigEndian<quint32>(icc.constData() + 128);
    for (quint32 i = 0; i < count; ++i) {
        char* signature = icc.data() + 132 + i * 12;
        if (std::memcmp(signature, from, 4) == 0)
            std::memcpy(signature, to, 4);
    }
    return icc;
}

// Display P3 without its red tone curve: Little CMS reads it but cannot join it to sRGB.
inline QByteArray displayP3WithoutRedCurve()
{
    return withTagRenamed(PhotoFixtures::savedProfile(PhotoFixtures::displayP3()), "rTRC", "rTRx");
}

// The header's colour space field set to a value of the file's choosing.
inline QByteArray withColourSpace(QByteArray icc, quint32 space)
{
    qToBigEndian(space, icc.data() + 16);
    return icc;
}

} // namespace ProfiledPictureFixtures
