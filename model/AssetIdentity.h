#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

#include <optional>

// Content hashes and readable, collision-free identifiers for imported media.
namespace AssetIdentity {

// Lower-case hexadecimal SHA-256 of the bytes: always 64 characters.
QString sha256Hex(const QByteArray& bytes);

// The file name's last path component without its extension, lower-cased, with everything but
// letters, marks and digits turned into single hyphens, cut to 48 grapheme clusters; "image"
// when nothing is left or there is no name.
QString normalizedBaseName(const std::optional<QString>& filename);

// "asset-" + base name + "-" + the first 12 characters of the hash, with "-2", "-3" … appended
// until the identifier is not in existingIds.
QString libraryAssetID(const std::optional<QString>& filename, const QString& contentHash,
                       const QSet<QString>& existingIds);

} // namespace AssetIdentity
