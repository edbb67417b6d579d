#include "rendering/FilterImage.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "rendering/Filters.h"
#include "rendering/RenderBitmap.h"

namespace {

constexpr int kOpaqueBuckets = 8192;

// Zeroed memory from the renderer's buffer pool, so repeated filters of one size reuse pages
// already faulted in. Null when the memory cannot be had.
void* allocateSamples(qint64 bytes)
{
    if (bytes <= 0 || quint64(bytes) > std::numeric_limits<size_t>::max() / 2)
        return nullptr;
    void* memory = RenderBitmap::takeBuffer(size_t(bytes));
    if (memory != nullptr)
        std::memset(memory, 0, size_t(bytes));
    return memory;
}
std::atomic<qint64> g_allocationLimit{qint64(2) << 30};

double decode(double encoded)
{
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

double encode(double linear)
{
    return linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

// Linear, premultiplied value of every (alpha, stored byte) pair of 8-bit premultiplied sRGB.
struct DecodeTable
{
    std::vector<float> linear = std::vector<float>(256 * 256);
    DecodeTable()
    {
        for (int a = 1; a < 256; ++a)
            for (int v = 0; v < 256; ++v) {
                const double colour = std::min(double(v) / a, 1.0);
                linear[a * 256 + v] = float(decode(colour) * a / 255.0);
            }
    }
};

// round(255 x encode(c)) for opaque pixels without a power: the linear values at which the byte
// steps up, and for each of kOpaqueBuckets equal steps of c the byte at its start. The smallest
// distance between two thresholds is wider than a bucket, so one comparison settles the byte.
struct EncodeTable
{
    std::array<float, 256> thresholds{}; // the last one is a sentinel no value reaches
    std::vector<quint8> bucketStart = std::vector<quint8>(kOpaqueBuckets + 1);
    EncodeTable()
    {
        for (int k = 0; k < 255; ++k)
            thresholds[k] = float(decode((k + 0.5) / 255.0));
        thresholds[255] = 2.0f;
        int byte = 0;
        for (int b = 0; b <= kOpaqueBuckets; ++b) {
            const float start = float(b) / kOpaqueBuckets;
            while (byte < 255 && start >= thresholds[byte])
                ++byte;
            bucketStart[b] = quint8(byte);
        }
    }
    int opaqueByte(float c) const
    {
        const int byte = bucketStart[int(c * kOpaqueBuckets)];
        return byte + int(c >= thresholds[byte]);
    }
};

const DecodeTable& decodeTable()
{
    static const DecodeTable table;
    return table;
}

const EncodeTable& encodeTable()
{
    static const EncodeTable table;
    return table;
}

// One premultiplied linear pixel as an ARGB32_Premultiplied word.
[[gnu::always_inline]] inline int opaqueChannel(float value, const EncodeTable& table)
{
    // NaN never reaches a table index: it counts as 0.
    return table.opaqueByte(value > 0 ? std::min(value, 1.0f) : 0.0f);
}

[[gnu::always_inline]] inline quint32 packPixel(const float* p, const EncodeTable& table)
{
    // Opaque pixels, nearly all of a finished slide, need neither the division nor the power.
    if (p[3] >= 1.0f)
        return 0xFF000000u | (quint32(opaqueChannel(p[0], table)) << 16) |
               (quint32(opaqueChannel(p[1], table)) << 8) | quint32(opaqueChannel(p[2], table));
    // NaN never reaches a table index: it counts as 0.
    const float alpha = p[3] > 0 ? std::min(p[3], 1.0f) : 0.0f;
    const int a8 = int(alpha * 255.0f + 0.5f);
    if (a8 == 0)
        return 0;
    const float inverse = alpha == 1 ? 1.0f : 1.0f / alpha;
    int channel[3];
    for (int c = 0; c < 3; ++c) {
        const float value = p[c] * inverse;
        const float colour = value > 0 ? std::min(value, 1.0f) : 0.0f;
        if (a8 == 255)
            channel[c] = table.opaqueByte(colour);
        else
            channel[c] = int(std::lround(encode(colour) * a8));
    }
    return (quint32(a8) << 24) | (quint32(channel[0]) << 16) | (quint32(channel[1]) << 8) |
           quint32(channel[2]);
}

// For an opaque pixel whose darkest channel byte is m: shifts below steady[m] in size leave
// every channel byte as it is, wherever the float addition rounds. Sharpening shifts most
// pixels of a slide by less than that (a flat area's blur is its own luma up to rounding), so
// they are copied. Half the distance from each byte's linear value to the thresholds around
// it, least over every brighter byte too (steps widen with brightness, but that is not relied
// on), and checked against opaqueChannel at both ends.
struct SteadyShifts
{
    std::array<float, 256> steady{};
    std::array<float, 8> coarse{}; // by m / 32: the least of its 32 bytes and every brighter one
    SteadyShifts(const float* linear, const EncodeTable& table)
    {
        float least = 1.0f;
        for (int v = 255; v >= 0; --v) {
            float margin = 1.0f;
            if (v > 0)
                margin = std::min(margin, linear[v] - table.thresholds[size_t(v - 1)]);
            if (v < 255)
                margin = std::min(margin, table.thresholds[size_t(v)] - linear[v]);
            float half = margin / 2;
            while (half > 0 && (opaqueChannel(linear[v] + half, table) != v ||
                                opaqueChannel(linear[v] - half, table) != v))
                half /= 2;
            least = std::min(least, half);
            steady[size_t(v)] = least;
            coarse[size_t(v / 32)] = least;
        }
    }
};

const SteadyShifts& steadyShifts()
{
    static const SteadyShifts shifts(decodeTable().linear.data() + 255 * 256, encodeTable());
    return shifts;
}

[[gnu::always_inline]] inline quint32
shiftedOpaquePixel(quint32 word, float shift, const float* linear, const EncodeTable& table)
{
    return 0xFF000000u |
           (quint32(opaqueChannel(linear[(word >> 16) & 0xff] + shift, table)) << 16) |
           (quint32(opaqueChannel(linear[(word >> 8) & 0xff] + shift, table)) << 8) |
           quint32(opaqueChannel(linear[word & 0xff] + shift, table));
}

// The opaque path of packPixel after adding each shift; the bytes are packPixel's.
void shiftOpaqueRow(const quint32* words, const float* shifts, int count, quint32* out,
                    const float* linear, const EncodeTable& table, const SteadyShifts& steady)
{
    for (int i = 0; i < count; ++i) {
        const quint32 word = words[i];
        const float shift = shifts[i];
        const int darkest = int(std::min({(word >> 16) & 0xff, (word >> 8) & 0xff, word & 0xff}));
        out[i] = std::abs(shift) < steady.steady[size_t(darkest)]
                     ? word
                     : shiftedOpaquePixel(word, shift, linear, table);
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
#define BRELVO_WIDE_ROWS 1
// Eight pixels at a time: those whose shift is steady by their darkest channel's coarse bound
// are copied, and only the others take the table path one by one. A NaN shift is never steady.
__attribute__((target("avx2"))) int shiftOpaqueRowWide(const quint32* words, const float* shifts,
                                                       int count, quint32* out, const float* linear,
                                                       const EncodeTable& table,
                                                       const SteadyShifts& steady)
{
    const __m256i low = _mm256_set1_epi32(0xff);
    const __m256 magnitude = _mm256_castsi256_ps(_mm256_set1_epi32(0x7fffffff));
    const __m256 coarse = _mm256_loadu_ps(steady.coarse.data());
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i word = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(words + i));
        const __m256 shift = _mm256_and_ps(_mm256_loadu_ps(shifts + i), magnitude);
        const __m256i darkest =
            _mm256_min_epi32(_mm256_min_epi32(_mm256_and_si256(_mm256_srli_epi32(word, 16), low),
                                              _mm256_and_si256(_mm256_srli_epi32(word, 8), low)),
                             _mm256_and_si256(word, low));
        const __m256 bound = _mm256_permutevar8x32_ps(coarse, _mm256_srli_epi32(darkest, 5));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), word);
        auto moving = unsigned(_mm256_movemask_ps(_mm256_cmp_ps(shift, bound, _CMP_NLT_UQ)));
        while (moving != 0) {
            const int k = i + __builtin_ctz(moving);
            out[k] = shiftedOpaquePixel(words[k], shifts[k], linear, table);
            moving &= moving - 1;
        }
    }
    return i;
}
#endif

} // namespace

void FilterImage::Release::operator()(void* memory) const
{
    RenderBitmap::returnBuffer(memory);
}

FilterImage::FilterImage(int width, int height, FilterPrecision precision)
    : FilterImage(QSize(width, height), QRect(0, 0, width, height), precision)
{}

FilterImage::FilterImage(QSize extent, QRect region, FilterPrecision precision)
    : m_width(region.width())
    , m_height(region.height())
    , m_extent(extent)
    , m_origin(region.topLeft())
    , m_precision(precision)
{
    if (!allocate()) {
        m_width = 0;
        m_height = 0;
    }
}

bool FilterImage::allocate()
{
    if (m_width <= 0 || m_height <= 0)
        return false;
    const qint64 samples = qint64(m_width) * m_height * 4;
    const qint64 sampleSize = m_precision == FilterPrecision::float32 ? 4 : 2;
    if (samples > g_allocationLimit.load() / sampleSize)
        return false;
    void* memory = allocateSamples(samples * sampleSize);
    if (memory == nullptr)
        return false;
    m_samples.reset(memory);
    m_sampleCount = samples;
    return true;
}

FilterImage FilterImage::copy() const
{
    FilterImage result;
    result.m_width = m_width;
    result.m_height = m_height;
    result.m_extent = m_extent;
    result.m_origin = m_origin;
    result.m_precision = m_precision;
    if (m_samples) {
        const qint64 bytes = m_sampleCount * (m_precision == FilterPrecision::float32 ? 4 : 2);
        void* memory = allocateSamples(bytes);
        if (memory == nullptr)
            return FilterImage();
        std::memcpy(memory, m_samples.get(), size_t(bytes));
        result.m_samples.reset(memory);
        result.m_sampleCount = m_sampleCount;
    }
    return result;
}

qint64 FilterImage::allocationLimit()
{
    return g_allocationLimit.load();
}

void FilterImage::setAllocationLimit(qint64 bytes)
{
    g_allocationLimit = std::max<qint64>(bytes, 0);
}

qint64 FilterImage::byteCount() const
{
    return m_sampleCount * (m_precision == FilterPrecision::float32 ? 4 : 2);
}

float* FilterImage::rowData(int y)
{
    if (m_precision != FilterPrecision::float32 || y < 0 || y >= m_height)
        return nullptr;
    return floats() + size_t(y) * size_t(m_width) * 4;
}

const float* FilterImage::rowData(int y) const
{
    return const_cast<FilterImage*>(this)->rowData(y);
}

void FilterImage::readPixels(int x, int y, int count, float* pixels) const
{
    const size_t start = (size_t(y) * size_t(m_width) + size_t(x)) * 4;
    if (m_precision == FilterPrecision::float32)
        std::copy_n(floats() + start, size_t(count) * 4, pixels);
    else
        qFloatFromFloat16(pixels, halves() + start, qsizetype(count) * 4);
}

void FilterImage::writePixels(int x, int y, int count, const float* pixels)
{
    const size_t start = (size_t(y) * size_t(m_width) + size_t(x)) * 4;
    if (m_precision == FilterPrecision::float32)
        std::copy_n(pixels, size_t(count) * 4, floats() + start);
    else
        qFloatToFloat16(halves() + start, pixels, qsizetype(count) * 4);
}

LinearColor FilterImage::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return {};
    float p[4];
    readPixels(x, y, 1, p);
    return {p[0], p[1], p[2], p[3]};
}

void FilterImage::setPixel(int x, int y, LinearColor color)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    const float p[4] = {color.r, color.g, color.b, color.a};
    writePixels(x, y, 1, p);
}

void FilterImage::fill(LinearColor color)
{
    Filters::forEachRow(*this, [&](int, int count, float* pixels) {
        for (int i = 0; i < count; ++i) {
            pixels[4 * i] = color.r;
            pixels[4 * i + 1] = color.g;
            pixels[4 * i + 2] = color.b;
            pixels[4 * i + 3] = color.a;
        }
    });
}

bool FilterImage::readsInPlace(const QImage& image)
{
    // Opaque RGB32 words are premultiplied ones once their unused byte reads as full alpha, so a
    // decoded photo is read where it lies.
    return image.format() == QImage::Format_ARGB32_Premultiplied ||
           image.format() == QImage::Format_RGB32;
}

FilterImage FilterImage::fromImage(const QImage& image, FilterPrecision precision, QRect region)
{
    if (image.isNull())
        return {};
    const QRect bounds = image.rect();
    region = region.isEmpty() ? bounds : region.intersected(bounds);
    if (region.isEmpty())
        return {};
    const bool opaque = image.format() == QImage::Format_RGB32;
    const QImage source =
        readsInPlace(image) ? image : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (source.isNull())
        return {};
    FilterImage result(bounds.size(), region, precision);
    if (result.isNull())
        return {};
    Filters::forEachRow(result, [&](int y, int count, float* pixels) {
        decodePixels(reinterpret_cast<const quint32*>(source.constScanLine(region.top() + y)) +
                         region.left(),
                     count, pixels, opaque ? 0xff000000u : 0u);
    });
    return result;
}

QImage FilterImage::toImage() const
{
    if (isNull())
        return {};
    QImage image = Filters::newPremultipliedImage(m_width, m_height);
    if (image.isNull())
        return {};
    // One writable pointer before the threads start: scanLine() may detach, which is not
    // safe to call from several threads.
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    Filters::parallelFor(m_height, [&](int begin, int end) {
        std::vector<float> row(size_t(m_width) * 4);
        for (int y = begin; y < end; ++y) {
            readPixels(0, y, m_width, row.data());
            encodePixels(row.data(), m_width, reinterpret_cast<quint32*>(bits + y * stride));
        }
    });
    return image;
}

void FilterImage::writeInto(QImage& target) const
{
    if (isNull() || target.isNull())
        return;
    if (target.format() != QImage::Format_ARGB32_Premultiplied)
        target = target.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    writeInto(target.bits(), target.bytesPerLine(), target.size());
}

void FilterImage::writeInto(uchar* bits, qsizetype bytesPerLine, QSize imageSize) const
{
    const QRect area = region().intersected(QRect(QPoint(0, 0), imageSize));
    if (isNull() || bits == nullptr || area.isEmpty())
        return;
    Filters::parallelFor(area.height(), [&](int begin, int end) {
        std::vector<float> row(size_t(area.width()) * 4);
        for (int i = begin; i < end; ++i) {
            const int y = area.top() + i;
            readPixels(area.left() - m_origin.x(), y - m_origin.y(), area.width(), row.data());
            encodePixels(row.data(), area.width(),
                         reinterpret_cast<quint32*>(bits + bytesPerLine * y) + area.left());
        }
    });
}

void FilterImage::decodePixels(const quint32* words, int count, float* pixels, quint32 alphaBits)
{
    const float* table = decodeTable().linear.data();
    for (int i = 0; i < count; ++i) {
        const quint32 word = words[i] | alphaBits;
        const int a = int(word >> 24);
        float* p = pixels + 4 * i;
        const float* row = table + a * 256;
        p[0] = row[(word >> 16) & 0xff];
        p[1] = row[(word >> 8) & 0xff];
        p[2] = row[word & 0xff];
        p[3] = float(a) / 255.0f;
    }
}

void FilterImage::encodePixels(const float* pixels, int count, quint32* words)
{
    const EncodeTable& table = encodeTable();
    for (int i = 0; i < count; ++i)
        words[i] = packPixel(pixels + 4 * i, table);
}

const float* FilterImage::opaqueLinearValues()
{
    return decodeTable().linear.data() + 255 * 256;
}

void FilterImage::shiftOpaquePixels(const quint32* words, const float* shifts, int count,
                                    quint32* out)
{
    const EncodeTable& table = encodeTable();
    const SteadyShifts& steady = steadyShifts();
    const float* linear = opaqueLinearValues();
    int done = 0;
#ifdef BRELVO_WIDE_ROWS
    static const bool wide = __builtin_cpu_supports("avx2");
    if (wide)
        done = shiftOpaqueRowWide(words, shifts, count, out, linear, table, steady);
#endif
    shiftOpaqueRow(words + done, shifts + done, count - done, out + done, linear, table, steady);
}

namespace Filters {

QImage newPremultipliedImage(int width, int height)
{
    if (width <= 0 || height <= 0 || qint64(width) * 4 > std::numeric_limits<int>::max())
        return {};
    return RenderBitmap::uninitialized(QSize(width, height));
}

double linearFromSRGB(double encoded)
{
    return encoded < 0 ? -decode(-encoded) : decode(encoded);
}

double sRGBFromLinear(double linear)
{
    return linear < 0 ? -encode(-linear) : encode(linear);
}

LinearColor colorFromSRGB(double red, double green, double blue, double alpha)
{
    const auto a = float(alpha);
    return {float(linearFromSRGB(red)) * a, float(linearFromSRGB(green)) * a,
            float(linearFromSRGB(blue)) * a, a};
}

} // namespace Filters
