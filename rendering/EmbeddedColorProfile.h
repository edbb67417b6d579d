#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// The ICC profile embedded in JPEG (APP2 "ICC_PROFILE" segments, in their sequence order), PNG
// (iCCP; without one, the profile its gAMA and cHRM chunks describe unless an sRGB chunk says
// sRGB), WebP (ICCP) or TIFF (tag 34675) data; empty when there is none or it is malformed.
// Reads headers only and never past the data.
namespace EmbeddedColorProfile {

QByteArray read(QByteArrayView data);

// The colours a picture's pixels are stored in, which its profile must describe.
enum class PictureColours { grey, rgb, cmyk };

// As the header says: grey for grey PNGs (with or without alpha), one-component JPEGs and
// minimum-is-black or -white TIFFs; CMYK for four-component JPEGs and separated TIFFs; RGB for
// colour and palette PNGs, three-component JPEGs, WebP and RGB, palette or YCbCr TIFFs. None
// when the header does not tell.
std::optional<PictureColours> pictureColours(QByteArrayView data);

// A profile larger than this is not read (the largest printer profiles are a few megabytes).
constexpr qsizetype kMaximumProfileBytes = 16 * 1024 * 1024;

} // namespace EmbeddedColorProfile
