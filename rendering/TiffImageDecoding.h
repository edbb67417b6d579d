#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>

#include <optional>

// CMYK TIFF pictures read with libtiff itself: Qt's reader turns the inks into RGB by their
// complements before an embedded profile can be applied, drops their alpha and cannot read
// 16-bit inks or planes with alpha.
namespace TiffImageDecoding {

struct Decoded
{
    QImage image;         // RGB32 (ARGB32 with alpha), as stored (not turned), reduced when
                          // asked
    bool damaged = false; // the data end early or do not decode whole
};

// A CMYK TIFF (8 or 16 bits per ink, in strips or tiles, interleaved or one plane an ink, with
// or without alpha) turned into sRGB: through its CMYK profile when that converts, otherwise as
// untagged CMYK pictures are read (JPEGs alike). None for any other TIFF, which Qt's reader
// handles. The rows are read one at a time (tiles a row of them at a time): with a maxSide the
// inks are averaged in whole blocks while they are read, down to the smallest size that still
// covers maxSide on the longer side (left for the caller to scale the rest of the way), so a
// preview never holds the picture at full size.
std::optional<Decoded> decodeCMYK(QByteArrayView data, const QByteArray& iccProfile,
                                  std::optional<qint64> maxSide = std::nullopt);

// An RGB or grey TIFF (8 or 16 bits a sample, in strips or tiles, interleaved or one plane a
// sample, with or without alpha) read as decodeCMYK reads one: with a maxSide reduced while its
// rows are read, so a preview never holds it at full size. RGB32 (ARGB32 with alpha) in the
// colours it stores, for the caller to carry through its profile. None for any other TIFF, and
// at full size for the layouts Qt's reader reads whole and right.
std::optional<Decoded> decodeRGB(QByteArrayView data, std::optional<qint64> maxSide);

} // namespace TiffImageDecoding
