#pragma once

#include <QByteArrayView>

#include "model/ImageHeaderReader.h"

// The EXIF orientation tag (1 to 8) of JPEG, PNG, WebP or TIFF data, as phones and cameras write
// it: in a JPEG's APP1 Exif segment, a PNG's eXIf chunk, a WebP's EXIF chunk or a TIFF's first
// directory. Every decode turns the picture by it, and every stored size is the upright one.
namespace ImageOrientation {

// 1 (as stored) when the data carry no tag or an invalid one. Reads headers only.
int read(QByteArrayView data);

// The small JPEG picture a phone or camera stores in a JPEG's Exif block, as stored (not turned
// by the orientation); empty when there is none or it lies outside the block.
QByteArrayView exifThumbnail(QByteArrayView data);

// True for 5 to 8, whose upright picture is the stored one with its sides exchanged.
bool swapsSides(int orientation);

// The stored size turned by the data's orientation.
ImageHeaderSize uprightSize(ImageHeaderSize stored, int orientation);

} // namespace ImageOrientation
