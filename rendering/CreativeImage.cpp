#include "rendering/CreativeImage.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>
#include <variant>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "rendering/FiltersExtra.h"

namespace CreativeEffectRenderer {

struct CreativeImage::Node
{
    std::shared_ptr<const Node> previous;
    std::variant<BandOperation, BlurredLayerOperation, ColourOperation> operation;
    int depth = 1;
};

namespace {

// Pixels per band: small enough to stay in a core's cache through the whole chain.
constexpr int kBandPixels = 24 * 1024;
// The reduced copy keeps at least this many of its pixels per blur radius.
constexpr double kReducedPixelsPerRadius = 3.0;

int reductionFactor(double radius)
{
    if (!(radius > 0))
        return 1;
    return std::max(1, int(std::floor(radius / kReducedPixelsPerRadius)));
}

// A blurred copy kept at 1/factor of the picture's resolution, sampled back bilinearly.
class ReducedLayer
{
public:
    ReducedLayer(FilterImage image, int factor, int pictureWidth, BlendMode blend)
        : m_image(std::move(image))
        , m_factor(factor)
        , m_blend(blend)
    {
        m_columns.resize(size_t(pictureWidth));
        for (int x = 0; x < pictureWidth; ++x)
            m_columns[size_t(x)] = tap(x, m_image.width());
    }

    void compositeOnto(FilterImage& band) const
    {
        Filters::composite(band, FilterLayer([this](int x, int y, int count, float* pixels) {
                               sampleRow(x, y, count, pixels);
                           }),
                           m_blend);
    }

private:
    struct Tap
    {
        int first = 0;
        int second = 0;
        float weight = 0; // of the second
    };

    Tap tap(int position, int size) const
    {
        if (m_factor == 1 || size < 2)
            return {std::min(position, size - 1), std::min(position, size - 1), 0};
        // The outer half block extends the last two samples' slope rather than holding the
        // last one, which follows the blurred copy's fade at the borders more closely.
        const double u = std::clamp((position + 0.5) / m_factor - 0.5, -0.5, size - 0.5);
        const int first = std::clamp(int(std::floor(u)), 0, size - 2);
        return {first, first + 1, float(u - first)};
    }

    void sampleRow(int x, int y, int count, float* pixels) const
    {
        const Tap row = tap(y, m_image.height());
        const float* upper = m_image.rowData(row.first);
        const float* lower = m_image.rowData(row.second);
        for (int i = 0; i < count; ++i) {
            const Tap column = m_columns[size_t(x + i)];
            const float* a = upper + 4 * column.first;
            const float* b = upper + 4 * column.second;
            const float* c = lower + 4 * column.first;
            const float* d = lower + 4 * column.second;
            const float wx = column.weight;
            const float wy = row.weight;
            float* out = pixels + 4 * i;
#if defined(__SSE2__)
            const __m128 x = _mm_set1_ps(wx);
            const __m128 va = _mm_loadu_ps(a), vc = _mm_loadu_ps(c);
            const __m128 top = _mm_add_ps(va, _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(b), va), x));
            const __m128 bottom = _mm_add_ps(vc, _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(d), vc), x));
            _mm_storeu_ps(out,
                          _mm_add_ps(top, _mm_mul_ps(_mm_sub_ps(bottom, top), _mm_set1_ps(wy))));
#else
            for (int k = 0; k < 4; ++k) {
                const float top = a[k] + (b[k] - a[k]) * wx;
                const float bottom = c[k] + (d[k] - c[k]) * wx;
                out[k] = top + (bottom - top) * wy;
            }
#endif
        }
    }

    FilterImage m_image;
    int m_factor = 1;
    BlendMode m_blend = BlendMode::screen;
    std::vector<Tap> m_columns;
};

// Collects the prepared picture block by block while the bands stream past: each band row
// sums its blocks of columns, and finish() sums the blocks of rows.
class Reducer
{
public:
    Reducer(const BlurredLayerOperation& operation, QSize extent)
        : m_operation(operation)
        , m_width(extent.width())
        , m_height(extent.height())
        , m_factor(reductionFactor(operation.radius))
    {
        m_reducedWidth = (m_width + m_factor - 1) / m_factor;
        m_reducedHeight = (m_height + m_factor - 1) / m_factor;
        try {
            m_columnSums.assign(size_t(m_height) * size_t(m_reducedWidth) * 4, 0.0f);
        } catch (const std::bad_alloc&) {
            m_columnSums.clear();
        }
    }

    bool isValid() const { return !m_columnSums.empty(); }

    void accumulate(const FilterImage& band)
    {
        thread_local std::vector<float> scratch;
        scratch.resize(size_t(m_width) * 4);
        for (int y = 0; y < band.height(); ++y) {
            band.readPixels(0, y, m_width, scratch.data());
            if (m_operation.prepare)
                m_operation.prepare(scratch.data(), m_width);
            float* sums =
                m_columnSums.data() + size_t(band.origin().y() + y) * size_t(m_reducedWidth) * 4;
            for (int j = 0; j < m_reducedWidth; ++j) {
                const int end = std::min(m_width, (j + 1) * m_factor);
                float total[4] = {0, 0, 0, 0};
                for (int x = j * m_factor; x < end; ++x)
                    for (int k = 0; k < 4; ++k)
                        total[k] += scratch[size_t(x) * 4 + size_t(k)];
                std::copy_n(total, 4, sums + 4 * j);
            }
        }
    }

    std::unique_ptr<ReducedLayer> finish()
    {
        FilterImage reduced(m_reducedWidth, m_reducedHeight);
        if (reduced.isNull())
            return nullptr;
        Filters::parallelFor(m_reducedHeight, [&](int begin, int end) {
            for (int i = begin; i < end; ++i) {
                const int rowEnd = std::min(m_height, (i + 1) * m_factor);
                float* out = reduced.rowData(i);
                for (int y = i * m_factor; y < rowEnd; ++y) {
                    const float* sums =
                        m_columnSums.data() + size_t(y) * size_t(m_reducedWidth) * 4;
                    for (int k = 0; k < m_reducedWidth * 4; ++k)
                        out[k] += sums[k];
                }
                const int rows = rowEnd - i * m_factor;
                for (int j = 0; j < m_reducedWidth; ++j) {
                    const int columns = std::min(m_width, (j + 1) * m_factor) - j * m_factor;
                    const float scale = 1.0f / float(rows * columns);
                    for (int k = 0; k < 4; ++k)
                        out[4 * j + k] *= scale;
                }
            }
        });
        m_columnSums = {};
        const double radius = m_operation.radius;
        if (radius > 0) {
            // Reducing (a box of the factor) and sampling back (a tent of twice the factor) add
            // a variance of factor^2 / 4; the blur makes up the rest.
            const double f = m_factor;
            const double sigma =
                m_factor == 1 ? radius : std::sqrt(std::max(radius * radius - f * f / 4, 0.0)) / f;
            Filters::gaussianBlur(reduced, sigma);
        }
        if (m_operation.finish)
            m_operation.finish(reduced);
        return std::make_unique<ReducedLayer>(std::move(reduced), m_factor, m_width,
                                              m_operation.blend);
    }

private:
    const BlurredLayerOperation& m_operation;
    int m_width = 0;
    int m_height = 0;
    int m_factor = 1;
    int m_reducedWidth = 0;
    int m_reducedHeight = 0;
    std::vector<float> m_columnSums;
};

struct BandStore
{
    static constexpr qint64 kKeptBytesLimit = 64LL * 1024 * 1024;

    BandStore(QSize extent, int bandRows, bool wanted)
    {
        if (!wanted)
            return;
        Kept& kept = this->kept();
        const int count = (extent.height() + bandRows - 1) / bandRows;
        if (kept.extent == extent && kept.bandRows == bandRows)
            bands = std::move(kept.bands);
        kept = Kept();
        bands.resize(size_t(count));
        m_extent = extent;
        m_bandRows = bandRows;
        m_bytes = qint64(extent.width()) * extent.height() * 16;
    }

    ~BandStore()
    {
        if (bands.empty() || m_bytes > kKeptBytesLimit)
            return;
        Kept& kept = this->kept();
        kept.extent = m_extent;
        kept.bandRows = m_bandRows;
        kept.bands = std::move(bands);
    }

    BandStore(const BandStore&) = delete;
    BandStore& operator=(const BandStore&) = delete;

    std::vector<FilterImage> bands;

private:
    struct Kept
    {
        QSize extent;
        int bandRows = 0;
        std::vector<FilterImage> bands;
    };
    static Kept& kept()
    {
        thread_local Kept store;
        return store;
    }

    QSize m_extent;
    int m_bandRows = 0;
    qint64 m_bytes = 0;
};

struct Segment
{
    std::vector<BandOperation> operations;
    const BlurredLayerOperation* blurredLayer = nullptr; // ends the segment
};

// The band at opacity `opacity` laid over the same rows of the source.
void mixOverSource(FilterImage& band, const QImage& source, double opacity)
{
    const FilterImage under =
        FilterImage::fromImage(source, FilterPrecision::float32, band.region());
    if (under.isNull())
        return;
    const auto t = float(std::clamp(opacity, 0.0, 1.0));
    for (int y = 0; y < band.height(); ++y) {
        float* p = band.rowData(y);
        const float* s = under.rowData(y);
        for (int i = 0; i < band.width(); ++i) {
            const float keep = 1 - p[4 * i + 3] * t;
            for (int k = 0; k < 4; ++k)
                p[4 * i + k] = p[4 * i + k] * t + s[4 * i + k] * keep;
        }
    }
}

} // namespace

CreativeImage::CreativeImage(QSize extent)
    : m_extent(extent)
{}

CreativeImage::CreativeImage(QSize extent, std::shared_ptr<const Node> last)
    : m_extent(extent)
    , m_last(std::move(last))
{}

double CreativeImage::longerSide() const
{
    return std::max(m_extent.width(), m_extent.height());
}

QPointF CreativeImage::point(double fx, double fy) const
{
    return Filters::fromImageSpace(QPointF(fx * m_extent.width(), fy * m_extent.height()),
                                   m_extent);
}

CreativeImage CreativeImage::applying(BandOperation operation) const
{
    auto node = std::make_shared<Node>();
    node->previous = m_last;
    node->operation = std::move(operation);
    node->depth = operationCount() + 1;
    return CreativeImage(m_extent, std::move(node));
}

CreativeImage CreativeImage::applying(BlurredLayerOperation operation) const
{
    auto node = std::make_shared<Node>();
    node->previous = m_last;
    node->operation = std::move(operation);
    node->depth = operationCount() + 1;
    return CreativeImage(m_extent, std::move(node));
}

CreativeImage CreativeImage::applying(const ColourOperation& operation) const
{
    if (m_last && !operation.hasPolynomial()) {
        if (const auto* previous = std::get_if<ColourOperation>(&m_last->operation)) {
            if (const std::optional<ColourOperation> joined = previous->followedBy(operation)) {
                auto node = std::make_shared<Node>(*m_last);
                node->operation = *joined;
                return CreativeImage(m_extent, std::move(node));
            }
        }
    }
    auto node = std::make_shared<Node>();
    node->previous = m_last;
    node->operation = operation;
    node->depth = operationCount() + 1;
    return CreativeImage(m_extent, std::move(node));
}

bool ColourOperation::hasPolynomial() const
{
    const ColorPolynomial identity;
    return polynomial.red != identity.red || polynomial.green != identity.green ||
           polynomial.blue != identity.blue || polynomial.alpha != identity.alpha;
}

std::optional<ColourOperation> ColourOperation::followedBy(const ColourOperation& next) const
{
    // Controls keep a colour's luma L and its difference from grey apart: they take L to
    // (L + brightness - 0.5) contrast + 0.5 and scale the difference by saturation x contrast.
    // Two in a row are therefore one, with the contrasts and saturations multiplied and the
    // second brightness carried back through the first contrast.
    if (next.hasPolynomial() || contrast == 0)
        return std::nullopt;
    ColourOperation joined = *this;
    joined.saturation = saturation * next.saturation;
    joined.brightness = brightness + next.brightness / contrast;
    joined.contrast = contrast * next.contrast;
    return joined;
}

int CreativeImage::operationCount() const
{
    return m_last ? m_last->depth : 0;
}

QImage CreativeImage::render(const QImage& source, double mixOpacity,
                             qint64 float32WorkingLimit) const
{
    if (source.isNull() || source.size() != m_extent)
        return {};
    const QImage input = source.format() == QImage::Format_ARGB32_Premultiplied
                             ? source
                             : source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (input.isNull())
        return {};

    std::vector<const Node*> nodes;
    for (const Node* node = m_last.get(); node; node = node->previous.get())
        nodes.push_back(node);
    std::reverse(nodes.begin(), nodes.end());
    std::vector<Segment> segments(1);
    for (const Node* node : nodes) {
        if (const auto* band = std::get_if<BandOperation>(&node->operation)) {
            segments.back().operations.push_back(*band);
        } else if (const auto* colour = std::get_if<ColourOperation>(&node->operation)) {
            segments.back().operations.push_back([op = *colour](FilterImage& band) {
                FiltersExtra::curveAndControls(band, op.polynomial, op.hasControls(), op.saturation,
                                               op.brightness, op.contrast);
            });
        } else {
            segments.back().blurredLayer = &std::get<BlurredLayerOperation>(node->operation);
            segments.emplace_back();
        }
    }

    const int width = m_extent.width();
    const int height = m_extent.height();
    // Between passes the bands stay as they are when the whole picture fits in float32;
    // larger pictures (long strips) keep it in one half-float buffer and work a band at a time.
    const bool multiPass = segments.size() > 1;
    const bool keepBands = qint64(width) * height * 16 <= float32WorkingLimit;
    FilterImage working;
    if (multiPass && !keepBands) {
        working = FilterImage(width, height, FilterPrecision::float16);
        if (working.isNull())
            return {};
    }
    QImage output(m_extent, QImage::Format_ARGB32_Premultiplied);
    if (output.isNull())
        return {};
    uchar* bits = output.bits();
    const qsizetype stride = output.bytesPerLine();

    const int bandRows = std::clamp(kBandPixels / std::max(width, 1), 1, 64);
    const int bandCount = (height + bandRows - 1) / bandRows;
    // Float bands for the whole picture, reused from this thread's previous render of the same
    // size (video export renders frame after frame of one size) instead of cleared anew.
    BandStore store(m_extent, bandRows, keepBands);
    std::vector<FilterImage>& keptBands = store.bands;
    std::unique_ptr<ReducedLayer> previousLayer;
    for (size_t s = 0; s < segments.size(); ++s) {
        const Segment& segment = segments[s];
        const bool last = s + 1 == segments.size();
        std::unique_ptr<Reducer> reducer;
        if (segment.blurredLayer) {
            reducer = std::make_unique<Reducer>(*segment.blurredLayer, m_extent);
            if (!reducer->isValid())
                return {};
        }
        std::atomic<bool> failed{false};
        Filters::parallelFor(bandCount, [&](int begin, int end) {
            std::vector<float> row;
            for (int b = begin; b < end; ++b) {
                const int top = b * bandRows;
                const QRect rows(0, top, width, std::min(bandRows, height - top));
                FilterImage band;
                if (s == 0 && keepBands) {
                    band = std::move(keptBands[size_t(b)]);
                    if (band.region() != rows || band.extent() != m_extent)
                        band = FilterImage(m_extent, rows, FilterPrecision::float32);
                    FiltersExtra::decodeInto(input, band);
                } else if (s == 0) {
                    band = FilterImage::fromImage(input, FilterPrecision::float32, rows);
                } else if (keepBands) {
                    band = std::move(keptBands[size_t(b)]);
                } else {
                    band = FilterImage(m_extent, rows, FilterPrecision::float32);
                    row.resize(size_t(width) * 4);
                    for (int y = 0; !band.isNull() && y < rows.height(); ++y) {
                        working.readPixels(0, top + y, width, row.data());
                        band.writePixels(0, y, width, row.data());
                    }
                }
                if (band.isNull()) {
                    failed = true;
                    continue;
                }
                if (previousLayer)
                    previousLayer->compositeOnto(band);
                for (const BandOperation& operation : segment.operations)
                    operation(band);
                if (reducer)
                    reducer->accumulate(band);
                if (last) {
                    if (mixOpacity < 1)
                        mixOverSource(band, input, mixOpacity);
                    FiltersExtra::writeInto(band, bits, stride, m_extent);
                    if (keepBands)
                        keptBands[size_t(b)] = std::move(band);
                } else if (keepBands) {
                    keptBands[size_t(b)] = std::move(band);
                } else {
                    for (int y = 0; y < rows.height(); ++y)
                        working.writePixels(0, top + y, width, band.rowData(y));
                }
            }
        });
        if (failed)
            return {};
        if (reducer) {
            previousLayer = reducer->finish();
            if (!previousLayer)
                return {};
        }
    }
    return output;
}

} // namespace CreativeEffectRenderer
