#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringView>

#include "model/Expected.h"
#include "model/MediaIntakePolicy.h"
#include "rendering/RenderingError.h"

// The one road from media bytes to pixels: bytes are screened by an intake policy, and the
// decoder is chosen from the sniffed signature (never guessed from content) with an
// allocation limit sized for the intake's pixel ceiling.
namespace AssetImageDecoding {

// The payload of a "data:" URL whose header (before the first comma) contains ";base64":
// strict standard Base64 without white space. A payload that would decode to more than the
// policy's byte limit is refused as too large before it is decoded.
Expected<QByteArray, RenderingError> dataURLBytes(QStringView dataURL,
                                                  const MediaIntakePolicy& policy);

// Intake refusals come back as mediaIntakeRejected.
Expected<void, RenderingError> screen(const QByteArray& bytes, const MediaIntakePolicy& policy);

// A regular local file read through the policy (absolute paths only, size checked first).
Expected<QByteArray, RenderingError> localFileBytes(const QString& path,
                                                    const MediaIntakePolicy& policy);

// The Qt image format name for the sniffed signature ("png", "gif", …); empty when unknown.
QByteArray formatForSignature(const QByteArray& bytes);

// Screens the bytes, then decodes the first image as premultiplied ARGB: turned upright by its
// EXIF orientation tag, and converted from its embedded ICC profile to sRGB (untagged pictures,
// and those whose profile is for other colours than theirs, are read as sRGB). Data that end early
// or do not decode whole are refused as imageDamaged, never handed over with the missing part
// filled in.
Expected<QImage, RenderingError> decodeStillImage(const QByteArray& bytes,
                                                  const MediaIntakePolicy& policy);

// The same decode, scaled while reading so that neither side exceeds maxPixelSize (an image
// that fits keeps its size). A maxPixelSize below 1 is read as 1.
Expected<QImage, RenderingError> decodeStillImageThumbnail(const QByteArray& bytes,
                                                           const MediaIntakePolicy& policy,
                                                           qint64 maxPixelSize);

// What a picture's headers say its decoded pixels need before they are drawn: the colour
// profile that describes them (empty when they are sRGB, or when the embedded one is for other
// colours than theirs) and the EXIF orientation that turns them upright.
struct PictureAdjustment
{
    QByteArray iccProfile;
    int orientation = 1;
};

PictureAdjustment pictureAdjustment(const QByteArray& bytes);

// The one step every decoded picture and animation frame takes: converted to sRGB through the
// profile (unless the decoder did so already), turned upright, as premultiplied ARGB. Null when
// memory runs out.
QImage adjusted(QImage decoded, const PictureAdjustment& adjustment, bool inSRGB = false);

// The small picture a phone or camera stores in a JPEG's Exif block, turned upright and
// converted like the photo, to show while the photo itself decodes. Null when there is none, when
// it is larger than a thumbnail, or when its shape is not that of the upright photo
// (`uprightSize`; an empty size skips that check).
constexpr int kMaximumExifThumbnailSide = 640;
QImage exifThumbnail(const QByteArray& bytes, const QSize& uprightSize);

// In megabytes: room for 64,000,000 pixels at 8 bytes each (16-bit formats).
constexpr int kAllocationLimitMegabytes = 512;

// Lower-case hexadecimal SHA-256 of the content. Repeated calls for the very same shared
// buffer (the same asset text or managed file on every video frame) are answered from a small
// memo that holds a reference to the buffer, so its identity cannot be reused meanwhile.
QString contentDigest(const QString& text);
QString contentDigest(const QByteArray& bytes);

} // namespace AssetImageDecoding
