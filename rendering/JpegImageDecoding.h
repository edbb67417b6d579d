#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>

#include <optional>

// JPEG pictures read with libjpeg itself: Qt's reader gives no word when the data end early,
// and turns CMYK into RGB before a profile can be applied.
namespace JpegImageDecoding {

struct Decoded
{
    QImage image;         // RGB32 or Grayscale8, as stored (not turned)
    bool damaged = false; // the data end early or do not decode whole
    bool inSRGB = false;  // the profile was applied already (CMYK and RGB)
};

// With a maxSide the picture is scaled while decoding to the smallest eighth that still covers
// it on the longer side. CMYK pictures come back in sRGB through `iccProfile` when it is a CMYK
// profile, and RGB pictures are converted through it row by row as they are decoded. None when
// the data cannot be decoded at all.
std::optional<Decoded> decode(QByteArrayView data, std::optional<qint64> maxSide,
                              const QByteArray& iccProfile);

} // namespace JpegImageDecoding
