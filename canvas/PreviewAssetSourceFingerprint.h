#pragma once

#include <QString>

#include "model/Asset.h"
#include "model/ProjectPackage.h"

// Where an asset's bytes come from, as part of every preview image key. Long data URLs enter
// by their length and both ends, so a key stays short and cheap to build.
struct PreviewAssetSourceFingerprint
{
    enum class Kind { embeddedDataURL, fileReference, managedFile, remoteURL };

    Kind kind = Kind::embeddedDataURL;
    qint64 characterCount = 0; // data URLs only
    QString head;              // data URLs: the first 96 characters
    QString tail;              // data URLs: the last 96 characters
    QString value;             // the path or URL of the other kinds

    static constexpr qsizetype kDataURLEndLength = 96;

    static PreviewAssetSourceFingerprint of(const AssetSource& source);

    // "embedded|count|head|tail", "file|path", "managed|path" or "remote|url".
    QString description() const;

    bool operator==(const PreviewAssetSourceFingerprint&) const = default;
};

// Paths in ascending order, each written "path:byteCount", joined with "|"; an empty map gives
// the empty text. The bytes themselves are not read, so this is cheap on every redraw.
QString previewManagedFilesFingerprint(const ManagedFileMap& managedFiles);
