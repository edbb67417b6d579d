/*
 * Loads a media file from an absolute local path: a bounded read supplies the bytes, its failures
 * are translated into MediaIntakeError, and payload() then checks the bytes against the policy.
 */
#include <QFile>

#include <fcntl.h>

#include "model/BoundedFileRead.h"
#include "model/MediaIntakePolicy.h"

namespace {

using Reason = MediaIntakeError::Reason;

} // namespace

Expected<MediaIntakePayload, MediaIntakeError>
MediaIntakePolicy::loadLocalFile(const QString& absolutePath) const
{
    // AT_FDCWD names the working directory, so a relative path is turned away before the read. An
    // empty path or "~/a.png" fails here too.
    if (!absolutePath.startsWith(u'/'))
        return Unexpected(MediaIntakeError::fileError(Reason::relativeFilePath, absolutePath));
    auto read = readBoundedFile(AT_FDCWD, QFile::encodeName(absolutePath), maxBytes,
                                FinalLinkPolicy::followedToRegularFile);
    if (!read.hasValue()) {
        const BoundedFileReadFailure& failure = read.error();
        // Each reason needs a case that returns, because control leaving the switch goes on to
        // value().
        switch (failure.reason) {
        case BoundedFileReadFailure::Reason::missing:
            return Unexpected(MediaIntakeError::fileError(Reason::fileNotFound, absolutePath,
                                                          failure.systemError));
        case BoundedFileReadFailure::Reason::failed:
            return Unexpected(MediaIntakeError::fileError(Reason::fileReadFailed, absolutePath,
                                                          failure.systemError));
        case BoundedFileReadFailure::Reason::symbolicLink:
        case BoundedFileReadFailure::Reason::notRegularFile:
            return Unexpected(MediaIntakeError::fileError(Reason::notRegularFile, absolutePath));
        case BoundedFileReadFailure::Reason::tooLarge:
            return Unexpected(MediaIntakeError::payloadTooLarge(failure.size, maxBytes));
        }
    }
    const QByteArray data = std::move(read).value();
    // Nothing is declared, so the result carries the declaredMIMETypeMissing warning; the URL
    // contributes only its path extension.
    return payload(data, std::nullopt, QUrl::fromLocalFile(absolutePath), {});
}
