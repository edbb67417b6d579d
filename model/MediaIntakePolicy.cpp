/*
 * Decides whether a block of bytes is an acceptable image and describes it. validate() tests size,
 * declared type, signature, accepted type and pixel size in that order, and the first failure ends
 * the run. payload() joins the bytes to a successful result, and the presets are fixed sets of
 * limits built by make(). A new image format has to be entered in the MIME lists, the signature
 * test and both extension tables together.
 */
#include "model/MediaIntakePolicy.h"

#include <limits>

#include "model/ImageHeaderReader.h"
#include "model/ImageOrientation.h"
#include "model/TextUtilities.h"

namespace {

// As a declared type this says nothing about the content, so validate() exempts it from the
// declared-type and mismatch tests.
const QString kOctetStream = QStringLiteral("application/octet-stream");

QStringList stillImageMIMETypes()
{
    return {QStringLiteral("image/jpeg"), QStringLiteral("image/png"), QStringLiteral("image/webp"),
            QStringLiteral("image/tiff")};
}

QStringList imageMIMETypes()
{
    // The list comes back by value, so appending GIF leaves the still-image list as it was.
    return stillImageMIMETypes() << QStringLiteral("image/gif");
}

// The extension of a URL's last path component: text after its last dot, empty when there is
// none or the name only starts with one.
QString pathExtension(const QUrl& url)
{
    // Kept in a named variable because the views below point into it; a view of the temporary from
    // url.path() would dangle.
    const QString fullPath = url.path();
    QStringView path = fullPath;
    while (path.endsWith(u'/'))
        path.chop(1);
    // Without a slash lastIndexOf gives -1, so the whole path is the name. "/a/photo.tar.JPG/"
    // gives "photo.tar.JPG" and then "JPG", with its case kept.
    const QStringView name = path.sliced(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0)
        return QString();
    return name.sliced(dot + 1).toString();
}

} // namespace

qint64 MediaPixelDimensions::pixelCount() const
{
    qint64 product = 0;
    // On overflow the builtin stores the wrapped product: 4294967296 × 4294967296 would become 0
    // and pass a limit, so its return value decides.
    if (__builtin_mul_overflow(width, height, &product))
        return std::numeric_limits<qint64>::max();
    return product;
}

MediaIntakePayload MediaIntakePayload::make(QByteArray data, const MediaIntakeResult& result)
{
    // Aggregate initialization goes by position, so this order must follow the fields of
    // MediaIntakePayload; swapping the two strings would still compile.
    return {std::move(data),  result.mimeType,        result.fileExtension,
            result.byteCount, result.pixelDimensions, result.warnings};
}

MediaIntakePolicy MediaIntakePolicy::make(qint64 maxBytes, std::optional<qint64> maxPixels,
                                          const QStringList& allowedMIMETypes,
                                          const QStringList& allowedURLSchemes,
                                          bool requireDetectedSignature, bool requireImageMetadata)
{
    MediaIntakePolicy policy;
    policy.maxBytes = maxBytes;
    policy.maxPixels = maxPixels;
    for (const QString& type : allowedMIMETypes)
        policy.allowedMIMETypes.insert(normalizedMIMEType(type));
    for (const QString& scheme : allowedURLSchemes)
        policy.allowedURLSchemes.insert(scheme.toLower());
    policy.requireDetectedSignature = requireDetectedSignature;
    policy.requireImageMetadata = requireImageMetadata;
    return policy;
}

// Function-local statics: built once, safely under concurrent first use, and handed out as copies.
MediaIntakePolicy MediaIntakePolicy::stillImage()
{
    // 26214400 bytes are 25 × 1024 × 1024. Pixels have a limit of their own because a small
    // compressed file can unpack to a huge picture.
    static const MediaIntakePolicy preset =
        make(26214400, 48000000, stillImageMIMETypes(), {QStringLiteral("https")}, true, true);
    return preset;
}

MediaIntakePolicy MediaIntakePolicy::animatedImage()
{
    static const MediaIntakePolicy preset =
        make(52428800, 64000000, imageMIMETypes(), {QStringLiteral("https")}, true, true);
    return preset;
}

MediaIntakePolicy MediaIntakePolicy::animatedPreview()
{
    static const MediaIntakePolicy preset =
        make(12582912, 24000000, imageMIMETypes(), {QStringLiteral("https")}, true, true);
    return preset;
}

MediaIntakePolicy MediaIntakePolicy::projectAsset()
{
    // Of the four presets this one alone admits http beside https; its size limits equal those of
    // animatedImage().
    static const MediaIntakePolicy preset =
        make(52428800, 64000000, imageMIMETypes(),
             {QStringLiteral("https"), QStringLiteral("http")}, true, true);
    return preset;
}

Expected<MediaIntakeResult, MediaIntakeError>
MediaIntakePolicy::validate(const QByteArray& data, const std::optional<QString>& declaredMIMEType,
                            const std::optional<QUrl>& fallbackURL,
                            QList<MediaIntakeWarning> warnings) const
{
    const qint64 byteCount = data.size();
    if (byteCount == 0)
        return Unexpected(MediaIntakeError::emptyData());
    if (byteCount > maxBytes)
        return Unexpected(MediaIntakeError::payloadTooLarge(byteCount, maxBytes));

    std::optional<QString> declared;
    if (declaredMIMEType) {
        // Tested before the signature, so "text/html" declared for PNG bytes is reported as
        // unsupported, not as a mismatch.
        declared = normalizedMIMEType(*declaredMIMEType);
        if (!declared->isEmpty() && *declared != kOctetStream &&
            !allowedMIMETypes.contains(*declared))
            return Unexpected(MediaIntakeError::unsupportedMIMEType(declared));
    } else {
        // Reaches the caller only on success, since MediaIntakeError carries no warnings.
        warnings.append(MediaIntakeWarning::declaredMIMETypeMissing());
    }

    const std::optional<QString> detected = detectedMIMEType(data);
    if (requireDetectedSignature && !detected)
        return Unexpected(MediaIntakeError::invalidSignature(declared));
    // An allowed type must still agree with the bytes: image/jpeg declared for a PNG signature
    // fails with both types in the error.
    if (declared && detected && *declared != kOctetStream && *declared != *detected)
        return Unexpected(MediaIntakeError::mimeTypeMismatch(*declared, *detected));

    std::optional<QString> fallback;
    if (fallbackURL)
        fallback = mimeTypeForPathExtension(pathExtension(*fallbackURL));

    // The bytes outrank the declared type, which outranks the path. Undeclared JPEG bytes from
    // "photo.png" are accepted as image/jpeg and get the extension "jpg".
    const std::optional<QString> accepted = detected ? detected : declared ? declared : fallback;
    if (!accepted)
        return Unexpected(MediaIntakeError::unsupportedMIMEType(std::nullopt));
    // The earlier test saw only the declared type, so detected and fallback types are tested here:
    // an undeclared GIF fails stillImage() at this point.
    if (!allowedMIMETypes.contains(*accepted))
        return Unexpected(MediaIntakeError::unsupportedMIMEType(declared ? declared : fallback));

    // The size limit was tested above, so oversized data never reach the header reader.
    const std::optional<MediaPixelDimensions> dimensions = pixelDimensions(data);
    if (requireImageMetadata && !dimensions)
        return Unexpected(MediaIntakeError::imageMetadataUnavailable());
    // With a limit of 48000000, 8000 × 6000 equals it and passes, while 8001 × 6000 = 48006000
    // fails.
    if (dimensions && maxPixels && dimensions->pixelCount() > *maxPixels)
        return Unexpected(
            MediaIntakeError::pixelCountTooLarge(dimensions->pixelCount(), *maxPixels));

    QString extension;
    // The accepted type picks the extension, so "photo.jpeg" comes out as "jpg". The URL's own
    // extension is used only for allowed types that fileExtensionForMIMEType does not know.
    if (const std::optional<QString> known = fileExtensionForMIMEType(*accepted))
        extension = *known;
    else if (fallbackURL)
        extension = pathExtension(*fallbackURL).toLower();
    else
        extension = QStringLiteral("bin");

    return MediaIntakeResult{*accepted, extension, byteCount, dimensions, std::move(warnings)};
}

Expected<MediaIntakePayload, MediaIntakeError>
MediaIntakePolicy::payload(const QByteArray& data, const std::optional<QString>& declaredMIMEType,
                           const std::optional<QUrl>& fallbackURL,
                           QList<MediaIntakeWarning> warnings) const
{
    // Validation comes first, so refused bytes never become a payload. QByteArray is implicitly
    // shared, so handing data on does not duplicate the bytes.
    auto result = validate(data, declaredMIMEType, fallbackURL, std::move(warnings));
    if (!result)
        return Unexpected(result.error());
    return MediaIntakePayload::make(data, result.value());
}

// Separate from validate(), which ignores the scheme of fallbackURL; loadLocalFile passes a file
// URL there that no preset would admit. A relative URL has no scheme and is refused with none in
// the error.
Expected<void, MediaIntakeError> MediaIntakePolicy::validateRemoteURL(const QUrl& url) const
{
    const QString scheme = url.scheme();
    if (scheme.isEmpty())
        return Unexpected(MediaIntakeError::unsupportedURLScheme(std::nullopt));
    if (!allowedURLSchemes.contains(scheme.toLower()))
        return Unexpected(MediaIntakeError::unsupportedURLScheme(scheme));
    return {};
}

QString MediaIntakePolicy::normalizedMIMEType(QStringView mimeType)
{
    // The first non-empty piece between semicolons, so a leading ";" is skipped.
    qsizetype start = 0;
    // ";;image/png" starts at the "i"; a text of semicolons alone ends as an empty string.
    while (start < mimeType.size() && mimeType[start] == u';')
        ++start;
    QStringView piece = mimeType.sliced(start);
    const qsizetype end = piece.indexOf(u';');
    if (end >= 0)
        piece.truncate(end);
    // Trimming follows the cut because a space may stand before the semicolon: "Image/PNG ;q=1"
    // becomes "Image/PNG " and then "image/png".
    return trimmedWhitespaceAndNewlines(piece).toLower();
}

std::optional<QString> MediaIntakePolicy::detectedMIMEType(QByteArrayView data)
{
    // first() must not be asked for more than the view holds, hence qMin; 12 bytes cover the
    // longest signature below.
    const QByteArrayView head = data.first(qMin<qsizetype>(data.size(), 12));
    if (head.startsWith("\xff\xd8\xff"))
        return QStringLiteral("image/jpeg");
    if (head.startsWith("\x89PNG\r\n\x1a\n"))
        return QStringLiteral("image/png");
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
        return QStringLiteral("image/gif");
    // The size test guards sliced(8, 4). Bytes 4 to 7 hold the RIFF chunk length, which varies, so
    // they are not compared.
    if (head.size() >= 12 && head.startsWith("RIFF") && head.sliced(8, 4) == "WEBP")
        return QStringLiteral("image/webp");
    // The explicit length 4 keeps the zero byte in the comparison; as a plain literal the second
    // pattern would end after "MM".
    if (head.startsWith(QByteArrayView("II\x2a\x00", 4)) ||
        head.startsWith(QByteArrayView("MM\x00\x2a", 4)))
        return QStringLiteral("image/tiff");
    return std::nullopt;
}

std::optional<QString> MediaIntakePolicy::mimeTypeForPathExtension(QStringView extensionText)
{
    const QString extension = extensionText.toString().toLower();
    if (extension == u"jpg" || extension == u"jpeg")
        return QStringLiteral("image/jpeg");
    if (extension == u"png")
        return QStringLiteral("image/png");
    if (extension == u"gif")
        return QStringLiteral("image/gif");
    if (extension == u"webp")
        return QStringLiteral("image/webp");
    if (extension == u"tif" || extension == u"tiff")
        return QStringLiteral("image/tiff");
    return std::nullopt;
}

// Not an exact inverse of mimeTypeForPathExtension: "jpeg" returns as "jpg" and "tif" as "tiff",
// giving one spelling per type.
std::optional<QString> MediaIntakePolicy::fileExtensionForMIMEType(QStringView mimeType)
{
    const QString type = normalizedMIMEType(mimeType);
    if (type == u"image/jpeg")
        return QStringLiteral("jpg");
    if (type == u"image/png")
        return QStringLiteral("png");
    if (type == u"image/gif")
        return QStringLiteral("gif");
    if (type == u"image/webp")
        return QStringLiteral("webp");
    if (type == u"image/tiff")
        return QStringLiteral("tiff");
    return std::nullopt;
}

std::optional<MediaPixelDimensions> MediaIntakePolicy::pixelDimensions(QByteArrayView data)
{
    const std::optional<ImageHeaderSize> stored = ImageHeaderReader::readPixelSize(data);
    // validate() turns this absence into imageMetadataUnavailable if the policy requires metadata;
    // otherwise the pixel limit is not applied.
    if (!stored)
        return std::nullopt;
    // Pictures are shown upright, so their size is the upright one.
    const ImageHeaderSize size =
        ImageOrientation::uprightSize(*stored, ImageOrientation::read(data));
    return MediaPixelDimensions{size.width, size.height};
}
