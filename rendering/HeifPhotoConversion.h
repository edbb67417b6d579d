#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "model/Expected.h"
#include "model/MediaIntakePolicy.h"

// Phone photos stored as HEIC or AVIF become, at import, a picture of a type the rest of the
// system reads: a JPEG at quality 95 with the photo's colour profile, upright, in 4:4:4 chroma
// when the photo has it; a PNG when the photo has alpha. Only the primary image is kept, so a
// burst or a sequence gives the picture the phone shows for it.
namespace HeifPhotoConversion {

struct ConvertedPhoto
{
    QByteArray data;
    QString extension; // "jpg" or "png"
    qint64 width = 0;  // upright
    qint64 height = 0;

    bool operator==(const ConvertedPhoto&) const = default;
};

// HEIF stills (HEIC) and AVIF are ISO media files whose "ftyp" box names the brand.
bool isHeifOrAvif(QByteArrayView head);

// The photo converted, else why it cannot be: `policy`'s byte and pixel limits are applied to
// the file and to the primary image's stated size before anything is decoded.
Expected<ConvertedPhoto, QString> convert(const QByteArray& data, const MediaIntakePolicy& policy);
// The file read under `policy`'s byte limit (a regular file only), then converted.
Expected<ConvertedPhoto, QString> convertFile(const QString& absolutePath,
                                              const MediaIntakePolicy& policy);

// "IMG_0001.HEIC" with the converted picture's extension: "IMG_0001.jpg".
QString convertedFilename(const QString& filename, const ConvertedPhoto& photo);

} // namespace HeifPhotoConversion
