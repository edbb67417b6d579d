#include "model/BuiltInBrandAssetCatalog.h"

#include <QFile>
#include <QFileInfo>

#include "model/AssetIdentity.h"
#include "model/JsonCoding.h"
#include "model/MediaIntakePolicy.h"

namespace {

using Identifier = BuiltInBrandAsset::Identifier;

constexpr EnumRawEntry<Identifier> kIdentifierTable[] = {
    {Identifier::defaultBadge, "created-with-brelvo"},
    {Identifier::lightBadge, "created-with-brelvo-light"},
    {Identifier::darkBadge, "created-with-brelvo-dark"},
};

// Badge files are a few kilobytes; anything far larger is not one of ours.
constexpr qint64 kMaxBadgeBytes = qint64(16) << 20;

bool isRegularFile(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && info.isFile() && !info.isSymLink();
}

} // namespace

QString rawValue(BuiltInBrandAsset::Identifier id)
{
    return enumToRaw(kIdentifierTable, id);
}

std::optional<BuiltInBrandAsset::Identifier>
builtInBrandAssetIdentifierFromRawValue(QStringView raw)
{
    return enumFromRaw(kIdentifierTable, raw);
}

QList<BuiltInBrandAsset::Identifier> allBuiltInBrandAssetIdentifiers()
{
    return enumAllCases(kIdentifierTable);
}

namespace BuiltInBrandAssetCatalog {

const QList<BuiltInBrandAsset>& assets()
{
    static const QList<BuiltInBrandAsset> table = {
        {Identifier::defaultBadge, QStringLiteral("Created with Brelvo"),
         QStringLiteral("created-with-brelvo.png"), QStringLiteral("Default badge")},
        {Identifier::lightBadge, QStringLiteral("Created with Brelvo - Light"),
         QStringLiteral("created-with-brelvo-light.png"), QStringLiteral("Light artwork")},
        {Identifier::darkBadge, QStringLiteral("Created with Brelvo - Dark"),
         QStringLiteral("created-with-brelvo-dark.png"), QStringLiteral("Dark artwork")},
    };
    return table;
}

std::optional<QString> resourceURL(const BuiltInBrandAsset& asset, QStringView root)
{
    const QFileInfo name(asset.filename);
    const QString baseName = name.completeBaseName();
    if (baseName.isEmpty())
        return std::nullopt;
    const QString suffix = name.suffix();
    const QString file = suffix.isEmpty() ? baseName : baseName + u'.' + suffix;
    const QString rootPath = root.toString();
    for (const QString& candidate :
         {rootPath + QStringLiteral("/Brand/") + file, rootPath + u'/' + file}) {
        if (isRegularFile(candidate))
            return candidate;
    }
    return std::nullopt;
}

std::optional<BuiltInBrandAssetPayload> loadPayload(const BuiltInBrandAsset& asset,
                                                    QStringView root)
{
    const std::optional<QString> path = resourceURL(asset, root);
    if (!path)
        return std::nullopt;
    QFile file(*path);
    if (file.size() > kMaxBadgeBytes || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    BuiltInBrandAssetPayload payload;
    payload.data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    if (const std::optional<MediaPixelDimensions> size =
            MediaIntakePolicy::pixelDimensions(payload.data)) {
        payload.width = size->width;
        payload.height = size->height;
    }
    payload.contentHash = AssetIdentity::sha256Hex(payload.data);
    return payload;
}

const QHash<Identifier, BuiltInBrandAssetPayload>& payloadsByIdentifier()
{
    // A function-local static: built exactly once, even when first reached from two threads.
    static const QHash<Identifier, BuiltInBrandAssetPayload> table = [] {
        QHash<Identifier, BuiltInBrandAssetPayload> loaded;
        for (const BuiltInBrandAsset& asset : assets()) {
            if (std::optional<BuiltInBrandAssetPayload> payload = loadPayload(asset))
                loaded.insert(asset.id, std::move(*payload));
        }
        return loaded;
    }();
    return table;
}

std::optional<BuiltInBrandAssetPayload> payload(Identifier id)
{
    const auto& table = payloadsByIdentifier();
    const auto found = table.constFind(id);
    if (found == table.constEnd())
        return std::nullopt;
    return *found;
}

} // namespace BuiltInBrandAssetCatalog
