#pragma once

#include <QFloat16>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QtGlobal>

#include <memory>

// A colour in the filters' working space: linear-light sRGB primaries, alpha premultiplied.
// Components may leave 0...1 between stages; only the conversion back to bytes clamps.
struct LinearColor
{
    float r = 0, g = 0, b = 0, a = 0;
    bool operator==(const LinearColor&) const = default;
};

// How a FilterImage stores its samples. float16 halves the memory (8 bytes a pixel instead of 16)
// at about three decimal digits of precision, which is still finer than an 8-bit sRGB step
// everywhere; every operation computes in float32 on rows converted on the fly.
enum class FilterPrecision { float32, float16 };

// A float RGBA buffer (interleaved r, g, b, a per pixel, rows top to bottom, premultiplied,
// linear light) on which the filters of namespace Filters work.
//
// Memory: a buffer may hold only a band of a larger picture. region() says which rows and
// columns of the picture of size extent() it stores, and every operation that depends on the
// position (vignette, gradients, stripes) uses picture coordinates, so a chain of pointwise
// operations can run band by band (see Filters::applyPointwise) and never needs a full-size float
// picture. Operations that read neighbours (blur, sharpening, transforms) see nothing beyond the
// stored region: give them the whole picture, or a band with a margin of three blur radii. A full
// picture in float16 costs 8 bytes a pixel: 232 MB for a 29-megapixel strip.
//
// Copying is explicit (copy()); moving is cheap. A default-constructed buffer is null.
class FilterImage
{
public:
    FilterImage() = default;
    // A transparent buffer covering a whole width x height picture; null when the size is empty
    // or the memory cannot be had.
    FilterImage(int width, int height, FilterPrecision precision = FilterPrecision::float32);
    // A transparent buffer for the band `region` of a picture of size `extent`.
    FilterImage(QSize extent, QRect region, FilterPrecision precision = FilterPrecision::float32);

    FilterImage(FilterImage&&) noexcept = default;
    FilterImage& operator=(FilterImage&&) noexcept = default;
    FilterImage(const FilterImage&) = delete;
    FilterImage& operator=(const FilterImage&) = delete;
    FilterImage copy() const;

    // Converts 8-bit premultiplied sRGB into linear light (exact tables, no rounding drift).
    // Any QImage format is accepted (converted to ARGB32_Premultiplied first). An empty
    // `region` means the whole image; the region is clipped to the image.
    // Whether fromImage reads the image's words as they lie (premultiplied, or RGB32 read as
    // opaque) rather than through a converted copy.
    static bool readsInPlace(const QImage& image);
    static FilterImage fromImage(const QImage& image,
                                 FilterPrecision precision = FilterPrecision::float32,
                                 QRect region = QRect());
    // Back to 8-bit premultiplied sRGB (Format_ARGB32_Premultiplied), clamping here and only
    // here: alpha to 0...1, colour to 0...alpha, rounded to the nearest byte.
    QImage toImage() const;
    // Writes the stored pixels into `target` (Format_ARGB32_Premultiplied) at their region's
    // position; pixels outside the target are dropped.
    void writeInto(QImage& target) const;
    // The same into the bytes of an ARGB32_Premultiplied picture of size imageSize; bands of
    // one picture may be written from several threads at once.
    void writeInto(uchar* bits, qsizetype bytesPerLine, QSize imageSize) const;
    // The per-pixel conversions of fromImage and toImage on `count` ARGB32_Premultiplied words
    // and count x 4 linear floats, for filters that stream rows without a whole buffer.
    // `alphaBits` is or-ed into every word: 0xff000000 reads RGB32 words as opaque.
    static void decodePixels(const quint32* words, int count, float* pixels, quint32 alphaBits = 0);
    static void encodePixels(const float* pixels, int count, quint32* words);
    // decodePixels' linear value of each channel byte of an opaque pixel (256 entries).
    static const float* opaqueLinearValues();
    // Opaque words with shifts[i] added to each linear colour channel of word i: decodePixels,
    // the addition and encodePixels in one pass over the words, with the same bytes.
    static void shiftOpaquePixels(const quint32* words, const float* shifts, int count,
                                  quint32* out);

    bool isNull() const { return m_width <= 0 || m_height <= 0 || !m_samples; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    QSize size() const { return {m_width, m_height}; }
    QSize extent() const { return m_extent; }
    QRect region() const { return {m_origin, size()}; }
    QPoint origin() const { return m_origin; }
    FilterPrecision precision() const { return m_precision; }
    qint64 byteCount() const;

    // The largest buffer one FilterImage may take (2 GiB unless set). A larger request gives a
    // null buffer, so that callers keep their input instead of exhausting memory.
    static qint64 allocationLimit();
    static void setAllocationLimit(qint64 bytes);

    // Direct access to a row of width() x 4 floats; float32 buffers only (else nullptr).
    float* rowData(int y);
    const float* rowData(int y) const;
    // Copies `count` pixels starting at column x of row y into / out of `pixels` (count x 4
    // floats), whatever the precision. Coordinates are local to the stored region.
    void readPixels(int x, int y, int count, float* pixels) const;
    void writePixels(int x, int y, int count, const float* pixels);

    LinearColor pixel(int x, int y) const;
    void setPixel(int x, int y, LinearColor color);
    void fill(LinearColor color);

private:
    bool allocate();

    int m_width = 0;
    int m_height = 0;
    QSize m_extent;
    QPoint m_origin;
    FilterPrecision m_precision = FilterPrecision::float32;
    struct Release
    {
        void operator()(void* memory) const;
    };
    float* floats() const { return static_cast<float*>(m_samples.get()); }
    qfloat16* halves() const { return static_cast<qfloat16*>(m_samples.get()); }

    std::unique_ptr<void, Release> m_samples; // zeroed, from the picture pool
    qint64 m_sampleCount = 0;
};
