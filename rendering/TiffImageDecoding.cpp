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

// The rows converted at once on the full-size road: large enough to keep the cores busy, small
// beside the picture, so its inks are never held whole next to its colours.
constexpr qint64 kBandPixels = 4'000'000;

// The reduction of a side to 1/n, n the largest whole number that keeps the longer side at
// least maxSide: the blocks of n by n inks are averaged, the rest scaled by the caller.
int reduction(uint32_t width, uint32_t height, std::optional<qint64> maxSide)
{
    if (!maxSide)
        return 1;
    const qint64 longer = std::max(width, height);
    return int(std::clamp<qint64>(longer / std::max<qint64>(*maxSide, 1), 1, longer));
}

// Inks at full size, a band of rows at a time, each band converted into the picture as soon as
// it is complete.
class BandSink
{
public:
    BandSink(QImage& image, const QByteArray& profile)
        : m_image(image)
        , m_profile(profile)
        , m_stride(qsizetype(image.width()) * 4)
        , m_bandRows(int(std::clamp<qint64>(kBandPixels / image.width(), 1, image.height())))
        , m_inks(size_t(m_stride) * size_t(m_bandRows))
    {}

    uchar* row(int y) { return m_inks.data() + qsizetype(y - m_first) * m_stride; }
    void rowDone(int y)
    {
        if (y + 1 - m_first == m_bandRows || y + 1 == m_image.height())
            flush(y + 1);
    }

private:
    void flush(int end)
    {
        // A view of the band's rows of the picture, converted in place.
        QImage band(m_image.scanLine(m_first), m_image.width(), end - m_first,
                    m_image.bytesPerLine(), m_image.format());
        ColorProfileConverter::convertCMYKRows(m_inks.data(), m_stride, false, m_profile, band);
        m_first = end;
    }

    QImage& m_image;
    const QByteArray& m_profile;
    qsizetype m_stride;
    int m_bandRows;
    int m_first = 0;
    std::vector<uchar> m_inks;
};

// Inks averaged in blocks of n by n while the rows come in: only one row of sums and the reduced
// picture's inks are held, converted once at the end.
class ReducedSink
{
public:
    ReducedSink(uint32_t width, uint32_t height, int n)
        : m_width(width)
        , m_height(height)
        , m_n(n)
        , m_reducedWidth(int((width + uint32_t(n) - 1) / uint32_t(n)))
        , m_reducedHeight(int((height + uint32_t(n) - 1) / uint32_t(n)))
        , m_row(size_t(width) * 4)
        , m_sums(size_t(m_reducedWidth) * 4, 0)
        , m_inks(size_t(m_reducedWidth) * size_t(m_reducedHeight) * 4)
    {}

    QSize size() const { return {m_reducedWidth, m_reducedHeight}; }
    uchar* row(int) { return m_row.data(); }
    void rowDone(int y)
    {
        const uchar* in = m_row.data();
        for (int block = 0; block < m_reducedWidth; ++block) {
            const int columns = std::min<int>(m_n, int(m_width) - block * m_n);
            quint32* sum = m_sums.data() + qsizetype(block) * 4;
            for (int x = 0; x < columns; ++x, in += 4) {
                sum[0] += in[0];
                sum[1] += in[1];
                sum[2] += in[2];
                sum[3] += in[3];
            }
        }
        if ((y + 1) % m_n != 0 && uint32_t(y + 1) != m_height)
            return;
        const int rows = y % m_n + 1;
        uchar* out = m_inks.data() + qsizetype(y / m_n) * m_reducedWidth * 4;
        for (int block = 0; block < m_reducedWidth; ++block) {
            const quint32 count =
                quint32(rows) * quint32(std::min<int>(m_n, int(m_width) - block * m_n));
            for (int c = 0; c < 4; ++c) {
                quint32& sum = m_sums[size_t(block) * 4 + size_t(c)];
                *out++ = uchar((sum + count / 2) / count);
                sum = 0;
            }
        }
    }
    void convertInto(QImage& image, const QByteArray& profile) const
    {
        ColorProfileConverter::convertCMYKRows(m_inks.data(), qsizetype(m_reducedWidth) * 4, false,
                                               profile, image);
    }

private:
    uint32_t m_width;
    uint32_t m_height;
    int m_n;
    int m_reducedWidth;
    int m_reducedHeight;
    std::vector<uchar> m_row;
    std::vector<quint32> m_sums;
    std::vector<uchar> m_inks;
};

// Reads every row into the sink as 8-bit inks. False when the data stop part way: the rows not
// reached read as bare paper.
template <class Sink>
bool readRows(TIFF* tiff, uint32_t width, uint32_t height, int bits, tmsize_t lineBytes, Sink& sink)
{
    const qsizetype inkBytes = qsizetype(width) * 4;
    std::vector<uchar> line(static_cast<size_t>(lineBytes));
    bool whole = true;
    for (uint32_t y = 0; y < height; ++y) {
        uchar* out = sink.row(int(y));
        if (whole && TIFFReadScanline(tiff, line.data(), y, 0) < 0)
            whole = false;
        if (!whole) {
            std::fill_n(out, inkBytes, uchar(0));
        } else if (bits == 8) {
            std::memcpy(out, line.data(), size_t(inkBytes));
        } else {
            // The high byte of each 16-bit ink, in the machine's order as libtiff hands it.
            const auto* deep = reinterpret_cast<const uint16_t*>(line.data());
            for (qsizetype i = 0; i < inkBytes; ++i)
                out[i] = uchar(deep[i] >> 8);
        }
        sink.rowDone(int(y));
    }
    return whole;
}

} // namespace

namespace TiffImageDecoding {

std::optional<Decoded> decodeProfiledCMYK(QByteArrayView data, const QByteArray& iccProfile,
                                          std::optional<qint64> maxSide)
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
    if (lineBytes < tmsize_t(width) * 4 * (bits / 8))
        return std::nullopt;
    Decoded decoded;
    try {
        const int n = reduction(width, height, maxSide);
        if (n > 1) {
            ReducedSink sink(width, height, n);
            decoded.image = QImage(sink.size(), QImage::Format_RGB32);
            if (decoded.image.isNull())
                return std::nullopt;
            decoded.damaged = !readRows(tiff.get(), width, height, bits, lineBytes, sink);
            sink.convertInto(decoded.image, iccProfile);
        } else {
            decoded.image = QImage(int(width), int(height), QImage::Format_RGB32);
            if (decoded.image.isNull())
                return std::nullopt;
            BandSink sink(decoded.image, iccProfile);
            decoded.damaged = !readRows(tiff.get(), width, height, bits, lineBytes, sink);
        }
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    return decoded;
}

} // namespace TiffImageDecoding
