#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
// clang-format off
#include <jpeglib.h>
// clang-format on
#include <algorithm>
#include <array>
#include <cmath>
#include <lcms2.h>
#include <map>
#include <tiffio.h>
#include <vector>

#include "JpegWriting.h"

// Photos made the way cameras and phones write them: JPEGs with an APP1 Exif orientation and
// APP2 ICC_PROFILE segments, PNGs with an iCCP chunk, and the ICC profiles themselves.
namespace PhotoFixtures {

inline QByteArray encoded(const QImage& image, const char* format, int quality = 100)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

// The segment goes right after SOI, where writers put APP1 and APP2.
inline QByteArray withJpegSegment(QByteArray jpeg, quint8 marker, const QByteArray& payload)
{
    QByteArray segment;
    segment.append(char(0xFF)).append(char(marker));
    const int length = int(payload.size()) + 2;
    segment.append(char(length >> 8)).append(char(length & 0xFF)).append(payload);
    jpeg.insert(2, segment);
    return jpeg;
}

// A little-endian TIFF block with one IFD0 entry: Orientation.
inline QByteArray exifOrientationBlock(int orientation)
{
    QByteArray tiff("II\x2a\x00\x08\x00\x00\x00", 8);
    tiff.append("\x01\x00", 2);                              // one entry
    tiff.append("\x12\x01\x03\x00\x01\x00\x00\x00", 8);      // 0x0112, SHORT, count 1
    tiff.append(char(orientation)).append(QByteArray(3, 0)); // value
    tiff.append(QByteArray(4, 0));                           // no next IFD
    return tiff;
}

inline QByteArray withExifOrientation(const QByteArray& jpeg, int orientation)
{
    return withJpegSegment(jpeg, 0xE1,
                           QByteArray("Exif\0\0", 6) + exifOrientationBlock(orientation));
}

inline QByteArray withJpegICCProfile(QByteArray jpeg, const QByteArray& icc)
{
    constexpr qsizetype kChunk = 65519;
    const int count = int((icc.size() + kChunk - 1) / kChunk);
    // Inserted last chunk first, each right after SOI, so they end up in order.
    for (int i = count - 1; i >= 0; --i) {
        QByteArray payload("ICC_PROFILE\0", 12);
        payload.append(char(i + 1)).append(char(count)).append(icc.mid(i * kChunk, kChunk));
        jpeg = withJpegSegment(jpeg, 0xE2, payload);
    }
    return jpeg;
}

inline QByteArray webpChunk(const char* fourCC, const QByteArray& body)
{
    QByteArray bytes(fourCC, 4);
    QByteArray length(4, 0);
    qToLittleEndian(quint32(body.size()), length.data());
    bytes.append(length).append(body);
    if (body.size() % 2)
        bytes.append('\0');
    return bytes;
}

// Little-endian, in three bytes, as WebP's extended headers store sizes and times.
inline QByteArray webpUnsigned24(int value)
{
    QByteArray bytes(3, 0);
    for (int i = 0; i < 3; ++i)
        bytes[i] = char((value >> (8 * i)) & 0xFF);
    return bytes;
}

inline QByteArray webpFile(const QByteArray& chunks)
{
    QByteArray riff("RIFF");
    QByteArray length(4, 0);
    qToLittleEndian(quint32(chunks.size() + 4), length.data());
    return riff.append(length).append("WEBP").append(chunks);
}

// VP8X with the flags of the chunks that follow, then the profile.
inline QByteArray webpExtendedHead(QSize size, const QByteArray& icc, bool exif, bool animated)
{
    QByteArray header(1,
                      char((icc.isEmpty() ? 0 : 0x20) | (exif ? 0x08 : 0) | (animated ? 0x02 : 0)));
    header.append(QByteArray(3, 0))
        .append(webpUnsigned24(size.width() - 1))
        .append(webpUnsigned24(size.height() - 1));
    QByteArray chunks = webpChunk("VP8X", header);
    if (!icc.isEmpty())
        chunks.append(webpChunk("ICCP", icc));
    return chunks;
}

// An extended WebP around a simple one: VP8X, then the profile, the picture and the EXIF block.
inline QByteArray extendedWebp(const QByteArray& simple, QSize size, const QByteArray& icc,
                               const QByteArray& exif)
{
    QByteArray chunks = webpExtendedHead(size, icc, !exif.isEmpty(), false);
    chunks.append(simple.mid(12)); // the simple file's one image chunk
    if (!exif.isEmpty())
        chunks.append(webpChunk("EXIF", exif));
    return webpFile(chunks);
}

// An animated WebP as editors write one: VP8X, the profile, ANIM, a frame of the whole canvas
// for each picture (lossless from Qt's writer, not blended, shown `milliseconds` each), then the
// EXIF block.
inline QByteArray animatedWebp(const QList<QImage>& frames, int milliseconds, const QByteArray& icc,
                               const QByteArray& exif)
{
    const QSize size = frames.first().size();
    QByteArray chunks = webpExtendedHead(size, icc, !exif.isEmpty(), true);
    chunks.append(webpChunk("ANIM", QByteArray(6, 0))); // no background, loops for ever
    for (const QImage& frame : frames) {
        QByteArray body = webpUnsigned24(0) + webpUnsigned24(0);
        body.append(webpUnsigned24(size.width() - 1)).append(webpUnsigned24(size.height() - 1));
        body.append(webpUnsigned24(milliseconds)).append(char(0x02)); // replaces, not blended
        body.append(encoded(frame, "webp", 100).mid(12));
        chunks.append(webpChunk("ANMF", body));
    }
    if (!exif.isEmpty())
        chunks.append(webpChunk("EXIF", exif));
    return webpFile(chunks);
}

inline quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline QByteArray withPngICCProfile(QByteArray png, const QByteArray& icc)
{
    // qCompress is a zlib stream behind a 4-byte length.
    const QByteArray body = QByteArray("icc\0\0", 5) + qCompress(icc, 9).mid(4);
    QByteArray chunk(4, 0);
    qToBigEndian(quint32(body.size()), chunk.data());
    const QByteArray typed = QByteArray("iCCP") + body;
    chunk.append(typed);
    QByteArray crc(4, 0);
    qToBigEndian(crc32(typed), crc.data());
    chunk.append(crc);
    png.insert(8 + 25, chunk); // after the signature and IHDR
    return png;
}

// The profile's bytes with its creation time cleared, so a fixture is the same in every run.
inline QByteArray savedProfile(cmsHPROFILE profile)
{
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray bytes(qsizetype(size), 0);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    constexpr qsizetype kCreationTime = 24, kCreationTimeBytes = 12;
    if (bytes.size() >= kCreationTime + kCreationTimeBytes)
        std::fill_n(bytes.data() + kCreationTime, kCreationTimeBytes, '\0');
    return bytes;
}

inline cmsToneCurve* srgbCurve()
{
    const cmsFloat64Number parameters[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
    return cmsBuildParametricToneCurve(nullptr, 4, parameters);
}

// An RGB matrix-shaper profile with the given primaries (x, y of red, green, blue), D65 or D50
// white and one transfer curve for the three channels.
inline cmsHPROFILE rgbProfile(std::array<double, 6> primaries, bool d50White, cmsToneCurve* curve)
{
    cmsCIExyY white;
    if (d50White)
        white = *cmsD50_xyY();
    else
        white = {0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE triple{{primaries[0], primaries[1], 1.0},
                                 {primaries[2], primaries[3], 1.0},
                                 {primaries[4], primaries[5], 1.0}};
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &triple, curves);
    cmsFreeToneCurve(curve);
    return profile;
}

inline cmsHPROFILE displayP3()
{
    return rgbProfile({0.680, 0.320, 0.265, 0.690, 0.150, 0.060}, false, srgbCurve());
}

// A phone's photo: sky over a textured ground with sensor grain.
inline QImage phoneStylePicture(QSize size = {1024, 768})
{
    QImage photo(size, QImage::Format_RGB32);
    quint32 seed = 2024;
    const int horizon = size.height() * 2 / 5;
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int grain = int(seed >> 29) - 4;
            const double t = double(y) / size.height();
            const int r = y < horizon ? int(110 + 90 * t)
                                      : int(95 + 40 * std::sin(x / 23.0) * std::cos(y / 17.0));
            const int g =
                y < horizon ? int(160 + 50 * t) : int(120 + 30 * std::sin((x + y) / 41.0));
            const int b = y < horizon ? int(235 - 30 * t) : int(60 + 25 * std::cos(x / 9.0));
            line[x] = qRgb(std::clamp(r + grain, 0, 255), std::clamp(g + grain, 0, 255),
                           std::clamp(b + grain, 0, 255));
        }
    }
    return photo;
}

// The photo as its camera writes it: quality 92 with 4:2:0 chroma, the Exif orientation and a
// Display P3 profile.
inline QByteArray phoneStyleJpeg(QSize size = {1024, 768}, int orientation = 6)
{
    return withExifOrientation(
        withJpegICCProfile(encoded(phoneStylePicture(size), "jpeg", 92), savedProfile(displayP3())),
        orientation);
}

inline QByteArray libjpegEncoded(const QImage& picture, JpegLayout layout)
{
    const QImage pixels =
        picture.convertToFormat(layout.grey ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    return libjpegWritten(pixels.size(), layout.grey ? JCS_GRAYSCALE : JCS_RGB, layout.grey ? 1 : 3,
                          90, layout, {}, [&](int y) { return pixels.constScanLine(y); });
}

// The photo with `count` random bytes written over its entropy-coded data from `fraction` of
// the way through. The bytes hold no 0xFF, so no marker appears: garbage that forms a marker
// ends the data early, which is found already.
inline QByteArray withScanDamage(QByteArray jpeg, quint32 seed, double fraction, int count = 4096)
{
    const qsizetype scan = jpeg.indexOf(QByteArray("\xFF\xDA", 2));
    const qsizetype start = scan + 2 + ((quint8(jpeg[scan + 2]) << 8) | quint8(jpeg[scan + 3]));
    const qsizetype end = jpeg.size() - 2; // the end marker
    const qsizetype at = start + qsizetype(double(end - start - count) * fraction);
    for (int i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        jpeg[at + i] = char((seed >> 24) % 255);
    }
    return jpeg;
}

// Random bytes (never 0xFF) over one restart interval, the `interval`-th run of data between
// restart markers counted from 0, from `from` of its way (a fraction) to its marker. Damage that
// stops short of the marker may be read back into step without a word, as Huffman codes tend to.
inline QByteArray withIntervalDamage(QByteArray jpeg, quint32 seed, int interval, double from)
{
    const qsizetype scan = jpeg.indexOf(QByteArray("\xFF\xDA", 2));
    qsizetype start = scan + 2 + ((quint8(jpeg[scan + 2]) << 8) | quint8(jpeg[scan + 3]));
    for (qsizetype at = start; at + 1 < jpeg.size(); ++at) {
        const auto next = quint8(jpeg[at + 1]);
        if (quint8(jpeg[at]) != 0xFF || next < 0xD0 || next > 0xD7)
            continue;
        if (interval-- == 0) {
            for (qsizetype i = start + qsizetype(double(at - start) * from); i < at; ++i) {
                seed = seed * 1664525u + 1013904223u;
                jpeg[i] = char((seed >> 24) % 255);
            }
            return jpeg;
        }
        start = at + 2;
    }
    return jpeg;
}

// Zero bytes between the last of the data and the end marker, as some encoders leave them.
inline QByteArray withBytesBeforeTheEnd(QByteArray jpeg, int count = 7)
{
    jpeg.insert(jpeg.size() - 2, QByteArray(count, '\0'));
    return jpeg;
}

// The warnings libjpeg gives reading the data as a stream, through its stdio source, which
// buffers 4 KiB at a time: code from message code to count. Decode errors end the read.
inline std::map<int, int> streamReadWarnings(const QByteArray& jpeg)
{
    struct Errors
    {
        jpeg_error_mgr base;
        std::jmp_buf jump;
        std::map<int, int> warnings;
    };
    static const auto stop = [](j_common_ptr info) {
        std::longjmp(reinterpret_cast<Errors*>(info->err)->jump, 1);
    };
    static const auto note = [](j_common_ptr info, int level) {
        if (level < 0)
            ++reinterpret_cast<Errors*>(info->err)->warnings[info->err->msg_code];
    };
    FILE* stream = fmemopen(const_cast<char*>(jpeg.constData()), size_t(jpeg.size()), "rb");
    jpeg_decompress_struct info{};
    Errors errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = stop;
    errors.base.emit_message = note;
    std::vector<JSAMPLE> row;
    if (!setjmp(errors.jump)) {
        jpeg_create_decompress(&info);
        jpeg_stdio_src(&info, stream);
        jpeg_read_header(&info, TRUE);
        jpeg_start_decompress(&info);
        row.resize(size_t(info.output_width) * size_t(info.output_components));
        while (info.output_scanline < info.output_height) {
            JSAMPROW rows[1] = {row.data()};
            jpeg_read_scanlines(&info, rows, 1);
        }
        jpeg_finish_decompress(&info);
    }
    jpeg_destroy_decompress(&info);
    std::fclose(stream);
    return errors.warnings;
}

inline cmsHPROFILE adobeRGB()
{
    return rgbProfile({0.64, 0.33, 0.21, 0.71, 0.15, 0.06}, false,
                      cmsBuildGamma(nullptr, 563.0 / 256.0));
}

inline cmsHPROFILE proPhoto()
{
    return rgbProfile({0.7347, 0.2653, 0.1596, 0.8404, 0.0366, 0.0001}, true,
                      cmsBuildGamma(nullptr, 1.8));
}

// sRGB with the red and green primaries exchanged: a red pixel means green.
inline cmsHPROFILE swappedRedGreen()
{
    return rgbProfile({0.30, 0.60, 0.64, 0.33, 0.15, 0.06}, false, srgbCurve());
}

inline double srgbDecoded(double v)
{
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

inline double srgbEncoded(double v)
{
    return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
}

constexpr double kInkGamma = 1.8;

inline cmsToneCurve* tabulated(double (*function)(double), size_t entries = 4096)
{
    std::vector<cmsUInt16Number> table(entries);
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = cmsUInt16Number(std::lround(
            std::clamp(function(double(i) / double(table.size() - 1)), 0.0, 1.0) * 65535.0));
    return cmsBuildTabulatedToneCurve16(nullptr, cmsUInt32Number(table.size()), table.data());
}

// A table-based CMYK printer profile (XYZ connection, curves and CLUTs as printer profiles are
// built): each ink takes away its share of sRGB's paper light through a 1.8 gamma, black
// multiplies all three, so every sRGB colour is in its gamut and the inks mean something else
// than the naive complement. Linear in the device-to-PCS table's own coordinates, so its
// interpolation adds no error. The PCS-to-device table is only there for a complete profile.
// Shorter curves give a smaller file, as a seed for the fuzzer wants.
inline cmsHPROFILE tableCMYK(size_t curveEntries = 4096)
{
    cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(profile, 2.4);
    cmsSetDeviceClass(profile, cmsSigOutputClass);
    cmsSetColorSpace(profile, cmsSigCmykData);
    cmsSetPCS(profile, cmsSigXYZData);
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    // Linear sRGB to XYZ (D50), the colorant columns.
    static double toXYZ[9];
    const cmsTagSignature colorants[3] = {cmsSigRedColorantTag, cmsSigGreenColorantTag,
                                          cmsSigBlueColorantTag};
    for (int c = 0; c < 3; ++c) {
        const auto* xyz = static_cast<const cmsCIEXYZ*>(cmsReadTag(srgb, colorants[c]));
        toXYZ[c] = xyz->X, toXYZ[3 + c] = xyz->Y, toXYZ[6 + c] = xyz->Z;
    }
    cmsCloseProfile(srgb);

    // Device value to the linear share of paper that shows.
    cmsToneCurve* paper =
        tabulated([](double e) { return std::pow(1.0 - e, kInkGamma); }, curveEntries);
    cmsToneCurve* inCurves[4] = {paper, paper, paper, paper};
    cmsPipeline* aToB = cmsPipelineAlloc(nullptr, 4, 3);
    cmsPipelineInsertStage(aToB, cmsAT_END, cmsStageAllocToneCurves(nullptr, 4, inCurves));
    cmsStage* inkToXYZ = cmsStageAllocCLut16bit(nullptr, 3, 4, 3, nullptr);
    cmsStageSampleCLut16bit(
        inkToXYZ,
        [](const cmsUInt16Number in[], cmsUInt16Number out[], void*) -> cmsInt32Number {
            const double k = in[3] / 65535.0;
            const double rgb[3] = {in[0] / 65535.0 * k, in[1] / 65535.0 * k, in[2] / 65535.0 * k};
            cmsCIEXYZ xyz{toXYZ[0] * rgb[0] + toXYZ[1] * rgb[1] + toXYZ[2] * rgb[2],
                          toXYZ[3] * rgb[0] + toXYZ[4] * rgb[1] + toXYZ[5] * rgb[2],
                          toXYZ[6] * rgb[0] + toXYZ[7] * rgb[1] + toXYZ[8] * rgb[2]};
            cmsFloat2XYZEncoded(out, &xyz);
            return TRUE;
        },
        nullptr, 0);
    cmsPipelineInsertStage(aToB, cmsAT_END, inkToXYZ);
    cmsWriteTag(profile, cmsSigAToB0Tag, aToB);

    cmsPipeline* bToA = cmsPipelineAlloc(nullptr, 3, 4);
    cmsStage* xyzToInk = cmsStageAllocCLut16bit(nullptr, 5, 3, 4, nullptr);
    cmsStageSampleCLut16bit(
        xyzToInk,
        [](const cmsUInt16Number in[], cmsUInt16Number out[], void*) -> cmsInt32Number {
            cmsCIEXYZ xyz;
            cmsXYZEncoded2Float(&xyz, in);
            const double v[3] = {xyz.X, xyz.Y, xyz.Z};
            // The inverse of the colorant matrix, by Cramer's rule.
            const double* m = toXYZ;
            const double det = m[0] * (m[4] * m[8] - m[5] * m[7]) -
                               m[1] * (m[3] * m[8] - m[5] * m[6]) +
                               m[2] * (m[3] * m[7] - m[4] * m[6]);
            const double inverse[9] = {
                (m[4] * m[8] - m[5] * m[7]) / det, (m[2] * m[7] - m[1] * m[8]) / det,
                (m[1] * m[5] - m[2] * m[4]) / det, (m[5] * m[6] - m[3] * m[8]) / det,
                (m[0] * m[8] - m[2] * m[6]) / det, (m[2] * m[3] - m[0] * m[5]) / det,
                (m[3] * m[7] - m[4] * m[6]) / det, (m[1] * m[6] - m[0] * m[7]) / det,
                (m[0] * m[4] - m[1] * m[3]) / det};
            for (int i = 0; i < 3; ++i) {
                const double linear =
                    inverse[i * 3] * v[0] + inverse[i * 3 + 1] * v[1] + inverse[i * 3 + 2] * v[2];
                // Encoded the CLUT's way: 1 is 0xFFFF; values past the gamut are clipped.
                out[i] = cmsUInt16Number(std::lround(std::clamp(linear, 0.0, 1.0) * 65535.0));
            }
            out[3] = 0xFFFF; // no black: all paper shows
            return TRUE;
        },
        nullptr, 0);
    cmsPipelineInsertStage(bToA, cmsAT_END, xyzToInk);
    cmsToneCurve* ink =
        tabulated([](double q) { return 1.0 - std::pow(q, 1.0 / kInkGamma); }, curveEntries);
    cmsToneCurve* outCurves[4] = {ink, ink, ink, ink};
    cmsPipelineInsertStage(bToA, cmsAT_END, cmsStageAllocToneCurves(nullptr, 4, outCurves));
    cmsWriteTag(profile, cmsSigBToA0Tag, bToA);
    cmsWriteTag(profile, cmsSigMediaWhitePointTag, cmsD50_XYZ());

    cmsFreeToneCurve(paper);
    cmsFreeToneCurve(ink);
    cmsPipelineFree(aToB);
    cmsPipelineFree(bToA);
    return profile;
}

// The inks tableCMYK() gives each pixel (C, M, Y, K bytes, 255 is full ink), computed exactly.
inline std::vector<quint8> tableCMYKInks(const QImage& picture)
{
    std::vector<quint8> inks;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            for (int channel : {qRed(pixel), qGreen(pixel), qBlue(pixel)})
                inks.push_back(quint8(std::lround(
                    (1.0 - std::pow(srgbDecoded(channel / 255.0), 1.0 / kInkGamma)) * 255.0)));
            inks.push_back(0);
        }
    return inks;
}

// The picture's colours carried from sRGB into the profile (RGB in, RGB or CMYK out).
inline std::vector<quint8> fromSRGB(const QImage& picture, cmsHPROFILE profile, bool cmyk)
{
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHTRANSFORM transform =
        cmsCreateTransform(srgb, TYPE_BGRA_8, profile, cmyk ? TYPE_CMYK_8 : TYPE_BGRA_8,
                           INTENT_PERCEPTUAL, cmsFLAGS_BLACKPOINTCOMPENSATION);
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    std::vector<quint8> out(size_t(rgb.width()) * size_t(rgb.height()) * 4, 255);
    for (int y = 0; y < rgb.height(); ++y)
        cmsDoTransform(transform, rgb.constScanLine(y), out.data() + size_t(y) * rgb.width() * 4,
                       cmsUInt32Number(rgb.width()));
    cmsDeleteTransform(transform);
    cmsCloseProfile(srgb);
    return out;
}

// libjpeg marks CMYK with Adobe's APP14, whose convention is inverted inks (255: no ink), as
// the photo editors write them.
inline QByteArray adobeCMYKJpeg(const std::vector<quint8>& inks, QSize size, const QByteArray& icc)
{
    std::vector<quint8> row(size_t(size.width()) * 4);
    return libjpegWritten(size, JCS_CMYK, 4, 100, {}, icc, [&](int y) {
        for (size_t i = 0; i < row.size(); ++i)
            row[i] = quint8(255 - inks[size_t(y) * row.size() + i]);
        return row.data();
    });
}

// How a print TIFF lays out its inks besides interleaved strips.
struct CmykTiffLayout
{
    int bits = 8;
    QSize tile = {};             // tiles of this size instead of strips, when valid
    bool planes = false;         // one plane a sample (and one for alpha)
    std::vector<quint8> alpha{}; // a last sample, one a pixel, when not empty
    bool associated = false;     // the colours stored multiplied by the alpha
};

// A TIFF as photo editors save one: LZW-compressed samples of the photometric kind, `colours`
// of them a pixel in `values` (8-bit), stored at 8 or 16 bits, with the profile in its ICC tag
// when there is one; in strips of a few rows unless the layout says otherwise.
inline QByteArray layeredTiff(uint16_t photometric, int colours, const std::vector<quint8>& values,
                              QSize size, const QByteArray& icc, const CmykTiffLayout& layout)
{
    QTemporaryDir dir;
    const QByteArray path = (dir.path() + QStringLiteral("/samples.tif")).toLocal8Bit();
    TIFF* tiff = TIFFOpen(path.constData(), "w");
    if (!tiff)
        return {};
    const bool alpha = !layout.alpha.empty();
    const int samples = alpha ? colours + 1 : colours;
    const int bytes = layout.bits / 8;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(size.width()));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(size.height()));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(samples));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(layout.bits));
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, photometric);
    if (photometric == PHOTOMETRIC_SEPARATED)
        TIFFSetField(tiff, TIFFTAG_INKSET, uint16_t(INKSET_CMYK));
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG,
                 uint16_t(layout.planes ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG));
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_LZW));
    if (alpha) {
        const uint16_t kind = layout.associated ? EXTRASAMPLE_ASSOCALPHA : EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, uint16_t(1), &kind);
    }
    if (layout.tile.isValid()) {
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, uint32_t(layout.tile.width()));
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, uint32_t(layout.tile.height()));
    } else {
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(8));
    }
    if (!icc.isEmpty())
        TIFFSetField(tiff, TIFFTAG_ICCPROFILE, uint32_t(icc.size()), icc.constData());
    // Sample s of pixel (x, y) as stored, at the depth.
    const auto sample = [&](int x, int y, int s) -> quint32 {
        const size_t pixel = size_t(y) * size_t(size.width()) + size_t(x);
        const quint32 a = alpha ? layout.alpha[pixel] : 255;
        quint32 value = s == colours ? a : values[pixel * size_t(colours) + size_t(s)];
        if (s < colours && layout.associated)
            value = (value * a + 127) / 255;
        return layout.bits == 8 ? value : value * 257;
    };
    const auto put = [&](std::vector<quint8>& out, size_t index, quint32 value) {
        if (bytes == 1)
            out[index] = quint8(value);
        else
            reinterpret_cast<uint16_t*>(out.data())[index] = uint16_t(value);
    };
    const int planes = layout.planes ? samples : 1;
    const int perPixel = layout.planes ? 1 : samples;
    if (layout.tile.isValid()) {
        const QSize t = layout.tile;
        std::vector<quint8> buffer(size_t(t.width()) * size_t(t.height()) * perPixel * bytes);
        for (int plane = 0; plane < planes; ++plane)
            for (int top = 0; top < size.height(); top += t.height())
                for (int left = 0; left < size.width(); left += t.width()) {
                    std::fill(buffer.begin(), buffer.end(), quint8(0));
                    for (int y = 0; y < t.height() && top + y < size.height(); ++y)
                        for (int x = 0; x < t.width() && left + x < size.width(); ++x)
                            for (int s = 0; s < perPixel; ++s)
                                put(buffer, (size_t(y) * t.width() + x) * perPixel + s,
                                    sample(left + x, top + y, layout.planes ? plane : s));
                    TIFFWriteEncodedTile(
                        tiff,
                        TIFFComputeTile(tiff, uint32_t(left), uint32_t(top), 0, uint16_t(plane)),
                        buffer.data(), tmsize_t(buffer.size()));
                }
    } else {
        std::vector<quint8> row(size_t(size.width()) * perPixel * bytes);
        for (int plane = 0; plane < planes; ++plane)
            for (int y = 0; y < size.height(); ++y) {
                for (int x = 0; x < size.width(); ++x)
                    for (int s = 0; s < perPixel; ++s)
                        put(row, size_t(x) * perPixel + s, sample(x, y, layout.planes ? plane : s));
                TIFFWriteScanline(tiff, row.data(), uint32_t(y), uint16_t(plane));
            }
    }
    TIFFClose(tiff);
    QFile file(QString::fromLocal8Bit(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A CMYK TIFF as photo editors save one for print (0 is no ink).
inline QByteArray cmykTiff(const std::vector<quint8>& inks, QSize size, const QByteArray& icc,
                           const CmykTiffLayout& layout)
{
    return layeredTiff(PHOTOMETRIC_SEPARATED, 4, inks, size, icc, layout);
}

inline QByteArray cmykTiff(const std::vector<quint8>& inks, QSize size, const QByteArray& icc,
                           int bits = 8)
{
    return cmykTiff(inks, size, icc, CmykTiffLayout{.bits = bits});
}

// The picture carried from sRGB into an RGB profile in double precision, kept at 16 bits as an
// editor exports it.
inline QImage deepFromSRGB(const QImage& picture, cmsHPROFILE profile)
{
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHTRANSFORM transform =
        cmsCreateTransform(srgb, TYPE_RGB_DBL, profile, TYPE_RGB_DBL, INTENT_PERCEPTUAL, 0);
    QImage out(picture.size(), QImage::Format_RGBX64);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            const double in[3] = {qRed(pixel) / 255.0, qGreen(pixel) / 255.0, qBlue(pixel) / 255.0};
            double converted[3];
            cmsDoTransform(transform, in, converted, 1);
            const auto level = [](double v) {
                return quint16(std::lround(std::clamp(v, 0.0, 1.0) * 65535.0));
            };
            out.setPixelColor(
                x, y,
                QColor::fromRgba64(level(converted[0]), level(converted[1]), level(converted[2])));
        }
    cmsDeleteTransform(transform);
    cmsCloseProfile(srgb);
    return out;
}

// Each pixel of an 8-bit picture in the profile's colours, converted to sRGB in double precision:
// the best any decoder can do with what the file stores.
inline QImage exactlyToSRGB(const QImage& stored, cmsHPROFILE profile)
{
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHTRANSFORM transform =
        cmsCreateTransform(profile, TYPE_RGB_DBL, srgb, TYPE_RGB_DBL, INTENT_PERCEPTUAL, 0);
    QImage out(stored.size(), QImage::Format_RGB32);
    for (int y = 0; y < stored.height(); ++y)
        for (int x = 0; x < stored.width(); ++x) {
            const QRgb pixel = stored.pixel(x, y);
            const double in[3] = {qRed(pixel) / 255.0, qGreen(pixel) / 255.0, qBlue(pixel) / 255.0};
            double converted[3];
            cmsDoTransform(transform, in, converted, 1);
            const auto level = [](double v) {
                return int(std::lround(std::clamp(v, 0.0, 1.0) * 255));
            };
            out.setPixel(x, y, qRgb(level(converted[0]), level(converted[1]), level(converted[2])));
        }
    cmsDeleteTransform(transform);
    cmsCloseProfile(srgb);
    return out;
}

} // namespace PhotoFixtures
