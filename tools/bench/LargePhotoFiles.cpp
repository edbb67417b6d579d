#include "tools/bench/LargePhotoFiles.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <lcms2.h>
#include <tiffio.h>
#include <vector>
// clang-format off
#include <jpeglib.h>
// clang-format on

namespace {

struct Light
{
    double r, g, b; // 0 to 1
};

// Sky, a horizon and a few soft shapes; with grain, a little noise on every pixel.
Light lightAt(int x, int y, QSize size, quint32* grain)
{
    const double u = double(x) / size.width();
    const double v = double(y) / size.height();
    const double wave = 0.5 + 0.5 * std::sin(u * 9.0 + std::cos(v * 5.0) * 2.0);
    const double shape = 0.5 + 0.5 * std::cos(std::hypot(u - 0.6, v - 0.4) * 18.0);
    Light light{0.25 + 0.6 * (1 - v) * wave, 0.2 + 0.5 * shape * v + 0.2 * u,
                0.35 + 0.55 * (1 - v) - 0.2 * shape};
    if (grain) {
        for (double* channel : {&light.r, &light.g, &light.b}) {
            *grain = *grain * 1664525u + 1013904223u;
            *channel += (double(*grain >> 24) - 128.0) / 128.0 * 0.012;
        }
    }
    light.r = std::clamp(light.r, 0.0, 1.0);
    light.g = std::clamp(light.g, 0.0, 1.0);
    light.b = std::clamp(light.b, 0.0, 1.0);
    return light;
}

// Complementary inks with part of the grey taken by black, as separations are made.
void inksFor(const Light& light, quint8* out)
{
    const double c = 1 - light.r, m = 1 - light.g, y = 1 - light.b;
    const double k = std::min({c, m, y}) * 0.7;
    const double rest = 1 - k;
    out[0] = quint8(std::lround((c - k) / rest * 255));
    out[1] = quint8(std::lround((m - k) / rest * 255));
    out[2] = quint8(std::lround((y - k) / rest * 255));
    out[3] = quint8(std::lround(k * 255));
}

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
                        const Fill& fill)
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
    info.input_components = components;
    info.in_color_space = space;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    if (!icc.isEmpty())
        jpeg_write_icc_profile(&info, reinterpret_cast<const JOCTET*>(icc.constData()),
                               unsigned(icc.size()));
    std::vector<quint8> row(size_t(size.width()) * size_t(components));
    for (int y = 0; y < size.height(); ++y) {
        fill(y, row.data());
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(outSize));
    std::free(out);
    return bytes;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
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
    cmsPipelineFree(aToB);
    cmsPipelineFree(bToA);
    cmsUInt32Number length = 0;
    cmsSaveProfileToMem(profile, nullptr, &length);
    QByteArray icc(qsizetype(length), 0);
    cmsSaveProfileToMem(profile, icc.data(), &length);
    cmsCloseProfile(profile);
    return icc;
}

bool writeRgbJpeg(const QString& path, QSize size)
{
    quint32 grain = 7;
    return writeFile(path, compressJpeg(size, 3, JCS_RGB, {}, [&](int y, quint8* row) {
                         for (int x = 0; x < size.width(); ++x, row += 3) {
                             const Light light = lightAt(x, y, size, &grain);
                             row[0] = quint8(std::lround(light.r * 255));
                             row[1] = quint8(std::lround(light.g * 255));
                             row[2] = quint8(std::lround(light.b * 255));
                         }
                     }));
}

bool writeCmykJpeg(const QString& path, QSize size, const QByteArray& icc)
{
    quint32 grain = 7;
    return writeFile(path, compressJpeg(size, 4, JCS_CMYK, icc, [&](int y, quint8* row) {
                         for (int x = 0; x < size.width(); ++x, row += 4) {
                             inksFor(lightAt(x, y, size, &grain), row);
                             for (int i = 0; i < 4; ++i)
                                 row[i] = quint8(255 - row[i]); // Adobe's: 255 is no ink
                         }
                     }));
}

bool writeCmykTiff(const QString& path, QSize size, const QByteArray& icc)
{
    TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tiff)
        return false;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(size.width()));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(size.height()));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(4));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_SEPARATED));
    TIFFSetField(tiff, TIFFTAG_INKSET, uint16_t(INKSET_CMYK));
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_LZW));
    TIFFSetField(tiff, TIFFTAG_PREDICTOR, uint16_t(PREDICTOR_HORIZONTAL));
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(8));
    if (!icc.isEmpty())
        TIFFSetField(tiff, TIFFTAG_ICCPROFILE, uint32_t(icc.size()), icc.constData());
    std::vector<quint8> row(size_t(size.width()) * 4);
    bool written = true;
    for (int y = 0; y < size.height() && written; ++y) {
        for (int x = 0; x < size.width(); ++x)
            inksFor(lightAt(x, y, size, nullptr), row.data() + size_t(x) * 4);
        written = TIFFWriteScanline(tiff, row.data(), uint32_t(y), 0) == 1;
    }
    TIFFClose(tiff);
    return written;
}

} // namespace LargePhotoFiles
