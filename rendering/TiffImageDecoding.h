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
    QImage image;         // RGB32 in sRGB, as stored (not turned), reduced when asked
    bool damaged = false; // the data end early or do not decode whole
};

// A stripped CMYK TIFF (8 or 16 bits per ink, one plane) with a CMYK profile, converted to sRGB
// through that profile. None for any other TIFF, which Qt's reader handles as before. The rows
// are read one at a time: with a maxSide the inks are averaged in whole blocks while they are
// read, down to the smallest size that still covers maxSide on the longer side (left for the
// caller to scale the rest of the way), so a preview never holds the picture at full size.
std::optional<Decoded> decodeProfiledCMYK(QByteArrayView data, const QByteArray& iccProfile,
                                          std::optional<qint64> maxSide = std::nullopt);

} // namespace TiffImageDecoding
