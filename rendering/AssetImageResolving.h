#pragma once

#include <QImage>

#include <optional>

#include "model/Asset.h"
#include "model/Expected.h"
#include "rendering/RenderingError.h"

// A decoded picture, no picture (nothing this resolver can produce: a video, a remote source,
// a missing managed file), or why bytes that exist cannot be used.
using AssetImageResult = Expected<std::optional<QImage>, RenderingError>;

// Turns an asset into its still image. Implementations are safe to call from any thread.
class AssetImageResolving
{
public:
    virtual ~AssetImageResolving() = default;
    virtual AssetImageResult image(const Asset& asset) const = 0;
    // The picture for drawing with its long side at most `longSide` pixels. A resolver that can
    // decode smaller may hand over any picture whose long side is at least that; by default,
    // and for a longSide below 1, the whole picture.
    virtual AssetImageResult imageForLongSide(const Asset& asset, qint64 longSide) const
    {
        Q_UNUSED(longSide);
        return image(asset);
    }
};

// The frames of animated assets, for video frames.
class MediaOverlayFrameResolving
{
public:
    virtual ~MediaOverlayFrameResolving() = default;
    // At least two frames with a positive total duration; every failure counts as not animated.
    virtual bool hasAnimatedFrames(const Asset& asset) const = 0;
    // The frame showing at a media time in seconds.
    virtual AssetImageResult image(const Asset& asset, double mediaTime) const = 0;
};
