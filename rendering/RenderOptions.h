#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>

// What a caller asks the slide renderer for: one panel of `size` points at `scale` pixels per
// point. The bitmap is size × scale pixels, each side rounded half away from zero.
struct RenderOptions
{
    QSizeF size;
    double scale = 1.0;

    // One point per output pixel: how exports pass the project's resolution.
    static RenderOptions forExport(qint64 width, qint64 height)
    {
        return {QSizeF(double(width), double(height)), 1.0};
    }

    bool operator==(const RenderOptions& other) const
    {
        return size.width() == other.size.width() && size.height() == other.size.height() &&
               scale == other.scale;
    }
};

// Equality of the result records takes the image by identity (its cache key), never by pixels.
struct RenderedPanel
{
    QImage image;
    qint64 index = 0;

    bool operator==(const RenderedPanel& other) const
    {
        return image.cacheKey() == other.image.cacheKey() && index == other.index;
    }
};

struct RenderedCarouselFrame
{
    QImage image;
    qint64 globalIndex = 0;
    QString slideId;
    qint64 slideIndex = 0;
    qint64 panelIndex = 0;
    qint64 panelCount = 0;

    bool operator==(const RenderedCarouselFrame& other) const
    {
        return image.cacheKey() == other.image.cacheKey() && globalIndex == other.globalIndex &&
               slideId == other.slideId && slideIndex == other.slideIndex &&
               panelIndex == other.panelIndex && panelCount == other.panelCount;
    }
};

struct RenderedCarouselProgress
{
    qint64 completedFrames = 0; // the frame just finished included
    qint64 totalFrames = 0;
    qint64 slideIndex = 0;
    qint64 panelIndex = 0;
    qint64 panelCount = 0;

    // 0 without frames; otherwise completed ÷ total clamped to 0...1.
    double fractionCompleted() const;

    bool operator==(const RenderedCarouselProgress&) const = default;
};
