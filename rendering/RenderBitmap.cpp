#include "rendering/RenderBitmap.h"

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <malloc.h>
#include <mutex>
#include <utility>
#include <vector>

namespace {

constexpr int kDotsPerMeter72 = 2835;
// QPainter's raster engine works in 32-bit coordinates; keep every side well inside them.
constexpr double kMaximumSide = 1 << 20;

// Freed picture and sample buffers kept for the next request of the same byte size. Each
// buffer carries its size in a header before the data; the pool outlives every image (it is
// never destroyed).
class BufferPool
{
public:
    static constexpr size_t kHeader = 64; // keeps the data 64-byte aligned

    static BufferPool& shared()
    {
        static BufferPool* pool = new BufferPool;
        return *pool;
    }

    uchar* take(size_t bytes)
    {
        if (bytes >= size_t(RenderBitmap::kPooledFromBytes)) {
            const std::lock_guard guard(m_lock);
            // The most recently freed first: its pages are the likeliest to be in the caches.
            for (auto it = m_idle.rbegin(); it != m_idle.rend(); ++it) {
                if (sizeOf(*it) == bytes) {
                    uchar* data = *it;
                    m_idle.erase(std::next(it).base());
                    m_idleBytes -= bytes;
                    m_inUseBytes += bytes;
                    return data;
                }
            }
        }
        // Normal pages, as the whole process keeps (AllocatorBudget): the pool itself is what
        // spares a render fresh faults.
        const size_t total = (kHeader + bytes + kHeader - 1) / kHeader * kHeader;
        auto* base = static_cast<uchar*>(std::aligned_alloc(kHeader, total));
        if (!base)
            return nullptr;
        *reinterpret_cast<size_t*>(base) = bytes;
        if (bytes >= size_t(RenderBitmap::kPooledFromBytes)) {
            const std::lock_guard guard(m_lock);
            m_inUseBytes += bytes;
        }
        return base + kHeader;
    }

    void give(uchar* data)
    {
        const size_t bytes = sizeOf(data);
        if (bytes >= size_t(RenderBitmap::kPooledFromBytes)) {
            const std::lock_guard guard(m_lock);
            m_inUseBytes -= bytes;
            if (m_idleBytes + bytes <= size_t(RenderBitmap::kPooledIdleBytes)) {
                m_idle.push_back(data);
                m_idleBytes += bytes;
                return;
            }
        }
        release(data);
    }

    void clear()
    {
        std::vector<uchar*> idle;
        {
            const std::lock_guard guard(m_lock);
            idle.swap(m_idle);
            m_idleBytes = 0;
        }
        for (uchar* data : idle)
            release(data);
    }

    qsizetype idleBytes()
    {
        const std::lock_guard guard(m_lock);
        return qsizetype(m_idleBytes);
    }

    qsizetype inUseBytes()
    {
        const std::lock_guard guard(m_lock);
        return qsizetype(m_inUseBytes);
    }

private:
    static void release(uchar* data) { std::free(data - kHeader); }

    static size_t sizeOf(const uchar* data)
    {
        return *reinterpret_cast<const size_t*>(data - kHeader);
    }

    std::mutex m_lock;
    std::vector<uchar*> m_idle; // the most recently freed last
    size_t m_idleBytes = 0;
    size_t m_inUseBytes = 0; // of the pooled sizes, taken and not given back
};

void returnToPool(void* data)
{
    BufferPool::shared().give(static_cast<uchar*>(data));
}

QImage pooledImage(QSize pixels)
{
    if (pixels.width() <= 0 || pixels.height() <= 0)
        return QImage();
    const qsizetype bytesPerLine = qsizetype(pixels.width()) * 4;
    const size_t bytes = size_t(bytesPerLine) * size_t(pixels.height());
    if (qsizetype(bytes) < RenderBitmap::kPooledFromBytes)
        return QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    uchar* data = BufferPool::shared().take(bytes);
    if (!data)
        return QImage();
    QImage image(data, pixels.width(), pixels.height(), bytesPerLine,
                 QImage::Format_ARGB32_Premultiplied, &returnToPool, data);
    if (image.isNull())
        returnToPool(data);
    return image;
}

} // namespace

namespace RenderBitmap {

QImage uninitialized(QSize pixels)
{
    return pooledImage(pixels);
}

void* takeBuffer(size_t bytes)
{
    return BufferPool::shared().take(bytes);
}

void returnBuffer(void* data)
{
    if (data)
        BufferPool::shared().give(static_cast<uchar*>(data));
}

qsizetype pooledIdleBytes()
{
    return BufferPool::shared().idleBytes();
}

qsizetype pooledBytesInUse()
{
    return BufferPool::shared().inUseBytes();
}

void returnIdleMemory()
{
    BufferPool::shared().clear();
    returnFreeHeapPages();
}

void returnFreeHeapPages()
{
    ::malloc_trim(0);
}

void shareHeapArenas()
{
    ::mallopt(M_ARENA_MAX, 2);
}

Expected<QSize, RenderingError> pixelSize(QSizeF size, double scale)
{
    const double width = std::round(size.width() * scale);
    const double height = std::round(size.height() * scale);
    if (!std::isfinite(width) || !std::isfinite(height) || width < 1 || height < 1 ||
        width > kMaximumSide || height > kMaximumSide)
        return Unexpected(RenderingError::invalidCanvasSize());
    return QSize(int(width), int(height));
}

QImage make(QSize pixels)
{
    QImage image = pooledImage(pixels);
    if (image.isNull())
        return image;
    image.setDotsPerMeterX(kDotsPerMeter72);
    image.setDotsPerMeterY(kDotsPerMeter72);
    image.fill(Qt::transparent);
    return image;
}

void prepare(QPainter& painter, double scale)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, scale);
}

QImage normalized(QImage image)
{
    QImage result = image.format() == QImage::Format_ARGB32_Premultiplied
                        ? std::move(image)
                        : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (result.dotsPerMeterX() != kDotsPerMeter72 || result.dotsPerMeterY() != kDotsPerMeter72) {
        result.setDotsPerMeterX(kDotsPerMeter72);
        result.setDotsPerMeterY(kDotsPerMeter72);
    }
    return result;
}

} // namespace RenderBitmap
