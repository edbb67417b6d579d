#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QMutex>

#include <memory>
#include <optional>

#include "model/CostAwareCache.h"
#include "model/Expected.h"
#include "rendering/AssetImageDecoding.h"
#include "rendering/RenderingError.h"

class QBuffer;
class QImageReader;

// The frames of one decoded animation with their display times. Frames are decoded in file
// order on demand and kept in a window bounded in pixels: an animation that fits is decoded
// once and then served from memory; a larger one keeps memory at the bound and decodes again
// from the start when playback wraps around. Each frame is turned upright and converted to sRGB
// as a still picture of the same bytes is. Safe to share between threads.
class AnimatedAssetFrames
{
public:
    // Decoded pixels kept per animation, or one canvas when that is larger.
    static constexpr qint64 kWindowPixels = 24'000'000;
    // Frames considered at most: their count times the canvas size stays below this, so one
    // pass over a hostile file is bounded too.
    static constexpr qint64 kMaximumPixelsPerPass = 2'000'000'000;
    static constexpr int kMaximumFrameCount = 10'000;

    // Decodes every frame once to learn which ones decode, keeping what fits the window. The
    // bytes must already have passed the intake screening. Fails with imageDecodeFailed when
    // no frame decodes.
    static Expected<std::shared_ptr<AnimatedAssetFrames>, RenderingError>
    decode(QByteArray bytes, qint64 windowPixels = kWindowPixels);

    ~AnimatedAssetFrames();

    int frameCount() const { return int(m_durations.size()); }
    // Seconds per frame, parallel to the frames.
    const QList<double>& durations() const { return m_durations; }
    double totalDuration() const { return m_totalDuration; }
    // At least two frames with a positive total duration.
    bool isAnimated() const;
    // What the frames cost in memory: their pixels, at most the window.
    qint64 pixelCost() const;
    qint64 windowPixels() const { return m_window->maximumCost(); }
    qint64 pixelsKept() const { return m_window->totalCost(); }

    // The frame showing at a time in seconds: the time wraps around the total duration (a
    // negative remainder gives the first frame); a still or timeless animation shows its
    // first frame.
    int frameIndex(double time) const;
    std::optional<QImage> image(double time);
    std::optional<QImage> frame(int index);

private:
    AnimatedAssetFrames() = default;
    bool restartReader();
    std::optional<QImage> readNext(); // the next decodable frame from the reader

    QByteArray m_bytes;
    QByteArray m_format;
    AssetImageDecoding::PictureAdjustment m_adjustment;
    QList<double> m_durations;
    QList<int> m_sourceIndexes; // the reader position of each frame that decodes
    double m_totalDuration = 0;
    qint64 m_framePixels = 0;
    int m_sourceCount = 0;

    QMutex m_lock; // guards the reader and the window
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QImageReader> m_reader;
    int m_nextSourceIndex = 0;
    std::unique_ptr<CostAwareCache<int, QImage>> m_window;
};
