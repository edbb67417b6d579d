#pragma once

#include <QByteArray>
#include <QImage>

#include <memory>
#include <optional>

#include "rendering/EmbeddedColorProfile.h"

// Our one door to Little CMS: turns pixels described by an embedded ICC profile into sRGB, the
// space every bitmap of the renderer is in. Transforms are built once per profile and kept, and
// pictures are converted in place, band by band over the cores.
namespace ColorProfileConverter {

// The profile when it describes the picture's colours (a grey profile for grey pictures, an RGB
// one for colour and palette pictures, a CMYK one for inks) and can be read; otherwise empty,
// so that the picture is read as untagged, and the log says once for each profile and kind of
// picture why. Colours the header does not tell keep the profile.
QByteArray profileForPicture(const QByteArray& iccProfile,
                             std::optional<EmbeddedColorProfile::PictureColours> colours);

// The picture's pixels converted from the profile to sRGB. The input is an 8-bit RGB32 or ARGB32
// picture, a 16-bit RGBA64 or RGBX64 one, or a Grayscale8 or Grayscale16 one (which comes back
// as RGB, since a grey profile's tone need not be sRGB's). A profile that cannot be read, is
// sRGB itself, or does not describe the picture's colour model (a CMYK profile on RGB pixels)
// leaves the picture as it is. Alpha is kept.
QImage convertedToSRGB(QImage image, const QByteArray& iccProfile);

// Whether the profile turns inks into sRGB: a CMYK profile that Little CMS can join to sRGB.
// Pictures under one that cannot are read as untagged CMYK, which the log says once.
bool convertsCMYK(const QByteArray& iccProfile);

// Fills `destination` (RGB32, as large as the rows) from 4-byte CMYK rows. With a CMYK profile
// the profile's colours are used; without one (or an unreadable one) the values are multiplied
// by the black as Adobe's inverted CMYK, as untagged CMYK pictures always were. `inverted`
// marks Adobe's CMYK for the profile, where 255 means no ink.
void convertCMYKRows(const uchar* cmyk, qsizetype bytesPerLine, bool inverted,
                     const QByteArray& iccProfile, QImage& destination);

// Converts the rows of an 8-bit RGB32 or ARGB32 picture from the profile to sRGB as the
// decoder finishes them, while they are still in the cache: converting the whole picture
// afterwards reads and writes it from memory once more, which costs more than the arithmetic.
class RowConverter
{
public:
    // None when the profile leaves such a picture as it is (unreadable, sRGB, not RGB). The
    // picture must stay alive and unshared while rows are converted.
    static std::unique_ptr<RowConverter> start(QImage& image, const QByteArray& iccProfile);
    ~RowConverter();
    RowConverter(const RowConverter&) = delete;
    RowConverter& operator=(const RowConverter&) = delete;

    // Rows above `end` are final: the ones not converted yet are converted now.
    void rowsReady(int end);

private:
    struct State;
    explicit RowConverter(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};

} // namespace ColorProfileConverter
