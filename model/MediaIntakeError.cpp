/*
 * Builds media intake errors and words them for the user. Each factory fills only the fields its
 * reason needs, and description() later picks the sentence by that reason and reads the same
 * fields back. A new reason therefore needs a factory that sets its fields and a matching case in
 * the switch. Translation happens when description() is called, not when the error is made.
 */
#include <QCoreApplication>

#include "model/MediaIntakePolicy.h"

// Shares actual and maximum with pixelCountTooLarge; only the reason tells whether they count
// bytes or pixels.
MediaIntakeError MediaIntakeError::payloadTooLarge(qint64 actualBytes, qint64 maxBytes)
{
    MediaIntakeError error;
    error.reason = Reason::payloadTooLarge;
    error.actual = actualBytes;
    error.maximum = maxBytes;
    return error;
}

MediaIntakeError MediaIntakeError::pixelCountTooLarge(qint64 actualPixels, qint64 maxPixels)
{
    MediaIntakeError error;
    error.reason = Reason::pixelCountTooLarge;
    error.actual = actualPixels;
    error.maximum = maxPixels;
    return error;
}

// Pass nullopt when no type is known; description() then uses the sentence without a placeholder.
MediaIntakeError MediaIntakeError::unsupportedMIMEType(std::optional<QString> mimeType)
{
    MediaIntakeError error;
    error.reason = Reason::unsupportedMIMEType;
    error.mimeType = std::move(mimeType);
    return error;
}

// Both types are plain strings here, although expected is stored as an optional that
// invalidSignature may leave empty.
MediaIntakeError MediaIntakeError::mimeTypeMismatch(QString expected, QString detected)
{
    MediaIntakeError error;
    error.reason = Reason::MIMETypeMismatch;
    error.expected = std::move(expected);
    error.detected = std::move(detected);
    return error;
}

MediaIntakeError MediaIntakeError::invalidSignature(std::optional<QString> expected)
{
    MediaIntakeError error;
    error.reason = Reason::invalidSignature;
    error.expected = std::move(expected);
    return error;
}

MediaIntakeError MediaIntakeError::unsupportedURLScheme(std::optional<QString> scheme)
{
    MediaIntakeError error;
    error.reason = Reason::unsupportedURLScheme;
    error.scheme = std::move(scheme);
    return error;
}

// Sets nothing, so the error consists of the default member values, the reason included. Changing
// those defaults in the header changes what this returns.
MediaIntakeError MediaIntakeError::emptyData()
{
    return {};
}

MediaIntakeError MediaIntakeError::imageMetadataUnavailable()
{
    MediaIntakeError error;
    error.reason = Reason::imageMetadataUnavailable;
    return error;
}

// One factory for several reasons: the caller chooses the reason, and it is stored unchecked. It
// should be one of the file reasons, since the other sentences in description() do not show
// filePath.
MediaIntakeError MediaIntakeError::fileError(Reason reason, QString filePath, int systemError)
{
    MediaIntakeError error;
    error.reason = reason;
    error.filePath = std::move(filePath);
    // Kept for callers to inspect; description() does not put it into the text.
    error.systemError = systemError;
    return error;
}

// Has no default label, so a compiler that warns about unhandled enumerators can point out a
// reason added without a sentence.
QString MediaIntakeError::description() const
{
    // Multi-argument arg() substitutes in one pass, so a "%1" inside a declared type stays text.
    switch (reason) {
    case Reason::payloadTooLarge:
        // The numbers are written as plain digits without grouping: 12 against a limit of 10 reads
        // "(12 bytes, maximum 10 bytes)".
        return QCoreApplication::translate(
                   "MediaIntakeError",
                   "The media payload is too large (%1 bytes, maximum %2 bytes).")
            .arg(QString::number(actual), QString::number(maximum));
    case Reason::pixelCountTooLarge:
        return QCoreApplication::translate(
                   "MediaIntakeError",
                   "The media dimensions are too large (%1 pixels, maximum %2 pixels).")
            .arg(QString::number(actual), QString::number(maximum));
    case Reason::unsupportedMIMEType:
        // Chooses by presence, not by content: a type that is present but empty still takes the
        // first sentence.
        return mimeType
                   ? QCoreApplication::translate("MediaIntakeError", "Unsupported media type: %1.")
                         .arg(*mimeType)
                   : QCoreApplication::translate("MediaIntakeError", "Unsupported media type.");
    case Reason::MIMETypeMismatch:
        // value_or covers an error filled in by hand without an expected type; mimeTypeMismatch()
        // always sets one.
        return QCoreApplication::translate(
                   "MediaIntakeError",
                   "The media type %1 does not match the detected payload type %2.")
            .arg(expected.value_or(QString()), detected);
    case Reason::invalidSignature:
        // The two sentences are whole strings of their own, so each can be translated without
        // piecing fragments together.
        return expected ? QCoreApplication::translate(
                              "MediaIntakeError",
                              "The media payload does not contain a valid %1 signature.")
                              .arg(*expected)
                        : QCoreApplication::translate(
                              "MediaIntakeError",
                              "The media payload does not contain a valid signature.");
    case Reason::unsupportedURLScheme:
        return scheme ? QCoreApplication::translate("MediaIntakeError",
                                                    "Unsupported media URL scheme: %1.")
                            .arg(*scheme)
                      : QCoreApplication::translate("MediaIntakeError",
                                                    "Unsupported media URL scheme.");
    case Reason::emptyData:
        return QCoreApplication::translate("MediaIntakeError",
                                           "The media download returned no data.");
    case Reason::imageMetadataUnavailable:
        return QCoreApplication::translate("MediaIntakeError",
                                           "The media dimensions could not be read.");
    // This case and the three after it name the file by filePath, which fileError() fills.
    case Reason::relativeFilePath:
        return QCoreApplication::translate("MediaIntakeError",
                                           "The media file path is not absolute: %1.")
            .arg(filePath);
    case Reason::fileNotFound:
        return QCoreApplication::translate("MediaIntakeError",
                                           "The media file could not be found: %1.")
            .arg(filePath);
    case Reason::notRegularFile:
        return QCoreApplication::translate("MediaIntakeError",
                                           "The media file is not a regular file: %1.")
            .arg(filePath);
    case Reason::fileReadFailed:
        return QCoreApplication::translate("MediaIntakeError",
                                           "The media file could not be read: %1.")
            .arg(filePath);
    }
    // Reached only when reason holds a value outside the cases above; the caller then gets a null
    // string.
    return QString();
}
