#include "rendering/TiffImageDecoding.h"

#include <algorithm>
#include <array>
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

// Tiles are read a row of them at a time. A tile larger than this, or a row of them holding more
// than a band of the full-size road, is not what a photo editor writes; nor are more extra
// samples than alpha and a few spot colours. Such files are left to Qt's reader.
constexpr qint64 kMaximumTilePixels = 4'194'304;
constexpr qint64 kMaximumTileRowPixels = 16'777'216;
constexpr int kMaximumExtraSamples = 4;

// The reduction of a side to 1/n, n the largest whole number that keeps the longer side at
// least maxSide: the blocks of n by n inks are averaged, the rest scaled by the caller.
int reduction(uint32_t width, uint32_t height, std::optional<qint64> maxSide)
{
    if (!maxSide)
        return 1;
    const qint64 longer = std::max(width, height);
    return int(std::clamp<qint64>(longer / std::max<qint64>(*maxSide, 1), 1, longer));
}

// What the colour samples of a pixel are.
enum class Colours { cmyk, rgb, grey, greyInverted };

// How the samples lie in the file.
struct Layout
{
    uint32_t width = 0;
    uint32_t height = 0;
    Colours colours = Colours::cmyk;
    int colourSamples = 4;   // 4 inks, 3 for RGB, 1 for grey
    int bits = 8;            // per sample, 8 or 16
    int samples = 4;         // per pixel: the colours, then the extra samples
    int alphaSample = -1;    // the extra sample that is alpha, if any
    bool associated = false; // the colours are multiplied by the alpha
    bool separate = false;   // one plane per sample
    bool tiled = false;
    uint32_t tileWidth = 0;
    uint32_t tileLength = 0;
    qsizetype scanlineBytes = 0; // what libtiff writes for a row of a strip (of one plane)

    bool hasAlpha() const { return alphaSample >= 0; }
    int sampleBytes() const { return bits / 8; }
    qsizetype rowBytes() const { return qsizetype(width) * samples * sampleBytes(); }
};

// Copies `count` samples of one plane to an interleaved row, one every `step` bytes.
void interleave(const uchar* plane, qsizetype count, int sampleBytes, int step, uchar* row)
{
    for (qsizetype i = 0; i < count; ++i)
        std::memcpy(row + i * step, plane + i * sampleBytes, size_t(sampleBytes));
}

// Rows of interleaved samples, as a contiguous strip holds them, whatever the layout. Read in
// order from the top.
class SampleRows
{
public:
    virtual ~SampleRows() = default;
    // False when the data stop before the row.
    virtual bool read(uint32_t y, uchar* row) = 0;
};

class ContiguousStrips final : public SampleRows
{
public:
    explicit ContiguousStrips(TIFF* tiff)
        : m_tiff(tiff)
    {}
    bool read(uint32_t y, uchar* row) override { return TIFFReadScanline(m_tiff, row, y, 0) >= 0; }

private:
    TIFF* m_tiff;
};

// One plane a sample: each is read through a directory of its own, so every plane's strips are
// decoded once, in order, a row at a time.
class SeparateStrips final : public SampleRows
{
public:
    SeparateStrips(std::vector<std::unique_ptr<TIFF, TiffCloser>> planes, const Layout& layout,
                   std::vector<int> sampleIndexes,
                   std::vector<std::unique_ptr<MemorySource>> sources)
        : m_sources(std::move(sources))
        , m_planes(std::move(planes))
        , m_indexes(std::move(sampleIndexes))
        , m_layout(layout)
        , m_plane(size_t(layout.scanlineBytes))
    {}
    bool read(uint32_t y, uchar* row) override
    {
        const int bytes = m_layout.sampleBytes();
        for (size_t i = 0; i < m_planes.size(); ++i) {
            if (TIFFReadScanline(m_planes[i].get(), m_plane.data(), y, uint16_t(m_indexes[i])) < 0)
                return false;
            interleave(m_plane.data(), m_layout.width, bytes, m_layout.samples * bytes,
                       row + m_indexes[i] * bytes);
        }
        return true;
    }

private:
    std::vector<std::unique_ptr<MemorySource>> m_sources; // outlive the planes reading them
    std::vector<std::unique_ptr<TIFF, TiffCloser>> m_planes;
    std::vector<int> m_indexes;
    Layout m_layout;
    std::vector<uchar> m_plane;
};

// A row of tiles is read whole (each plane's, when they are separate) into a band of
// interleaved rows, which is then handed over a row at a time.
class Tiles final : public SampleRows
{
public:
    Tiles(TIFF* tiff, const Layout& layout, std::vector<int> sampleIndexes)
        : m_tiff(tiff)
        , m_layout(layout)
        , m_indexes(std::move(sampleIndexes))
        , m_tile(size_t(TIFFTileSize(tiff)))
        , m_band(size_t(layout.rowBytes()) * layout.tileLength)
    {}
    bool read(uint32_t y, uchar* row) override
    {
        const uint32_t top = y - y % m_layout.tileLength;
        if (!m_bandTop || *m_bandTop != top) {
            if (!readBand(top))
                return false;
            m_bandTop = top;
        }
        std::memcpy(row, m_band.data() + qsizetype(y - top) * m_layout.rowBytes(),
                    size_t(m_layout.rowBytes()));
        return true;
    }

private:
    bool readBand(uint32_t top)
    {
        const int bytes = m_layout.sampleBytes();
        const qsizetype pixelBytes = qsizetype(m_layout.samples) * bytes;
        const uint32_t rows = std::min(m_layout.tileLength, m_layout.height - top);
        for (uint32_t left = 0; left < m_layout.width; left += m_layout.tileWidth) {
            const uint32_t columns = std::min(m_layout.tileWidth, m_layout.width - left);
            uchar* const band = m_band.data() + qsizetype(left) * pixelBytes;
            if (!m_layout.separate) {
                // One tile carries every sample, interleaved already.
                if (!readTile(left, top, 0))
                    return false;
                for (uint32_t r = 0; r < rows; ++r)
                    std::memcpy(band + qsizetype(r) * m_layout.rowBytes(),
                                m_tile.data() + qsizetype(r) * m_layout.tileWidth * pixelBytes,
                                size_t(columns) * size_t(pixelBytes));
                continue;
            }
            for (const int sample : m_indexes) {
                if (!readTile(left, top, uint16_t(sample)))
                    return false;
                for (uint32_t r = 0; r < rows; ++r)
                    interleave(m_tile.data() + qsizetype(r) * m_layout.tileWidth * bytes, columns,
                               bytes, int(pixelBytes),
                               band + qsizetype(r) * m_layout.rowBytes() + sample * bytes);
            }
        }
        return true;
    }

    bool readTile(uint32_t left, uint32_t top, uint16_t plane)
    {
        const ttile_t tile = TIFFComputeTile(m_tiff, left, top, 0, plane);
        return TIFFReadEncodedTile(m_tiff, tile, m_tile.data(), tmsize_t(m_tile.size())) >= 0;
    }

    TIFF* m_tiff;
    Layout m_layout;
    std::vector<int> m_indexes;
    std::vector<uchar> m_tile;
    std::vector<uchar> m_band;
    std::optional<uint32_t> m_bandTop;
};

// Sets the alpha of each converted pixel from rows of `alphaStride` alpha bytes.
void stampAlpha(QImage& image, const uchar* alpha, qsizetype alphaStride)
{
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const uchar* row = alpha + qsizetype(y) * alphaStride;
        for (int x = 0; x < image.width(); ++x)
            line[x] = (line[x] & 0x00FFFFFFu) | (quint32(row[x]) << 24);
    }
}

// Rows of four channels a pixel (see channelSamples) whose first three are red, green and blue
// as stored, copied into the picture for the caller to carry through the profile.
void copyRGBRows(const uchar* channels, qsizetype stride, QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const uchar* in = channels + qsizetype(y) * stride;
        for (int x = 0; x < image.width(); ++x, in += 4)
            line[x] = qRgb(in[0], in[1], in[2]);
    }
}

// Inks at full size, a band of rows at a time, each band converted into the picture as soon as
// it is complete (RGB and grey copied as they are, without a profile).
class BandSink
{
public:
    BandSink(QImage& image, const QByteArray& profile, bool alpha, bool inks)
        : m_image(image)
        , m_convertsInks(inks)
        , m_profile(profile)
        , m_stride(qsizetype(image.width()) * 4)
        , m_bandRows(int(std::clamp<qint64>(kBandPixels / image.width(), 1, image.height())))
        , m_inks(size_t(m_stride) * size_t(m_bandRows))
        , m_alpha(alpha ? size_t(image.width()) * size_t(m_bandRows) : 0)
    {}

    uchar* row(int y) { return m_inks.data() + qsizetype(y - m_first) * m_stride; }
    uchar* alphaRow(int y)
    {
        return m_alpha.empty() ? nullptr
                               : m_alpha.data() + qsizetype(y - m_first) * m_image.width();
    }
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
        if (m_convertsInks)
            ColorProfileConverter::convertCMYKRows(m_inks.data(), m_stride, false, m_profile, band);
        else
            copyRGBRows(m_inks.data(), m_stride, band);
        if (!m_alpha.empty())
            stampAlpha(band, m_alpha.data(), band.width());
        m_first = end;
    }

    QImage& m_image;
    bool m_convertsInks;
    const QByteArray& m_profile;
    qsizetype m_stride;
    int m_bandRows;
    int m_first = 0;
    std::vector<uchar> m_inks;
    std::vector<uchar> m_alpha;
};

// Inks averaged in blocks of n by n while the rows come in: only one row of sums and the reduced
// picture's inks are held, converted once at the end. With alpha, each ink counts by its alpha,
// so the paper of transparent pixels does not pale the edges.
class ReducedSink
{
public:
    ReducedSink(uint32_t width, uint32_t height, int n, bool alpha)
        : m_width(width)
        , m_height(height)
        , m_n(n)
        , m_reducedWidth(int((width + uint32_t(n) - 1) / uint32_t(n)))
        , m_reducedHeight(int((height + uint32_t(n) - 1) / uint32_t(n)))
        , m_row(size_t(width) * 4)
        , m_alphaRow(alpha ? size_t(width) : 0)
        , m_sums(size_t(m_reducedWidth) * 5, 0)
        , m_inks(size_t(m_reducedWidth) * size_t(m_reducedHeight) * 4)
        , m_alpha(alpha ? size_t(m_reducedWidth) * size_t(m_reducedHeight) : 0)
    {}

    QSize size() const { return {m_reducedWidth, m_reducedHeight}; }
    uchar* row(int) { return m_row.data(); }
    uchar* alphaRow(int) { return m_alphaRow.empty() ? nullptr : m_alphaRow.data(); }
    void rowDone(int y)
    {
        const uchar* in = m_row.data();
        const uchar* alpha = m_alphaRow.empty() ? nullptr : m_alphaRow.data();
        for (int block = 0; block < m_reducedWidth; ++block) {
            const int columns = std::min<int>(m_n, int(m_width) - block * m_n);
            // Four weighted inks, then the weights: with alpha, the alphas themselves.
            quint64* sum = m_sums.data() + qsizetype(block) * 5;
            for (int x = 0; x < columns; ++x, in += 4) {
                const quint64 weight = alpha ? *alpha++ : 1;
                sum[0] += in[0] * weight;
                sum[1] += in[1] * weight;
                sum[2] += in[2] * weight;
                sum[3] += in[3] * weight;
                sum[4] += weight;
            }
        }
        if ((y + 1) % m_n != 0 && uint32_t(y + 1) != m_height)
            return;
        const int rows = y % m_n + 1;
        const qsizetype first = qsizetype(y / m_n) * m_reducedWidth;
        uchar* out = m_inks.data() + first * 4;
        for (int block = 0; block < m_reducedWidth; ++block) {
            const quint64 count =
                quint64(rows) * quint64(std::min<int>(m_n, int(m_width) - block * m_n));
            quint64* sum = m_sums.data() + size_t(block) * 5;
            const quint64 weights = sum[4];
            for (int c = 0; c < 4; ++c)
                *out++ = weights ? uchar((sum[c] + weights / 2) / weights) : 0;
            if (!m_alpha.empty())
                m_alpha[size_t(first + block)] = uchar((weights + count / 2) / count);
            std::fill_n(sum, 5, 0);
        }
    }
    void convertInto(QImage& image, const QByteArray& profile) const
    {
        ColorProfileConverter::convertCMYKRows(m_inks.data(), qsizetype(m_reducedWidth) * 4, false,
                                               profile, image);
        if (!m_alpha.empty())
            stampAlpha(image, m_alpha.data(), m_reducedWidth);
    }
    // Red, green and blue as they are, for the caller to carry through the profile.
    void copyInto(QImage& image) const
    {
        copyRGBRows(m_inks.data(), qsizetype(m_reducedWidth) * 4, image);
        if (!m_alpha.empty())
            stampAlpha(image, m_alpha.data(), m_reducedWidth);
    }

private:
    uint32_t m_width;
    uint32_t m_height;
    int m_n;
    int m_reducedWidth;
    int m_reducedHeight;
    std::vector<uchar> m_row;
    std::vector<uchar> m_alphaRow;
    std::vector<quint64> m_sums;
    std::vector<uchar> m_inks;
    std::vector<uchar> m_alpha;
};

// The sample each of the four 8-bit channels of a pixel takes: the inks in order, red, green
// and blue (the fourth unused), or the grey for the first three.
std::array<int, 4> channelSamples(Colours colours)
{
    switch (colours) {
    case Colours::cmyk:
        return {0, 1, 2, 3};
    case Colours::rgb:
        return {0, 1, 2, 0};
    case Colours::grey:
    case Colours::greyInverted:
        break;
    }
    return {0, 0, 0, 0};
}

// One interleaved row of samples as four 8-bit channels a pixel (see channelSamples) and alpha,
// each channel XOR `flip`: 0xFF hands inks on in Adobe's order (255 is no ink), as CMYK JPEGs
// hold them and the untagged reading takes them, and turns grey stored white-is-zero around.
// Colours multiplied by their alpha are divided by it again, as the profile describes the
// colours themselves.
void toInks(const uchar* samples, const Layout& layout, uchar flip, uchar* inks, uchar* alpha)
{
    const qsizetype count = layout.width;
    const std::array<int, 4> channels = channelSamples(layout.colours);
    if (layout.bits == 8 && layout.samples == 4 && layout.colourSamples == 4) {
        if (!flip) {
            std::memcpy(inks, samples, size_t(count) * 4);
            return;
        }
        // Eight inks at a time, as this runs over every byte of the picture.
        const qsizetype bytes = count * 4;
        qsizetype i = 0;
        for (; i + 8 <= bytes; i += 8) {
            quint64 word;
            std::memcpy(&word, samples + i, 8);
            word = ~word;
            std::memcpy(inks + i, &word, 8);
        }
        for (; i < bytes; ++i)
            inks[i] = uchar(~samples[i]);
        return;
    }
    if (layout.bits == 8) {
        for (qsizetype x = 0; x < count; ++x, samples += layout.samples, inks += 4) {
            const int a = alpha ? samples[layout.alphaSample] : 255;
            if (alpha)
                alpha[x] = uchar(a);
            for (int c = 0; c < 4; ++c) {
                int ink = samples[channels[size_t(c)]];
                if (alpha && layout.associated)
                    ink = a ? std::min(255, (ink * 255 + a / 2) / a) : 0;
                inks[c] = uchar(ink ^ flip);
            }
        }
        return;
    }
    // The high byte of each 16-bit sample, in the machine's order as libtiff hands it.
    const auto* deep = reinterpret_cast<const uint16_t*>(samples);
    for (qsizetype x = 0; x < count; ++x, deep += layout.samples, inks += 4) {
        const quint32 a = alpha ? deep[layout.alphaSample] : 0xFFFF;
        for (int c = 0; c < 4; ++c) {
            quint32 ink = deep[channels[size_t(c)]];
            if (alpha && layout.associated)
                ink = a ? std::min<quint32>(0xFFFF, (ink * 0xFFFF + a / 2) / a) : 0;
            inks[c] = uchar((ink >> 8) ^ flip);
        }
        if (alpha)
            alpha[x] = uchar(a >> 8);
    }
}

// Reads every row into the sink as 8-bit inks, XOR `flip` (see toInks). False when the data
// stop part way: the rows not reached read as bare paper, transparent where there is alpha.
template <class Sink> bool readRows(SampleRows& rows, const Layout& layout, uchar flip, Sink& sink)
{
    const qsizetype inkBytes = qsizetype(layout.width) * 4;
    std::vector<uchar> line(size_t(std::max(layout.rowBytes(), layout.scanlineBytes)));
    bool whole = true;
    for (uint32_t y = 0; y < layout.height; ++y) {
        uchar* out = sink.row(int(y));
        uchar* alpha = sink.alphaRow(int(y));
        if (whole && !rows.read(y, line.data()))
            whole = false;
        if (whole) {
            toInks(line.data(), layout, flip, out, alpha);
        } else {
            std::fill_n(out, inkBytes, flip);
            if (alpha)
                std::fill_n(alpha, layout.width, uchar(0));
        }
        sink.rowDone(int(y));
    }
    return whole;
}

std::unique_ptr<TIFF, TiffCloser> opened(MemorySource* source)
{
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, quietly, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, quietly, nullptr);
    std::unique_ptr<TIFF, TiffCloser> tiff(
        TIFFClientOpenExt("memory", "rm", source, readSource, writeNothing, seekSource, closeSource,
                          sizeOfSource, nullptr, nullptr, options));
    TIFFOpenOptionsFree(options);
    return tiff;
}

// The layout of a TIFF this decoder reads (four inks, three RGB or one grey sample of 8 or 16
// bits, then extra samples of which the first may be alpha); none for any other.
std::optional<Layout> sampleLayout(TIFF* tiff)
{
    Layout layout;
    uint16_t photometric = 0, samples = 0, bits = 0, planar = PLANARCONFIG_CONTIG,
             inkSet = INKSET_CMYK, sampleFormat = SAMPLEFORMAT_UINT, compression = COMPRESSION_NONE;
    if (!TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &layout.width) ||
        !TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &layout.height) ||
        !TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric))
        return std::nullopt;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_INKSET, &inkSet);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &sampleFormat);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    uint16_t extraCount = 0;
    const uint16_t* extraKinds = nullptr;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extraKinds);
    if (photometric == PHOTOMETRIC_SEPARATED && inkSet == INKSET_CMYK) {
        layout.colours = Colours::cmyk;
        layout.colourSamples = 4;
    } else if (photometric == PHOTOMETRIC_RGB) {
        layout.colours = Colours::rgb;
        layout.colourSamples = 3;
    } else if (photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE) {
        layout.colours =
            photometric == PHOTOMETRIC_MINISBLACK ? Colours::grey : Colours::greyInverted;
        layout.colourSamples = 1;
    } else {
        return std::nullopt;
    }
    // JPEG-compressed RGB is left to Qt's reader, which has libtiff turn its colours.
    if (layout.colours != Colours::cmyk &&
        (compression == COMPRESSION_JPEG || compression == COMPRESSION_OJPEG))
        return std::nullopt;
    if (sampleFormat != SAMPLEFORMAT_UINT || (bits != 8 && bits != 16) ||
        samples != layout.colourSamples + extraCount || extraCount > kMaximumExtraSamples ||
        (planar != PLANARCONFIG_CONTIG && planar != PLANARCONFIG_SEPARATE))
        return std::nullopt;
    const uint32_t width = layout.width, height = layout.height;
    if (width == 0 || height == 0 || qint64(width) * qint64(height) > kMaximumPixels ||
        width > uint32_t(std::numeric_limits<int>::max() / 8) ||
        height > uint32_t(std::numeric_limits<int>::max()))
        return std::nullopt;
    layout.bits = bits;
    layout.samples = samples;
    layout.separate = planar == PLANARCONFIG_SEPARATE;
    if (extraCount > 0 && extraKinds &&
        (extraKinds[0] == EXTRASAMPLE_ASSOCALPHA || extraKinds[0] == EXTRASAMPLE_UNASSALPHA)) {
        layout.alphaSample = layout.colourSamples;
        layout.associated = extraKinds[0] == EXTRASAMPLE_ASSOCALPHA;
    }
    const qsizetype perPixel = layout.separate ? 1 : samples;
    layout.tiled = TIFFIsTiled(tiff);
    if (layout.tiled) {
        if (!TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &layout.tileWidth) ||
            !TIFFGetField(tiff, TIFFTAG_TILELENGTH, &layout.tileLength) || layout.tileWidth == 0 ||
            layout.tileLength == 0 ||
            qint64(layout.tileWidth) * layout.tileLength > kMaximumTilePixels ||
            qint64(layout.tileLength) * width > kMaximumTileRowPixels ||
            TIFFTileSize(tiff) < tmsize_t(qint64(layout.tileWidth) * layout.tileLength * perPixel *
                                          layout.sampleBytes()))
            return std::nullopt;
    } else {
        layout.scanlineBytes = qsizetype(TIFFScanlineSize(tiff));
        if (layout.scanlineBytes < qsizetype(width) * perPixel * layout.sampleBytes())
            return std::nullopt;
    }
    return layout;
}

// The samples the decoder uses: the colours and the alpha.
std::vector<int> usedSamples(const Layout& layout)
{
    std::vector<int> indexes;
    for (int i = 0; i < layout.colourSamples; ++i)
        indexes.push_back(i);
    if (layout.hasAlpha())
        indexes.push_back(layout.alphaSample);
    return indexes;
}

std::unique_ptr<SampleRows> sampleRows(QByteArrayView data, TIFF* tiff, const Layout& layout)
{
    if (layout.tiled)
        return std::make_unique<Tiles>(tiff, layout, usedSamples(layout));
    if (!layout.separate)
        return std::make_unique<ContiguousStrips>(tiff);
    std::vector<int> samples = usedSamples(layout);
    std::vector<std::unique_ptr<MemorySource>> sources;
    std::vector<std::unique_ptr<TIFF, TiffCloser>> planes;
    for (size_t i = 0; i < samples.size(); ++i) {
        sources.push_back(std::make_unique<MemorySource>(MemorySource{data, 0}));
        planes.push_back(opened(sources.back().get()));
        if (!planes.back())
            return nullptr;
    }
    return std::make_unique<SeparateStrips>(std::move(planes), layout, std::move(samples),
                                            std::move(sources));
}

// Every row read at full size or reduced by n: inks through the profile, RGB and grey as stored.
std::optional<TiffImageDecoding::Decoded> readPicture(QByteArrayView data, TIFF* tiff,
                                                      const Layout& layout, int n, uchar flip,
                                                      const QByteArray& profile)
{
    const bool inks = layout.colours == Colours::cmyk;
    const QImage::Format format = layout.hasAlpha() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    TiffImageDecoding::Decoded decoded;
    try {
        const std::unique_ptr<SampleRows> rows = sampleRows(data, tiff, layout);
        if (!rows)
            return std::nullopt;
        if (n > 1) {
            ReducedSink sink(layout.width, layout.height, n, layout.hasAlpha());
            decoded.image = QImage(sink.size(), format);
            if (decoded.image.isNull())
                return std::nullopt;
            decoded.damaged = !readRows(*rows, layout, flip, sink);
            if (inks)
                sink.convertInto(decoded.image, profile);
            else
                sink.copyInto(decoded.image);
        } else {
            decoded.image = QImage(int(layout.width), int(layout.height), format);
            if (decoded.image.isNull())
                return std::nullopt;
            BandSink sink(decoded.image, profile, layout.hasAlpha(), inks);
            decoded.damaged = !readRows(*rows, layout, flip, sink);
        }
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    return decoded;
}

} // namespace

namespace TiffImageDecoding {

std::optional<Decoded> decodeCMYK(QByteArrayView data, const QByteArray& iccProfile,
                                  std::optional<qint64> maxSide)
{
    MemorySource source{data, 0};
    const std::unique_ptr<TIFF, TiffCloser> tiff = opened(&source);
    if (!tiff)
        return std::nullopt;
    const std::optional<Layout> layout = sampleLayout(tiff.get());
    if (!layout || layout->colours != Colours::cmyk)
        return std::nullopt;
    // Without a profile that converts inks the picture is read as untagged CMYK is, which takes
    // the inks in Adobe's order.
    const QByteArray profile =
        ColorProfileConverter::convertsCMYK(iccProfile) ? iccProfile : QByteArray();
    return readPicture(data, tiff.get(), *layout, reduction(layout->width, layout->height, maxSide),
                       profile.isEmpty() ? 0xFF : 0, profile);
}

std::optional<Decoded> decodeRGB(QByteArrayView data, std::optional<qint64> maxSide)
{
    MemorySource source{data, 0};
    const std::unique_ptr<TIFF, TiffCloser> tiff = opened(&source);
    if (!tiff)
        return std::nullopt;
    const std::optional<Layout> layout = sampleLayout(tiff.get());
    if (!layout || layout->colours == Colours::cmyk)
        return std::nullopt;
    const int n = reduction(layout->width, layout->height, maxSide);
    // Qt's reader loses grey pictures' alpha and misplaces 16-bit RGB planes.
    const bool qtReadsWhole =
        !(layout->colourSamples == 1 && layout->hasAlpha()) &&
        !(layout->colourSamples == 3 && layout->separate && layout->bits == 16);
    if (n == 1 && qtReadsWhole)
        return std::nullopt;
    return readPicture(data, tiff.get(), *layout, n,
                       layout->colours == Colours::greyInverted ? 0xFF : 0, {});
}

} // namespace TiffImageDecoding
