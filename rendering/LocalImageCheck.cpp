#include "rendering/LocalImageCheck.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>

#include <fcntl.h>

#include "model/BoundedFileRead.h"
#include "rendering/AssetImageDecoding.h"
#include "rendering/HeifPhotoConversion.h"

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("LocalImageCheck", text);
}

QString unsupportedFormat(QByteArrayView head)
{
    if (HeifPhotoConversion::isHeifOrAvif(head))
        return tr("HEIC and AVIF photos are not supported: export them as JPEG or PNG first.");
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
        return tr("GIF images cannot be imported as a photo: export it as PNG first, or add "
                  "animated GIFs from the GIF search.");
    return tr("It is not a JPEG, PNG, WebP or TIFF image.");
}

// The longer side the check decodes to; JPEG then reads at an eighth of the size.
constexpr qint64 kDecodedSide = 256;

QString megabytes(qint64 bytes)
{
    return QLocale().toString(double(bytes) / (1024.0 * 1024.0), 'f', 1);
}

} // namespace

namespace LocalImageCheck {

QString refusalReason(const MediaIntakeError& error, QByteArrayView head)
{
    using Reason = MediaIntakeError::Reason;
    const QLocale locale;
    switch (error.reason) {
    case Reason::pixelCountTooLarge:
        return tr("It has %1 pixels, more than the %2 an image may have: reduce it to at most "
                  "%3 megapixels.")
            .arg(locale.toString(error.actual), locale.toString(error.maximum),
                 locale.toString(error.maximum / 1000000));
    case Reason::payloadTooLarge:
        return tr("The file is %1 MB, more than the %2 MB an image file may be: save it with "
                  "more compression or at a smaller size.")
            .arg(megabytes(error.actual), megabytes(error.maximum));
    case Reason::unsupportedMIMEType:
    case Reason::MIMETypeMismatch:
    case Reason::invalidSignature:
        return unsupportedFormat(head);
    case Reason::emptyData:
        return tr("The file is empty.");
    case Reason::imageMetadataUnavailable:
        return tr("Its pixel size cannot be read: the file is damaged or not a complete image.");
    case Reason::relativeFilePath:
    case Reason::fileNotFound:
        return tr("The file cannot be found: it may have been moved or deleted.");
    case Reason::notRegularFile:
        return tr("It is not a regular file.");
    case Reason::fileReadFailed:
        return tr("The file cannot be read: check that you are allowed to open it.");
    case Reason::unsupportedURLScheme:
        break;
    }
    return error.description();
}

QString refusalReason(const RenderingError& error, QByteArrayView head)
{
    switch (error.reason) {
    case RenderingError::Reason::mediaIntakeRejected:
        if (error.intakeError)
            return refusalReason(*error.intakeError, head);
        break;
    case RenderingError::Reason::imageDamaged:
        return tr("The picture is damaged: its data end early or do not decode whole. Copy it "
                  "again from the camera or the place it came from.");
    case RenderingError::Reason::imageDecodeFailed:
        return tr("The picture cannot be decoded: it is damaged or stored in a form that is not "
                  "supported. Open it in a photo editor and export it as JPEG or PNG.");
    default:
        break;
    }
    return error.description();
}

Expected<CheckedFile, QString> checkFile(const QString& absolutePath)
{
    const MediaIntakePolicy policy = MediaIntakePolicy::stillImage();
    const auto loaded = policy.loadLocalFile(absolutePath);
    if (!loaded) {
        // The head tells formats the intake does not know; a file too large is not read for it.
        QByteArray head;
        if (loaded.error().reason != MediaIntakeError::Reason::payloadTooLarge) {
            const auto bytes =
                readBoundedFile(AT_FDCWD, QFile::encodeName(absolutePath), policy.maxBytes,
                                FinalLinkPolicy::followedToRegularFile);
            if (bytes && HeifPhotoConversion::isHeifOrAvif(*bytes)) {
                // A phone photo: decoded whole while it is converted, so damage is found too.
                auto converted = HeifPhotoConversion::convert(*bytes, policy);
                if (!converted)
                    return Unexpected(converted.error());
                const MediaPixelDimensions size{converted->width, converted->height};
                return CheckedFile{size, std::move(converted).value()};
            }
            if (bytes)
                head = bytes->left(32);
        }
        return Unexpected(refusalReason(loaded.error(), head));
    }
    if (const auto decoded = decodesWhole(loaded->data); !decoded)
        return Unexpected(refusalReason(decoded.error(), loaded->data.left(32)));
    // The intake read the upright size from the headers; it refuses a picture without one.
    if (!loaded->pixelDimensions)
        return Unexpected(refusalReason(MediaIntakeError::imageMetadataUnavailable()));
    return CheckedFile{*loaded->pixelDimensions, std::nullopt};
}

Expected<MediaPixelDimensions, QString> check(const QString& absolutePath)
{
    auto checked = checkFile(absolutePath);
    if (!checked)
        return Unexpected(checked.error());
    return checked->size;
}

Expected<void, RenderingError> decodesWhole(const QByteArray& data)
{
    // Every byte of the picture is decoded, so damage anywhere in it is found, but scaled while
    // reading: colours are converted and the picture turned at a size that costs nothing beside
    // the decoding itself, which a profile would otherwise multiply.
    const auto decoded = AssetImageDecoding::decodeStillImageThumbnail(
        data, MediaIntakePolicy::stillImage(), kDecodedSide);
    if (!decoded)
        return Unexpected(decoded.error());
    return {};
}

} // namespace LocalImageCheck
