#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <optional>

// The stored pixel size of an image, both sides at least 1. No orientation is applied: this is
// the size as written in the file.
struct ImageHeaderSize
{
    quint32 width = 0;
    quint32 height = 0;
    bool operator==(const ImageHeaderSize&) const = default;
};

// Reads the pixel size of the first image of JPEG, PNG, GIF, WebP or TIFF data from its headers
// alone. Nothing is decoded, nothing is read past the end of the data, and truncated, malformed
// or other data give no size.
namespace ImageHeaderReader {
std::optional<ImageHeaderSize> readPixelSize(QByteArrayView data);
} // namespace ImageHeaderReader
