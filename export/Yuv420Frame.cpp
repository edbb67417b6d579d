/*
 * Converts RGB pictures to planar 4:2:0 video frames, then fills, scales and mixes those frames
 * without going back to RGB. The luma, Cb and Cr planes lie one after another in a single
 * reference-counted block. The assign methods go through reserve(), which takes a new block if the
 * present one is shared or of another size; the drawing and mixing methods write in place and
 * refuse a frame that isn't detached. Scaled drawing ends in scalePlane(), which blends source
 * rows, then columns, and mixes the result in if asked. Both dimensions of a frame are even, since
 * a chroma sample covers two by two pixels.
 */
#include "export/Yuv420Frame.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <new>
#include <utility>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace {

// BT.709 in 14-bit fixed point, for limited (16-235, 16-240) or full range.
struct Coefficients
{
    // The weights of red, green and blue in luma (y), Cb (u) and Cr (v), scaled by 2 to the 14th.
    // yOffset is in plain sample steps and is shifted where it is used.
    int yr, yg, yb, yOffset;
    int ur, ug, ub;
    int vr, vg, vb;
};

// Fourteen bits leave room in an int: a chroma sum over four pixels with its offset stays near 2
// to the 24th.
constexpr int kShift = 14;

constexpr int fixed(double value)
{
    // The cast truncates towards zero, so half a unit is added away from zero first: 0.2126
    // becomes 3483.24 and then 3483.
    return int(value * (1 << kShift) + (value < 0 ? -0.5 : 0.5));
}

constexpr Coefficients coefficients(bool limited)
{
    const double kr = 0.2126, kb = 0.0722, kg = 1 - kr - kb;
    const double ys = limited ? 219.0 / 255.0 : 1.0;
    const double cs = limited ? 224.0 / 255.0 : 1.0;
    // Blue minus luma spans plus or minus (1 - kb), so dividing by twice that brings Cb to plus or
    // minus one half before the range scale. Cr does the same with red.
    const double cb = cs / (2 * (1 - kb));
    const double cr = cs / (2 * (1 - kr));
    return {fixed(kr * ys),  fixed(kg * ys),  fixed(kb * ys),       limited ? 16 : 0,
            fixed(-kr * cb), fixed(-kg * cb), fixed((1 - kb) * cb), fixed((1 - kr) * cr),
            fixed(-kg * cr), fixed(-kb * cr)};
}

constexpr Coefficients kLimited = coefficients(true);
constexpr Coefficients kFull = coefficients(false);

// Plain loops over whole rows, written so the compiler vectorises them.
void lumaRow(const QRgb* __restrict source, std::uint8_t* __restrict luma, int width,
             const Coefficients& c)
{
    // The extra half unit makes the shift round to nearest. Limited-range black gives 270336 >> 14
    // = 16 and white 3858441 >> 14 = 235.
    const int offset = (c.yOffset << kShift) + (1 << (kShift - 1));
    for (int x = 0; x < width; ++x) {
        const QRgb p = source[x];
        const int r = int((p >> 16) & 0xff), g = int((p >> 8) & 0xff), b = int(p & 0xff);
        // No clamp is needed: the full-range weights are positive and add up to 16384, so white
        // lands exactly on 255.
        luma[x] = std::uint8_t((c.yr * r + c.yg * g + c.yb * b + offset) >> kShift);
    }
}

// Each chroma sample from the mean of its two by two pixels.
void chromaRow(const QRgb* __restrict top, const QRgb* __restrict bottom,
               std::uint8_t* __restrict cb, std::uint8_t* __restrict cr, int chromaWidth,
               const Coefficients& c)
{
    // The sums run over four pixels, so everything is shifted by two bits more. That divides by
    // four in the same rounding step; 128 is the neutral chroma value.
    const int offset = (128 << (kShift + 2)) + (1 << (kShift + 1));
    for (int x = 0; x < chromaWidth; ++x) {
        const QRgb a = top[2 * x], b = top[2 * x + 1], d = bottom[2 * x], e = bottom[2 * x + 1];
        const int r = int((a >> 16) & 0xff) + int((b >> 16) & 0xff) + int((d >> 16) & 0xff) +
                      int((e >> 16) & 0xff);
        const int g = int((a >> 8) & 0xff) + int((b >> 8) & 0xff) + int((d >> 8) & 0xff) +
                      int((e >> 8) & 0xff);
        const int bl = int(a & 0xff) + int(b & 0xff) + int(d & 0xff) + int(e & 0xff);
        // Full-range pure blue reaches 16777216 >> 16 = 256, which would wrap to 0 in a byte
        // without the clamp.
        cb[x] = std::uint8_t(
            std::clamp((c.ur * r + c.ug * g + c.ub * bl + offset) >> (kShift + 2), 0, 255));
        cr[x] = std::uint8_t(
            std::clamp((c.vr * r + c.vg * g + c.vb * bl + offset) >> (kShift + 2), 0, 255));
    }
}

// A format whose pixels are 32-bit words with the colour in the low three bytes.
bool readsAsItIs(QImage::Format format)
{
    // The top byte is ignored, so a translucent premultiplied pixel reads as if drawn over black.
    // Straight alpha must be converted first, or its colours would count at full strength.
    return format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_RGB32;
}

// Where each destination column or row samples the source: the first of its two neighbours and
// the second's weight in 1/256. Destination pixel centres map through the target onto the source,
// whose edge pixels repeat outward.
struct Taps
{
    // The second neighbour is at first + 1, which is one past the end when first is the last
    // sample. Its weight is then 0, but it is still read, so the row needs a spare column.
    std::vector<int> first;
    std::vector<std::uint8_t> weight;
};

// The origin is where the target starts, counted from the first sample written, and scale is
// source samples per destination sample. It must be positive so that the positions never decrease,
// which the column groups rely on.
Taps taps(int count, int sourceCount, double origin, double scale)
{
    Taps taps;
    taps.first.resize(size_t(count));
    taps.weight.resize(size_t(count));
    const double last = double(sourceCount - 1);
    for (int i = 0; i < count; ++i) {
        // Doubling two samples to four (origin 0, scale 0.5) gives positions 0, 0.25, 0.75 and 1,
        // so weights 0, 64 and 192 on the first sample and 0 on the second.
        const double position = std::clamp((i + 0.5 - origin) * scale - 0.5, 0.0, last);
        int first = int(position);
        int weight = int(std::lround((position - first) * 256));
        // A fraction just below 1 rounds to 256, which would wrap to 0 in a byte and pick the
        // wrong neighbour. Moving on one sample says the same with weight 0 and stays in range, as
        // a fraction means a next sample exists.
        if (weight == 256) {
            ++first;
            weight = 0;
        }
        taps.first[size_t(i)] = first;
        taps.weight[size_t(i)] = std::uint8_t(weight);
    }
    return taps;
}

// Columns in groups of eight, each read from one 16-byte load of the blended row: byte shuffles
// pick each pixel's two neighbours. A group whose neighbours span more than 16 bytes (a picture
// drawn smaller than it is) is left to the plain loop.
struct ColumnGroups
{
    struct Group
    {
        int from = -1; // the load's first column, or -1 for the plain loop
        // Aligned because blendColumnGroups() uses aligned loads. The three arrays stay unset in a
        // group whose from is -1.
        alignas(16) std::uint8_t left[16];
        alignas(16) std::uint8_t right[16];
        alignas(16) std::uint16_t weight[8];
    };
    std::vector<Group> groups;
};

ColumnGroups columnGroups(const Taps& columns)
{
    ColumnGroups result;
    // Up to seven columns left over have no group; blendColumnGroups() finishes them with the
    // plain loop.
    result.groups.resize(columns.first.size() / 8);
    for (size_t g = 0; g < result.groups.size(); ++g) {
        ColumnGroups::Group& group = result.groups[g];
        const int from = columns.first[8 * g];
        // Positions never decrease, so the eighth column's right neighbour is the furthest byte
        // needed and must lie at offset 15 or less. First columns running from 10 to 24 still fit;
        // 10 to 25 don't.
        if (columns.first[8 * g + 7] + 1 - from > 15)
            continue;
        group.from = from;
        for (size_t i = 0; i < 8; ++i) {
            const int offset = columns.first[8 * g + i] - from;
            group.left[2 * i] = std::uint8_t(offset);
            group.right[2 * i] = std::uint8_t(offset + 1);
            group.left[2 * i + 1] = group.right[2 * i + 1] = 0x80; // zero high bytes
            group.weight[i] = columns.weight[8 * g + i];
        }
    }
    return result;
}

void blendColumns(const std::uint8_t* __restrict row, const Taps& columns, int from, int to,
                  std::uint8_t* __restrict out)
{
    // The row is indexed by source column, while the taps and the output count from the first
    // column written.
    for (int x = from; x < to; ++x) {
        const unsigned a = row[columns.first[size_t(x)]], b = row[columns.first[size_t(x)] + 1];
        const unsigned w = columns.weight[size_t(x)];
        out[x] = std::uint8_t((a * (256 - w) + b * w + 128) >> 8);
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
// The attribute enables SSSE3 for this function alone, so it may be called only after
// hasShuffles() has returned true; another processor would stop on an illegal instruction.
__attribute__((target("ssse3"))) void blendColumnGroups(const std::uint8_t* row,
                                                        const Taps& columns,
                                                        const ColumnGroups& groups,
                                                        std::uint8_t* out)
{
    const __m128i whole = _mm_set1_epi16(256);
    const __m128i half = _mm_set1_epi16(128);
    for (size_t g = 0; g < groups.groups.size(); ++g) {
        const ColumnGroups::Group& group = groups.groups[g];
        if (group.from < 0) {
            blendColumns(row, columns, int(8 * g), int(8 * g + 8), out);
            continue;
        }
        // The load takes 16 bytes even where the group needs fewer, so near the right edge it runs
        // past the picture into the slack scalePlane() adds to the row.
        const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + group.from));
        // The shuffle puts each chosen byte in the low half of a 16-bit lane and zero in the high
        // half, ready for the multiplication.
        const __m128i a =
            _mm_shuffle_epi8(source, _mm_load_si128(reinterpret_cast<const __m128i*>(group.left)));
        const __m128i b =
            _mm_shuffle_epi8(source, _mm_load_si128(reinterpret_cast<const __m128i*>(group.right)));
        const __m128i w = _mm_load_si128(reinterpret_cast<const __m128i*>(group.weight));
        // The weights of a pair add up to 256, so a lane holds at most 255 * 256 + 128 = 65408 and
        // fits in 16 unsigned bits. The shift after it must be the logical one, as the top bit may
        // be set.
        const __m128i sum = _mm_add_epi16(
            _mm_add_epi16(_mm_mullo_epi16(a, _mm_sub_epi16(whole, w)), _mm_mullo_epi16(b, w)),
            half);
        const __m128i pixels = _mm_packus_epi16(_mm_srli_epi16(sum, 8), _mm_setzero_si128());
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 8 * g), pixels);
    }
    blendColumns(row, columns, int(8 * groups.groups.size()), int(columns.first.size()), out);
}

bool hasShuffles()
{
    // The processor is asked once, on the first call; later calls read the stored answer.
    static const bool value = __builtin_cpu_supports("ssse3");
    return value;
}
#else
bool hasShuffles()
{
    // Without the intrinsics scalePlane() uses the plain loop, and the empty function below is
    // there just so that its call compiles.
    return false;
}

void blendColumnGroups(const std::uint8_t*, const Taps&, const ColumnGroups&, std::uint8_t*) {}
#endif

// The weight of `amount` in 1/256.
unsigned mixWeight(double amount)
{
    // NaN and both infinities count as 0. A half gives 128 and 1 gives 256, which is why weights
    // are wider than a byte.
    return unsigned(std::lround(std::clamp(std::isfinite(amount) ? amount : 0.0, 0.0, 1.0) * 256));
}

void mixRow(std::uint8_t* __restrict samples, const std::uint8_t* __restrict towards, size_t count,
            unsigned weight)
{
    // The ends are exact: weight 0 leaves a sample as it was and 256 replaces it, since the added
    // 128 is lost in the shift.
    const unsigned keep = 256 - weight;
    for (size_t i = 0; i < count; ++i)
        samples[i] = std::uint8_t((samples[i] * keep + towards[i] * weight + 128) >> 8);
}

// The same with a weight (in 1/256) for each sample.
void mixRowWeighted(std::uint8_t* __restrict samples, const std::uint8_t* __restrict towards,
                    const std::uint16_t* __restrict weights, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const unsigned weight = weights[i];
        samples[i] = std::uint8_t((samples[i] * (256 - weight) + towards[i] * weight + 128) >> 8);
    }
}

// Fills the weights of one row of a region, counted from its left column.
using RowWeights = std::function<void(int row, std::uint16_t* weights)>;

// Which samples of a plane are written: columns [left, right), rows [top, bottom).
struct PlaneRegion
{
    // Right and bottom are exclusive here, unlike QRect's right() and bottom(), so callers add 1
    // when they convert.
    int left = 0, top = 0, right = 0, bottom = 0;
};

// One plane: each row blends its two source rows over the columns it reads, then each pixel
// blends two of those. The blended row has a column to spare past the last one, repeating it, and
// slack for the last group's load. Below a weight of 256 each scaled row is mixed into the
// destination's at that weight instead of replacing it, or at each sample's own weight where
// there are row weights. Only the region is written.
void scalePlane(const std::uint8_t* source, int sourceWidth, int sourceHeight,
                std::uint8_t* destination, int width, const PlaneRegion& region, double left,
                double top, double scaleX, double scaleY, unsigned weight,
                const RowWeights* rowWeights = nullptr)
{
    const int count = region.right - region.left;
    if (count <= 0 || region.bottom <= region.top)
        return;
    const bool shuffles = hasShuffles();
    // The taps count from the region's left column, so the origin is moved there. For a target at
    // 10 and a region from 30 the origin is -20, and the first column samples 20.5 pixels into the
    // target.
    const Taps columns = taps(count, sourceWidth, left - region.left, scaleX);
    const Taps rows = taps(region.bottom - region.top, sourceHeight, top - region.top, scaleY);
    const ColumnGroups groups = shuffles ? columnGroups(columns) : ColumnGroups{};
    // Only the source columns this region reads are blended vertically. The first and last taps
    // bound them because positions never decrease.
    const int from = columns.first.front();
    const int to = std::min(columns.first.back() + 1, sourceWidth - 1);
    // One byte is for the spare column and sixteen are for a group load that starts near the right
    // edge.
    std::vector<std::uint8_t> blended(size_t(sourceWidth) + 17);
    // Mixing needs the destination's old samples, so the scaled row goes to a buffer first. Plain
    // replacement writes straight into the plane.
    const bool mixes = weight < 256 || rowWeights;
    std::vector<std::uint8_t> scaled(mixes ? size_t(count) : 0);
    std::vector<std::uint16_t> weights(rowWeights ? size_t(count) : 0);
    for (int y = region.top; y < region.bottom; ++y) {
        const int first = rows.first[size_t(y - region.top)];
        // The last source row has no row below it, so it is blended with itself instead of reading
        // past the plane.
        const std::uint8_t* __restrict upper = source + size_t(first) * size_t(sourceWidth);
        const std::uint8_t* __restrict lower =
            first + 1 < sourceHeight ? upper + sourceWidth : upper;
        const unsigned down = rows.weight[size_t(y - region.top)];
        const unsigned up = 256 - down;
        std::uint8_t* __restrict row = blended.data();
        for (int x = from; x <= to; ++x)
            row[x] = std::uint8_t((upper[x] * up + lower[x] * down + 128) >> 8);
        row[to + 1] = row[to];
        std::uint8_t* line = destination + size_t(y) * size_t(width) + size_t(region.left);
        std::uint8_t* out = mixes ? scaled.data() : line;
        if (shuffles)
            blendColumnGroups(row, columns, groups, out);
        else
            blendColumns(row, columns, 0, count, out);
        // Row weights take precedence over the single weight. They are asked for by the plane's
        // own row number, not one counted from the region's top.
        if (rowWeights) {
            (*rowWeights)(y, weights.data());
            mixRowWeighted(line, out, weights.data(), size_t(count));
        } else if (weight < 256) {
            mixRow(line, out, size_t(count), weight);
        }
    }
}

// The samples of one colour in each plane.
std::array<std::uint8_t, 3> solidSamples(QColor colour, bool limitedRange)
{
    const Coefficients& c = limitedRange ? kLimited : kFull;
    // Two equal pixels, because chromaRow() reads a pair from each row. Going through the same
    // conversion as pictures makes a solid fill match a picture of that colour; the colour's alpha
    // has no effect.
    const QRgb pixels[2] = {colour.rgb(), colour.rgb()};
    std::array<std::uint8_t, 3> samples{};
    lumaRow(pixels, &samples[0], 1, c);
    chromaRow(pixels, pixels, &samples[1], &samples[2], 1, c);
    return samples;
}

// Counts for the whole process. Relaxed ordering is enough because no other data is read on the
// strength of them.
std::atomic<long> blocksAlive{0};
std::atomic<long> mostBlocksAlive{0};

} // namespace

SharedPlanes SharedPlanes::allocate(std::size_t bytes)
{
    SharedPlanes planes;
    // A failed allocation yields an empty SharedPlanes rather than an exception, so callers must
    // test the result. The samples start uninitialised, and whoever takes a block has to write
    // them all.
    auto* block = new (std::nothrow) Block;
    if (!block)
        return planes;
    block->bytes = new (std::nothrow) std::uint8_t[bytes];
    if (!block->bytes) {
        delete block;
        return planes;
    }
    planes.m_block = block;
    const long now = blocksAlive.fetch_add(1, std::memory_order_relaxed) + 1;
    long most = mostBlocksAlive.load(std::memory_order_relaxed);
    // A failed exchange reloads the stored maximum, so the loop ends once this count is stored or
    // another thread has stored one at least as high.
    while (now > most &&
           !mostBlocksAlive.compare_exchange_weak(most, now, std::memory_order_relaxed))
        ;
    return planes;
}

long SharedPlanes::alive()
{
    return blocksAlive.load(std::memory_order_relaxed);
}

long SharedPlanes::mostAlive()
{
    return mostBlocksAlive.load(std::memory_order_relaxed);
}

void SharedPlanes::resetMostAlive()
{
    // Restarts from the blocks alive now, not from zero, since those still held belong to the next
    // peak too.
    mostBlocksAlive.store(blocksAlive.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

SharedPlanes::SharedPlanes(const SharedPlanes& other) noexcept
    : m_block(other.m_block)
{
    // A new holder only comes from an existing one, which orders it.
    if (m_block)
        m_block->holders.fetch_add(1, std::memory_order_relaxed);
}

SharedPlanes::SharedPlanes(SharedPlanes&& other) noexcept
    : m_block(std::exchange(other.m_block, nullptr))
{}

// The parameter is already a copy or a moved value. After the swap it holds the old block and
// releases it on return, which makes self-assignment harmless.
SharedPlanes& SharedPlanes::operator=(SharedPlanes other) noexcept
{
    std::swap(m_block, other.m_block);
    return *this;
}

SharedPlanes::~SharedPlanes()
{
    // fetch_sub returns the count before the subtraction, so 1 means this was the last holder.
    // Acquire and release make the other holders' writes visible before the block is deleted.
    if (m_block && m_block->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        blocksAlive.fetch_sub(1, std::memory_order_relaxed);
        delete[] m_block->bytes;
        delete m_block;
    }
}

Yuv420Frame Yuv420Frame::fromImage(const QImage& image, bool limitedRange)
{
    Yuv420Frame frame;
    if (!frame.assign(image, limitedRange))
        return {};
    return frame;
}

bool Yuv420Frame::assign(const QImage& image, bool limitedRange)
{
    // A null image leaves the frame as it was, whereas a failed reserve() further down empties it.
    if (image.isNull())
        return false;
    const QImage source = readsAsItIs(image.format())
                              ? image
                              : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (source.isNull())
        return false;
    // Odd sizes are rounded up, so 1081 rows become 1082 and no picture content is cut off.
    const int width = source.width() + source.width() % 2;
    const int height = source.height() + source.height() % 2;
    if (!reserve(width, height))
        return false;
    const Coefficients& c = limitedRange ? kLimited : kFull;
    const int sourceWidth = source.width();
    const int lastRow = source.height() - 1;
    // An odd width: each row gets its last pixel once more.
    std::unique_ptr<QRgb[]> padded[2];
    // Two slots, because the top and bottom rows of a pair are needed at the same time. With an
    // odd height the row past the end is clamped to the last one, which repeats it.
    const auto row = [&](int y, int slot) -> const QRgb* {
        const auto* line =
            reinterpret_cast<const QRgb*>(source.constScanLine(std::min(y, lastRow)));
        if (width == sourceWidth)
            return line;
        if (!padded[slot])
            padded[slot].reset(new QRgb[size_t(width)]);
        std::copy(line, line + sourceWidth, padded[slot].get());
        padded[slot][size_t(width) - 1] = line[sourceWidth - 1];
        return padded[slot].get();
    };
    // Plane pointers are taken after reserve(), which may have replaced the block.
    std::uint8_t* luma = m_planes.data();
    std::uint8_t* cb = luma + size_t(width) * size_t(height);
    std::uint8_t* cr = cb + size_t(width / 2) * size_t(height / 2);
    // Rows go in pairs: two rows of luma and one row of each chroma plane.
    for (int y = 0; y < height; y += 2) {
        const QRgb* top = row(y, 0);
        const QRgb* bottom = row(y + 1, 1);
        lumaRow(top, luma + size_t(y) * size_t(width), width, c);
        lumaRow(bottom, luma + size_t(y + 1) * size_t(width), width, c);
        const size_t chromaOffset = size_t(y / 2) * size_t(width / 2);
        chromaRow(top, bottom, cb + chromaOffset, cr + chromaOffset, width / 2, c);
    }
    return true;
}

namespace {

// Comparisons alone would let an infinite size through, and scaleFrom() divides by the width and
// height.
bool isDrawableTarget(const QRectF& target)
{
    return std::isfinite(target.left()) && std::isfinite(target.top()) &&
           std::isfinite(target.width()) && std::isfinite(target.height()) && target.width() > 0 &&
           target.height() > 0;
}

} // namespace

bool Yuv420Frame::assignScaled(const Yuv420Frame& source, const QRectF& target, QSize size)
{
    if (source.isNull() || size.isEmpty() || size.width() % 2 != 0 || size.height() % 2 != 0 ||
        !isDrawableTarget(target))
        return false;
    if (!reserve(size.width(), size.height()))
        return false;
    // The whole frame is written, whatever the target's size: samples outside the target repeat
    // the source's edge pixels. A new block therefore has no uninitialised samples left.
    scaleFrom(source, target, 256, QRect(0, 0, m_width, m_height));
    return true;
}

bool Yuv420Frame::assignSolid(QColor colour, bool limitedRange, QSize size)
{
    if (size.isEmpty() || size.width() % 2 != 0 || size.height() % 2 != 0)
        return false;
    if (!reserve(size.width(), size.height()))
        return false;
    const std::array<std::uint8_t, 3> samples = solidSamples(colour, limitedRange);
    const size_t luma = size_t(m_width) * size_t(m_height);
    std::fill_n(planeData(0), luma, samples[0]);
    // Each chroma plane has half the width and half the height, so a quarter of the luma samples:
    // 518400 for 1920 by 1080.
    std::fill_n(planeData(1), luma / 4, samples[1]);
    std::fill_n(planeData(2), luma / 4, samples[2]);
    return true;
}

bool Yuv420Frame::mixScaled(const Yuv420Frame& source, const QRectF& target, double amount)
{
    return drawScaled(source, target, QRect(0, 0, m_width, m_height), amount);
}

bool Yuv420Frame::drawScaled(const Yuv420Frame& source, const QRectF& target, const QRect& clip,
                             double amount)
{
    // Writing in place would change the picture for the other holders of a shared block, so such a
    // frame is refused and left untouched.
    if (!isDetached() || source.isNull() || !isDrawableTarget(target))
        return false;
    // An amount that rounds to weight 0, such as 0.001, draws nothing and still succeeds.
    if (const unsigned weight = mixWeight(amount); weight > 0)
        scaleFrom(source, target, weight, clip & QRect(0, 0, m_width, m_height));
    return true;
}

void Yuv420Frame::scaleFrom(const Yuv420Frame& source, const QRectF& target, unsigned weight,
                            const QRect& clip)
{
    if (clip.isEmpty())
        return;
    // The ratio serves all three planes, because chroma halves both the source and the target.
    const double scaleX = source.width() / target.width();
    const double scaleY = source.height() / target.height();
    // A chroma sample is written where the centre of its two by two pixels lies in the clip, so
    // pictures clipped edge to edge share the samples out between them.
    const PlaneRegion luma{clip.left(), clip.top(), clip.right() + 1, clip.bottom() + 1};
    // The clip is inside the frame, so the halves round down from non-negative values. Clips of
    // columns 0 to 4 and 5 to 9 give chroma columns 0 to 1 and 2 to 4, with no gap or overlap.
    const PlaneRegion chroma{luma.left / 2, luma.top / 2, luma.right / 2, luma.bottom / 2};
    for (int index = 0; index < 3; ++index) {
        // A chroma sample sits at the centre of its two by two pixels, on either side.
        const double unit = index == 0 ? 1 : 0.5;
        scalePlane(source.plane(index), source.stride(index), int(source.height() * unit),
                   planeData(index), stride(index), index == 0 ? luma : chroma,
                   target.left() * unit, target.top() * unit, scaleX, scaleY, weight);
    }
}

bool Yuv420Frame::drawScaledThrough(const Yuv420Frame& source, const QRectF& target,
                                    const QImage& coverage, QPoint at)
{
    if (!isDetached() || source.isNull() || !isDrawableTarget(target) ||
        coverage.format() != QImage::Format_Alpha8)
        return false;
    const QRect covered = QRect(at, coverage.size()) & QRect(0, 0, m_width, m_height);
    // Coverage that lies wholly outside the frame is a success with nothing to draw.
    if (covered.isEmpty())
        return true;
    const double scaleX = source.width() / target.width();
    const double scaleY = source.height() / target.height();
    // Luma takes each pixel's coverage; a chroma sample the mean of its two by two's, where a
    // pixel past the coverage counts as uncovered.
    const PlaneRegion luma{covered.left(), covered.top(), covered.right() + 1,
                           covered.bottom() + 1};
    // Rounded outward, unlike in scaleFrom(), so that partly covered pairs are included: luma
    // columns 3 to 6 give chroma columns 1 to 3, which span pixels 2 to 7.
    const PlaneRegion chroma{luma.left / 2, luma.top / 2, (luma.right + 1) / 2,
                             (luma.bottom + 1) / 2};
    const RowWeights lumaWeights = [&](int y, std::uint16_t* weights) {
        const uchar* alpha = coverage.constScanLine(y - at.y()) + (luma.left - at.x());
        // Adding the top bit stretches 0 to 255 onto 0 to 256, so full coverage replaces a sample
        // completely: 255 becomes 256, while 127 stays 127.
        for (int i = 0; i < luma.right - luma.left; ++i)
            weights[i] = std::uint16_t(alpha[i] + (alpha[i] >> 7));
    };
    // A coverage row over the chroma region's pixels: where the region reaches a column past
    // the coverage (a two by two on an odd edge), that column reads as uncovered.
    const int offset = luma.left - 2 * chroma.left; // 0 or 1
    const int count = luma.right - luma.left;
    std::vector<uchar> upper(size_t(2 * (chroma.right - chroma.left)));
    std::vector<uchar> lower(upper.size());
    const auto paddedRow = [&](int y, std::vector<uchar>& into) {
        if (y < covered.top() || y > covered.bottom()) {
            std::fill(into.begin(), into.end(), uchar(0));
            return;
        }
        // The ends are cleared before the copy, which overwrites them where the coverage reaches
        // that far. In the other order a covered edge pixel would be lost; without the clearing,
        // an uncovered one would keep its value from an earlier row.
        into.front() = 0;
        into.back() = 0;
        std::memcpy(into.data() + offset, coverage.constScanLine(y - at.y()) + (luma.left - at.x()),
                    size_t(count));
    };
    const RowWeights chromaWeights = [&](int y, std::uint16_t* weights) {
        paddedRow(2 * y, upper);
        paddedRow(2 * y + 1, lower);
        const uchar* __restrict top = upper.data();
        const uchar* __restrict bottom = lower.data();
        for (int i = 0; i < chroma.right - chroma.left; ++i) {
            const unsigned sum =
                unsigned(top[2 * i]) + top[2 * i + 1] + bottom[2 * i] + bottom[2 * i + 1];
            // Divides the sum of four by 1020 and scales it to 256, with rounding: 1020 gives 256
            // and 510 gives 128.
            weights[i] = std::uint16_t((sum * 257 + 512) >> 10);
        }
    };
    for (int index = 0; index < 3; ++index) {
        const double unit = index == 0 ? 1 : 0.5;
        // The weight of 0 is unused here, since row weights take precedence in scalePlane().
        scalePlane(source.plane(index), source.stride(index), int(source.height() * unit),
                   planeData(index), stride(index), index == 0 ? luma : chroma,
                   target.left() * unit, target.top() * unit, scaleX, scaleY, 0,
                   index == 0 ? &lumaWeights : &chromaWeights);
    }
    return true;
}

bool Yuv420Frame::mixTowards(QColor colour, bool limitedRange, double amount)
{
    if (!isDetached())
        return false;
    // The colour is converted with the caller's range, which must match the frame's. Limited-range
    // black is 16, 128, 128, so mixing towards zeros would not give black.
    const std::array<std::uint8_t, 3> samples = solidSamples(colour, limitedRange);
    const unsigned weight = mixWeight(amount);
    // One row of luma width serves all planes; it is refilled for each, and the chroma planes use
    // its first half.
    std::vector<std::uint8_t> row(static_cast<size_t>(m_width));
    for (int index = 0; index < 3; ++index) {
        std::fill(row.begin(), row.end(), samples[size_t(index)]);
        std::uint8_t* samplesOfPlane = planeData(index);
        const int rows = index == 0 ? m_height : m_height / 2;
        for (int y = 0; y < rows; ++y)
            mixRow(samplesOfPlane + size_t(y) * size_t(stride(index)), row.data(),
                   size_t(stride(index)), weight);
    }
    return true;
}

bool Yuv420Frame::reserve(int width, int height)
{
    // A block of the right size that nobody shares is reused with its old samples in it. Otherwise
    // a new block is taken, the other holders keep their picture, and nothing is copied over.
    if (isDetached() && width == m_width && height == m_height)
        return true;
    // The old block is let go after the new one has been allocated, so both can be alive for a
    // moment and count towards mostAlive().
    m_planes = SharedPlanes::allocate(size_t(width) * size_t(height) * 3 / 2);
    if (!m_planes) {
        // The old planes are already gone here, so the size is zeroed to match the empty block.
        m_width = m_height = 0;
        return false;
    }
    m_width = width;
    m_height = height;
    return true;
}

const std::uint8_t* Yuv420Frame::plane(int index) const
{
    return planeData(index);
}

// Gives a writable pointer from a const method without looking at sharing, so methods that write
// must make sure of a detached block first.
std::uint8_t* Yuv420Frame::planeData(int index) const
{
    if (!m_planes)
        return nullptr;
    const size_t lumaBytes = size_t(m_width) * size_t(m_height);
    switch (index) {
    case 0:
        return m_planes.data();
    case 1:
        return m_planes.data() + lumaBytes;
    default:
        // A 4 by 2 frame has luma at byte 0, Cb at 8 and Cr at 10, 12 bytes in all. Any index
        // other than 0 or 1 gives Cr.
        return m_planes.data() + lumaBytes + lumaBytes / 4;
    }
}

qsizetype Yuv420Frame::byteCount() const
{
    // Widened before multiplying, so large sizes don't overflow an int. Even dimensions make the
    // division exact: 1920 by 1080 gives 3110400.
    return qsizetype(m_width) * m_height * 3 / 2;
}
