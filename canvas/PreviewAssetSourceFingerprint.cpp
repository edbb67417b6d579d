/*
 * Turns an asset's source, or the whole map of managed files, into a short text that can serve in
 * keys and change checks. of() picks the fields that identify the source, and description() writes
 * them out behind a prefix for the kind.
 */
#include "canvas/PreviewAssetSourceFingerprint.h"

#include <QStringList>

PreviewAssetSourceFingerprint PreviewAssetSourceFingerprint::of(const AssetSource& source)
{
    // Fields that do not belong to the kind keep their defaults, so the defaulted comparison sees
    // only what identifies the source.
    PreviewAssetSourceFingerprint fingerprint;
    switch (source.kind) {
    case AssetSource::Kind::embeddedDataURL:
        fingerprint.kind = Kind::embeddedDataURL;
        fingerprint.characterCount = source.value.size();
        // A URL shorter than 96 characters is held whole in both fields: with 50 characters, head
        // and tail are the same text.
        fingerprint.head = source.value.left(kDataURLEndLength);
        fingerprint.tail = source.value.right(kDataURLEndLength);
        break;
    case AssetSource::Kind::fileReference:
        fingerprint.kind = Kind::fileReference;
        fingerprint.value = source.value;
        break;
    case AssetSource::Kind::managedFile:
        fingerprint.kind = Kind::managedFile;
        fingerprint.value = source.value;
        break;
    case AssetSource::Kind::remoteURL:
        fingerprint.kind = Kind::remoteURL;
        fingerprint.value = source.value;
        break;
    }
    return fingerprint;
}

QString PreviewAssetSourceFingerprint::description() const
{
    switch (kind) {
    case Kind::embeddedDataURL:
        return QStringLiteral("embedded|") + QString::number(characterCount) + u'|' + head + u'|' +
               tail;
    case Kind::fileReference:
        return QStringLiteral("file|") + value;
    case Kind::managedFile:
        return QStringLiteral("managed|") + value;
    case Kind::remoteURL:
        return QStringLiteral("remote|") + value;
    }
    return {};
}

QString previewManagedFilesFingerprint(const ManagedFileMap& managedFiles)
{
    // QMap iterates in ascending key order already.
    QStringList parts;
    parts.reserve(managedFiles.size());
    // Files of 10 and 25 bytes give "a.png:10|b.png:25".
    for (auto entry = managedFiles.cbegin(); entry != managedFiles.cend(); ++entry)
        parts.append(entry.key() + u':' + QString::number(entry.value().size()));
    return parts.join(u'|');
}
