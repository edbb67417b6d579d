#include "rendering/AnimatedAssetFrames.h"

#include <QBuffer>
#include <QImageReader>
#include <QMutexLocker>

#include <algorithm>
#include <cmath>

#include "rendering/AssetImageDecoding.h"
#include "rendering/GifFrameDelays.h"

AnimatedAssetFrames::~AnimatedAssetFrames() = default;

bool AnimatedAssetFrames::restartReader()
{
    m_reader.reset();
    m_buffer = std::make_unique<QBuffer>(&m_bytes);
    if (!m_buffer->open(QIODevice::ReadOnly))
        return false;
    m_reader = std::make_unique<QImageReader>(m_buffer.get(), m_format);
    m_reader->setAutoDetectImageFormat(false);
    m_reader->setAutoTransform(false); // turned by the shared step, as still pictures are
    m_reader->setAllocationLimit(AssetImageDecoding::kAllocationLimitMegabytes);
    m_nextSourceIndex = 0;
    return true;
}

std::optional<QImage> AnimatedAssetFrames::readNext()
{
    if (!m_reader || m_nextSourceIndex >= m_sourceCount)
        return std::nullopt;
    QImage image;
    const bool read = m_reader->read(&image);
    ++m_nextSourceIndex;
    if (!read || image.isNull())
        return std::nullopt;
    image = AssetImageDecoding::adjusted(std::move(image), m_adjustment);
    if (image.isNull())
        return std::nullopt;
    return image;
}

Expected<std::shared_ptr<AnimatedAssetFrames>, RenderingError>
AnimatedAssetFrames::decode(QByteArray bytes, qint64 windowPixels)
{
    std::shared_ptr<AnimatedAssetFrames> frames(new AnimatedAssetFrames());
    frames->m_format = AssetImageDecoding::formatForSignature(bytes);
    frames->m_adjustment = AssetImageDecoding::pictureAdjustment(bytes);
    frames->m_bytes = std::move(bytes);
    if (frames->m_format.isEmpty() || !frames->restartReader())
        return Unexpected(RenderingError::imageDecodeFailed());

    const QSize canvas = frames->m_reader->size();
    const qint64 canvasPixels =
        canvas.isValid() ? std::max<qint64>(qint64(canvas.width()) * canvas.height(), 1) : 1;
    frames->m_window =
        std::make_unique<CostAwareCache<int, QImage>>(std::max(windowPixels, canvasPixels));
    const int count = std::max(frames->m_reader->imageCount(), 1);
    frames->m_sourceCount =
        int(std::min<qint64>({qint64(count), qint64(kMaximumFrameCount),
                              std::max<qint64>(kMaximumPixelsPerPass / canvasPixels, 1)}));

    const bool isGif = frames->m_format == "gif";
    const QList<std::optional<int>> delays =
        isGif ? GifFrameDelays::rawDelays(frames->m_bytes) : QList<std::optional<int>>();

    QMutexLocker locker(&frames->m_lock);
    while (frames->m_nextSourceIndex < frames->m_sourceCount) {
        const int source = frames->m_nextSourceIndex;
        std::optional<QImage> image = frames->readNext();
        if (!image) {
            // A stream that fails stays failed; later positions are not tried.
            if (!frames->m_reader->canRead())
                break;
            continue;
        }
        const int index = int(frames->m_durations.size());
        const double duration = isGif ? GifFrameDelays::frameDuration(
                                            source < delays.size() ? delays[source] : std::nullopt)
                                      : 0.1;
        frames->m_durations.append(duration);
        frames->m_sourceIndexes.append(source);
        frames->m_totalDuration += duration;
        const qint64 pixels = qint64(image->width()) * image->height();
        frames->m_framePixels = std::max(frames->m_framePixels, pixels);
        if (frames->m_window->totalCost() + pixels <= frames->windowPixels())
            frames->m_window->store(*image, index, pixels);
    }
    locker.unlock();
    if (frames->m_durations.isEmpty())
        return Unexpected(RenderingError::imageDecodeFailed());
    return frames;
}

bool AnimatedAssetFrames::isAnimated() const
{
    return m_durations.size() >= 2 && m_totalDuration > 0;
}

qint64 AnimatedAssetFrames::pixelCost() const
{
    return std::min(m_framePixels * m_durations.size(), windowPixels());
}

int AnimatedAssetFrames::frameIndex(double time) const
{
    if (m_durations.size() < 2 || !(m_totalDuration > 0) || !std::isfinite(time))
        return 0;
    const double t = std::fmod(time, m_totalDuration);
    double running = 0;
    for (int i = 0; i < m_durations.size(); ++i) {
        running += m_durations[i];
        if (t < running)
            return i;
    }
    return int(m_durations.size()) - 1;
}

std::optional<QImage> AnimatedAssetFrames::image(double time)
{
    return frame(frameIndex(time));
}

std::optional<QImage> AnimatedAssetFrames::frame(int index)
{
    if (index < 0 || index >= m_durations.size())
        return std::nullopt;
    if (std::optional<QImage> kept = m_window->value(index))
        return kept;

    QMutexLocker locker(&m_lock);
    if (std::optional<QImage> kept = m_window->value(index)) // decoded meanwhile
        return kept;
    const int target = m_sourceIndexes[index];
    if (!m_reader || m_nextSourceIndex > target) {
        if (!restartReader())
            return std::nullopt;
    }
    // Read forward, keeping what passes by: playback usually asks for the next frames soon.
    int nextIndex =
        int(std::lower_bound(m_sourceIndexes.cbegin(), m_sourceIndexes.cend(), m_nextSourceIndex) -
            m_sourceIndexes.cbegin());
    while (m_nextSourceIndex <= target) {
        const int source = m_nextSourceIndex;
        std::optional<QImage> image = readNext();
        if (nextIndex < m_sourceIndexes.size() && m_sourceIndexes[nextIndex] == source) {
            if (image) {
                m_window->store(*image, nextIndex, qint64(image->width()) * image->height());
                if (nextIndex == index)
                    return image;
            }
            ++nextIndex;
        }
    }
    return std::nullopt;
}
