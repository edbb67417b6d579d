#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QUrl>

#include <optional>

#include "model/Expected.h"

struct MediaPixelDimensions
{
    qint64 width = 0;
    qint64 height = 0;

    // Saturates at the largest qint64 rather than overflowing, so an absurd size still fails
    // every pixel limit.
    qint64 pixelCount() const;
    bool operator==(const MediaPixelDimensions&) const = default;
};

struct MediaIntakeWarning
{
    enum class Kind { redirected, declaredMIMETypeMissing };
    Kind kind = Kind::declaredMIMETypeMissing;
    QUrl redirectedTo; // the final URL of a redirected download; empty for the other kind

    static MediaIntakeWarning redirected(const QUrl& to) { return {Kind::redirected, to}; }
    static MediaIntakeWarning declaredMIMETypeMissing()
    {
        return {Kind::declaredMIMETypeMissing, QUrl()};
    }
    bool operator==(const MediaIntakeWarning&) const = default;
};

struct MediaIntakeResult
{
    QString mimeType;      // the accepted content type
    QString fileExtension; // without a dot
    qint64 byteCount = 0;
    std::optional<MediaPixelDimensions> pixelDimensions;
    QList<MediaIntakeWarning> warnings;
    bool operator==(const MediaIntakeResult&) const = default;
};

struct MediaIntakePayload
{
    QByteArray data;
    QString mimeType;
    QString fileExtension;
    qint64 byteCount = 0;
    std::optional<MediaPixelDimensions> pixelDimensions;
    QList<MediaIntakeWarning> warnings;

    static MediaIntakePayload make(QByteArray data, const MediaIntakeResult& result);
    bool operator==(const MediaIntakePayload&) const = default;
};

struct MediaIntakeError
{
    enum class Reason {
        payloadTooLarge,
        pixelCountTooLarge,
        unsupportedMIMEType,
        MIMETypeMismatch,
        invalidSignature,
        unsupportedURLScheme,
        emptyData,
        imageMetadataUnavailable,
        // Only from loadLocalFile, before any byte is checked.
        relativeFilePath,
        fileNotFound,
        notRegularFile,
        fileReadFailed,
    };
    Reason reason = Reason::emptyData;
    qint64 actual = 0;               // bytes or pixels found (payloadTooLarge, pixelCountTooLarge)
    qint64 maximum = 0;              // the policy's limit for them
    std::optional<QString> mimeType; // unsupportedMIMEType
    std::optional<QString> expected; // invalidSignature; always set for MIMETypeMismatch
    QString detected;                // MIMETypeMismatch
    std::optional<QString> scheme;   // unsupportedURLScheme
    QString filePath;                // the file reasons
    int systemError = 0;             // errno behind fileReadFailed, for logs

    static MediaIntakeError payloadTooLarge(qint64 actualBytes, qint64 maxBytes);
    static MediaIntakeError pixelCountTooLarge(qint64 actualPixels, qint64 maxPixels);
    static MediaIntakeError unsupportedMIMEType(std::optional<QString> mimeType);
    static MediaIntakeError mimeTypeMismatch(QString expected, QString detected);
    static MediaIntakeError invalidSignature(std::optional<QString> expected);
    static MediaIntakeError unsupportedURLScheme(std::optional<QString> scheme);
    static MediaIntakeError emptyData();
    static MediaIntakeError imageMetadataUnavailable();
    static MediaIntakeError fileError(Reason reason, QString filePath, int systemError = 0);

    QString description() const; // shown to the user
    bool operator==(const MediaIntakeError&) const = default;
};

// The gate every media payload passes before it is stored, decoded or embedded.
struct MediaIntakePolicy
{
    qint64 maxBytes = 0;             // a payload of exactly this size passes
    std::optional<qint64> maxPixels; // width × height; exactly this passes; absent: no limit
    QSet<QString> allowedMIMETypes;  // normalized
    QSet<QString> allowedURLSchemes; // lower case
    bool requireDetectedSignature = true;
    bool requireImageMetadata = true;

    // Normalizes the content types and lower-cases the schemes, so that alike entries collapse.
    static MediaIntakePolicy make(qint64 maxBytes, std::optional<qint64> maxPixels,
                                  const QStringList& allowedMIMETypes,
                                  const QStringList& allowedURLSchemes,
                                  bool requireDetectedSignature, bool requireImageMetadata);

    static MediaIntakePolicy stillImage();
    static MediaIntakePolicy animatedImage();
    static MediaIntakePolicy animatedPreview();
    static MediaIntakePolicy projectAsset();

    // declaredMIMEType may carry any letter case and parameters; fallbackURL's path extension
    // may name the type; warnings are those collected so far and come back first.
    Expected<MediaIntakeResult, MediaIntakeError>
    validate(const QByteArray& data, const std::optional<QString>& declaredMIMEType = std::nullopt,
             const std::optional<QUrl>& fallbackURL = std::nullopt,
             QList<MediaIntakeWarning> warnings = {}) const;

    Expected<MediaIntakePayload, MediaIntakeError>
    payload(const QByteArray& data, const std::optional<QString>& declaredMIMEType = std::nullopt,
            const std::optional<QUrl>& fallbackURL = std::nullopt,
            QList<MediaIntakeWarning> warnings = {}) const;

    // Reads and checks one local file. The path must be absolute (it is never resolved against
    // the working directory) and name a regular file, possibly through symbolic links; the size
    // is checked before reading and at most maxBytes + 1 bytes are read.
    Expected<MediaIntakePayload, MediaIntakeError> loadLocalFile(const QString& absolutePath) const;

    // Tests the scheme only. QUrl keeps schemes in lower case, so that is how a rejected one is
    // reported.
    Expected<void, MediaIntakeError> validateRemoteURL(const QUrl& url) const;

    static QString normalizedMIMEType(QStringView mimeType);
    static std::optional<QString> detectedMIMEType(QByteArrayView data);
    static std::optional<QString> mimeTypeForPathExtension(QStringView pathExtension);
    static std::optional<QString> fileExtensionForMIMEType(QStringView mimeType);
    static std::optional<MediaPixelDimensions> pixelDimensions(QByteArrayView data);

    bool operator==(const MediaIntakePolicy&) const = default;
};
