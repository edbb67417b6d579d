#pragma once

#include <QImage>
#include <QRect>

#include <optional>

// The part of an image that is not transparent, for trimming the empty margins of stickers and
// GIFs before they are fitted into their frame.
namespace ImageVisibleBounds {

// The bounding box, in whole pixels from the top-left pixel, of the pixels whose alpha is
// strictly above the threshold; nothing when no pixel is, or the image is empty.
std::optional<QRect> visiblePixelBounds(const QImage& image, quint8 alphaThreshold);

// The image cropped to those bounds: the very same image when they are the whole image,
// nothing when no pixel is visible.
std::optional<QImage> croppedImage(const QImage& image, quint8 alphaThreshold);

// A premultiplied ARGB copy, or nothing for an empty image.
std::optional<QImage> normalizedImage(const QImage& image);

} // namespace ImageVisibleBounds
