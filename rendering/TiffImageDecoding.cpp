#include "rendering/TiffImageDecoding.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <tiffio.h>
#include <vector>

#include "rendering/ColorProfileConverter.h"

namespace {

// The data libtiff reads from: the bytes in memory, never past their end.
struct MemorySource
{
    QByteArrayView data;
    qint64 offset = 0;
};

tmsize_t readSource(thandle_t handle, void* buffer, tmsize_t size)
{
    auto* source = static_cast<MemorySource*>(handle);
    const qint64 left = std::max<qint64>(source->data.size() - source->offset, 0);
    const qint64 count = std::min<qint64>(left, std::max<tmsize_t>(size, 0));
    if (count > 0)
        std::memcpy(buffer, source->data.data() + source->offset, size_t(count));
    source->offset += count;
    return tmsize_t(count);
}

tmsize_t writeNothing(thandle_t, void*, tmsize_t)
{
    return -1;
}

toff_t seekSource(thandle_t handle, toff_t offset, int whence)
{
    auto* source = static_cast<MemorySource*>(handle);
    qint64 base = 0;
    if (whence == SEEK_CUR)
        base = source->offset;
    else if (whence == SEEK_END)
        base = source->data.size();
    const qint64 target = base + qint64(offset);
    if (target < 0 || offset > toff_t(std::numeric_limits<qint64>::max() / 2))
        return toff_t(-1);
    source->offset = target;
    return toff_t(target);
}

int closeSource(thandle_t)
{
    return 0;
}

toff_t sizeOfSource(thandle_t handle)
{
    return toff_t(static_cast<MemorySource*>(handle)->data.size());
}

// Messages of a damaged file stay out of the log; the damage is reported as the result.
int quietly(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

struct TiffCloser
{
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

// More than the intake's 64-megapixel ceiling lets through, so a header that passed it never
// meets this bound.
constexpr qint64 kMaximumPixels = 100'000'000;

} // namespace

namespace TiffImageDecoding {

std::optional<Decoded> decodeProfiledCMYK(QByteArrayView data, const QByteArray& iccProfile)
{
    if (iccProfile.isEmpty())
        return std::nullopt;
    MemorySource source{data, 0};
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, quietly, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, quietly, nullptr);
    const std::unique_ptr<TIFF, TiffCloser> tiff(
        TIFFClientOpenExt("memory", "rm", &source, readSource, writeNothing, seekSource,
                          closeSource, sizeOfSource, nullptr, nullptr, options));
    TIFFOpenOptionsFree(options);
    if (!tiff)
        return std::nullopt;

    uint32_t width = 0, height = 0;
    uint16_t photometric = 0, samples = 0, bits = 0, planar = PLANARCONFIG_CONTIG,
             inkSet = INKSET_CMYK;
    if (!TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width) ||
        !TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height) ||
        !TIFFGetField(tiff.get(), TIFFTAG_PHOTOMETRIC, &photometric))
        return std::nullopt;
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_INKSET, &inkSet);
    if (photometric != PHOTOMETRIC_SEPARATED || samples != 4 || (bits != 8 && bits != 16) ||
        planar != PLANARCONFIG_CONTIG || inkSet != INKSET_CMYK || TIFFIsTiled(tiff.get()))
        return std::nullopt;
    if (width == 0 || height == 0 || qint64(width) * qint64(height) > kMaximumPixels ||
        width > uint32_t(std::numeric_limits<int>::max() / 8) ||
        height > uint32_t(std::numeric_limits<int>::max()))
        return std::nullopt;

    const tmsize_t lineBytes = TIFFScanlineSize(tiff.get());
    const qsizetype inkBytes = qsizetype(width) * 4;
    if (lineBytes < tmsize_t(inkBytes) * (bits / 8))
        return std::nullopt;
    Decoded decoded;
    decoded.image = QImage(int(width), int(height), QImage::Format_RGB32);
    if (decoded.image.isNull())
        return std::nullopt;
    std::vector<uchar> line(static_cast<size_t>(lineBytes));
    std::vector<uchar> inks;
    try {
        inks.resize(size_t(inkBytes) * height);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    uint32_t rows = 0;
    for (; rows < height; ++rows) {
        if (TIFFReadScanline(tiff.get(), line.data(), rows, 0) < 0)
            break;
        uchar* out = inks.data() + size_t(rows) * size_t(inkBytes);
        if (bits == 8) {
            std::memcpy(out, line.data(), size_t(inkBytes));
        } else {
            // The high byte of each 16-bit ink, in the machine's order as libtiff hands it.
            const auto* deep = reinterpret_cast<const uint16_t*>(line.data());
            for (qsizetype i = 0; i < inkBytes; ++i)
                out[i] = uchar(deep[i] >> 8);
        }
    }
    if (rows < height) {
        // What was read stays, the rest reads as bare paper; the caller refuses it anyway.
        decoded.damaged = true;
        std::fill(inks.begin() + qsizetype(rows) * inkBytes, inks.end(), uchar(0));
    }
    ColorProfileConverter::convertCMYKRows(inks.data(), inkBytes, false, iccProfile, decoded.image);
    return decoded;
}

} // namespace TiffImageDecoding
