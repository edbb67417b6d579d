#pragma once

#include <QByteArray>
#include <QHash>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// One of the ready-made "Created with Brelvo" badges. It becomes a project asset only when
// inserted; the project then carries its own copy of the bytes.
struct BuiltInBrandAsset
{
    enum class Identifier { defaultBadge, lightBadge, darkBadge };

    Identifier id = Identifier::defaultBadge;
    QString title;    // card title, and the inserted asset's file name
    QString filename; // resource file name with extension
    QString detail;   // card subtitle

    bool operator==(const BuiltInBrandAsset&) const = default;
};

QString rawValue(BuiltInBrandAsset::Identifier id);
std::optional<BuiltInBrandAsset::Identifier>
builtInBrandAssetIdentifierFromRawValue(QStringView raw);
QList<BuiltInBrandAsset::Identifier> allBuiltInBrandAssetIdentifiers();

inline size_t qHash(BuiltInBrandAsset::Identifier value, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(value), seed);
}

// A badge file as loaded: its bytes, their SHA-256 and the pixel size read from them.
struct BuiltInBrandAssetPayload
{
    QByteArray data;
    QString contentHash;
    std::optional<qint64> width; // absent, with height, when the bytes give no size
    std::optional<qint64> height;

    bool operator==(const BuiltInBrandAssetPayload&) const = default;
};

namespace BuiltInBrandAssetCatalog {

// Resources compiled into the model, in the "Brand" folder.
inline constexpr QStringView kResourceRoot = u":";

// The three badges: default, light, dark.
const QList<BuiltInBrandAsset>& assets();

// Loaded once per process on first use; badges whose file is missing or unreadable are absent.
const QHash<BuiltInBrandAsset::Identifier, BuiltInBrandAssetPayload>& payloadsByIdentifier();
std::optional<BuiltInBrandAssetPayload> payload(BuiltInBrandAsset::Identifier id);

// The badge's file below root: in "Brand", else at the top level; none when neither exists.
std::optional<QString> resourceURL(const BuiltInBrandAsset& asset,
                                   QStringView root = kResourceRoot);
// Reads, measures and hashes one badge file. The bytes are not screened as media: a file that
// is not an image still loads, without a pixel size.
std::optional<BuiltInBrandAssetPayload> loadPayload(const BuiltInBrandAsset& asset,
                                                    QStringView root = kResourceRoot);

} // namespace BuiltInBrandAssetCatalog
