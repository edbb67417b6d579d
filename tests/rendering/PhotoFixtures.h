#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>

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
#include <vector>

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

inline QByteArray savedProfile(cmsHPROFILE profile)
{
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray bytes(qsizetype(size), 0);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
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

// A table-based CMYK printer profile (Lab connection, 4-D and 3-D tables): inks are the
// complement of sRGB with no black generation, so every sRGB colour is in its gamut.
inline cmsHPROFILE tableCMYK()
{
    cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(profile, 2.4);
    cmsSetDeviceClass(profile, cmsSigOutputClass);
    cmsSetColorSpace(profile, cmsSigCmykData);
    cmsSetPCS(profile, cmsSigLabData);
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM toLab =
        cmsCreateTransform(srgb, TYPE_RGB_DBL, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    cmsHTRANSFORM fromLab =
        cmsCreateTransform(lab, TYPE_Lab_DBL, srgb, TYPE_RGB_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    struct Context
    {
        cmsHTRANSFORM toLab, fromLab;
    } context{toLab, fromLab};

    cmsPipeline* aToB = cmsPipelineAlloc(nullptr, 4, 3);
    cmsStage* inkToLab = cmsStageAllocCLut16bit(nullptr, 17, 4, 3, nullptr);
    cmsStageSampleCLut16bit(
        inkToLab,
        [](const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo) -> cmsInt32Number {
            const auto* c = static_cast<Context*>(cargo);
            const double k = 1.0 - in[3] / 65535.0;
            const double rgb[3] = {(1.0 - in[0] / 65535.0) * k, (1.0 - in[1] / 65535.0) * k,
                                   (1.0 - in[2] / 65535.0) * k};
            cmsCIELab value;
            cmsDoTransform(c->toLab, rgb, &value, 1);
            cmsFloat2LabEncoded(out, &value);
            return TRUE;
        },
        &context, 0);
    cmsPipelineInsertStage(aToB, cmsAT_END, inkToLab);
    cmsWriteTag(profile, cmsSigAToB0Tag, aToB);

    cmsPipeline* bToA = cmsPipelineAlloc(nullptr, 3, 4);
    cmsStage* labToInk = cmsStageAllocCLut16bit(nullptr, 33, 3, 4, nullptr);
    cmsStageSampleCLut16bit(
        labToInk,
        [](const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo) -> cmsInt32Number {
            const auto* c = static_cast<Context*>(cargo);
            cmsCIELab value;
            cmsLabEncoded2Float(&value, in);
            double rgb[3];
            cmsDoTransform(c->fromLab, &value, rgb, 1);
            for (int i = 0; i < 3; ++i)
                out[i] = cmsUInt16Number(std::lround(std::clamp(1.0 - rgb[i], 0.0, 1.0) * 65535));
            out[3] = 0;
            return TRUE;
        },
        &context, 0);
    cmsPipelineInsertStage(bToA, cmsAT_END, labToInk);
    cmsWriteTag(profile, cmsSigBToA0Tag, bToA);
    cmsWriteTag(profile, cmsSigMediaWhitePointTag, cmsD50_XYZ());

    cmsPipelineFree(aToB);
    cmsPipelineFree(bToA);
    cmsDeleteTransform(toLab);
    cmsDeleteTransform(fromLab);
    cmsCloseProfile(srgb);
    cmsCloseProfile(lab);
    return profile;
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
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&info, &out, &outSize);
    info.image_width = JDIMENSION(size.width());
    info.image_height = JDIMENSION(size.height());
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    jpeg_write_icc_profile(&info, reinterpret_cast<const JOCTET*>(icc.constData()),
                           unsigned(icc.size()));
    std::vector<quint8> row(size_t(size.width()) * 4);
    for (int y = 0; y < size.height(); ++y) {
        for (size_t i = 0; i < row.size(); ++i)
            row[i] = quint8(255 - inks[size_t(y) * row.size() + i]);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(outSize));
    std::free(out);
    return bytes;
}

} // namespace PhotoFixtures
