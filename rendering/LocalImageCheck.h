#pragma once

#include <QByteArrayView>
#include <QString>

#include "model/Expected.h"
#include "model/MediaIntakePolicy.h"
#include "rendering/HeifPhotoConversion.h"
#include "rendering/RenderingError.h"

// The check a picked file passes before it is imported as a still image: the still-image
// intake, then a whole decode, so that a picture cut short or a format we cannot read is refused
// with its reason before anything is stored. HEIC and AVIF photos are converted on the way.
namespace LocalImageCheck {

// The upright pixel size of an importable file, else why it cannot be imported.
Expected<MediaPixelDimensions, QString> check(const QString& absolutePath);

// What the check found: the upright size and, for a HEIC or AVIF photo, the picture it was
// converted into, which is what the import stores in its place.
struct CheckedFile
{
    MediaPixelDimensions size;
    std::optional<HeifPhotoConversion::ConvertedPhoto> converted;
};
Expected<CheckedFile, QString> checkFile(const QString& absolutePath);
// Whether picture bytes pass the still-image intake and decode whole, as a picked file must.
Expected<void, RenderingError> decodesWhole(const QByteArray& data);

// Why the intake refused the data, in words for the user with what they can do about it.
// `head` (the first bytes of the file, when it could be read) names formats the intake cannot
// tell, such as HEIC.
QString refusalReason(const MediaIntakeError& error, QByteArrayView head = {});
QString refusalReason(const RenderingError& error, QByteArrayView head = {});

} // namespace LocalImageCheck
