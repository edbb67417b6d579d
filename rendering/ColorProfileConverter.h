#pragma once

#include <QByteArray>
#include <QImage>

// Our one door to Little CMS: turns pixels described by an embedded ICC profile into sRGB, the
// space every bitmap of the renderer is in. Transforms are built once per profile and kept, and
// pictures are converted in place, band by band over the cores.
namespace ColorProfileConverter {

// The picture's pixels converted from the profile to sRGB. The input is an 8-bit RGB32 or ARGB32
// picture, a 16-bit RGBA64 or RGBX64 one, or a Grayscale8 or Grayscale16 one (which comes back
// as RGB, since a grey profile's tone need not be sRGB's). A profile that cannot be read, is
// sRGB itself, or does not describe the picture's colour model (a CMYK profile on RGB pixels)
// leaves the picture as it is. Alpha is kept.
QImage convertedToSRGB(QImage image, const QByteArray& iccProfile);

// Fills `destination` (RGB32, as large as the rows) from 4-byte CMYK rows. With a CMYK profile
// the profile's colours are used; without one (or an unreadable one) the values are multiplied
// by the black as Adobe's inverted CMYK, as untagged CMYK pictures always were. `inverted`
// marks Adobe's CMYK for the profile, where 255 means no ink.
void convertCMYKRows(const uchar* cmyk, qsizetype bytesPerLine, bool inverted,
                     const QByteArray& iccProfile, QImage& destination);

} // namespace ColorProfileConverter
