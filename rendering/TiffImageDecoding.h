#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>

#include <optional>

// Profiled CMYK TIFF pictures read with libtiff itself: Qt's reader turns the inks into RGB by
// their complements before the embedded profile can be applied, so a printer-profiled photo
// came out oversaturated.
namespace TiffImageDecoding {

struct Decoded
{
    QImage image;         // RGB32 (ARGB32 with alpha) in sRGB, as stored (not turned), reduced
                          // when asked
    bool damaged = false; // the data end early or do not decode whole
};

// A CMYK TIFF (8 or 16 bits per ink, in strips or tiles, interleaved or one plane an ink, with
// or without alpha) with a CMYK profile that converts, turned into sRGB through that profile.
// None for any other TIFF, and for a profile that cannot convert inks, which Qt's reader
// handles as it does untagged ones. The rows are read one at a time (tiles a row of them at a
// time): with a maxSide the inks are averaged in whole blocks while they are read, down to the
// smallest size that still covers maxSide on the longer side (left for the caller to scale the
// rest of the way), so a preview never holds the picture at full size.
std::optional<Decoded> decodeProfiledCMYK(QByteArrayView data, const QByteArray& iccProfile,
                                          std::optional<qint64> maxSide = std::nullopt);

} // namespace TiffImageDecoding
