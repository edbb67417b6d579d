/*
 * Gives media types, asset sources and assets their raw strings, their JSON form and their
 * equality. Each enum has one table of value and string pairs, and the conversions both ways and
 * the list of cases read that table, so they can't disagree. The asset codec nests the source as
 * an object of its own with a kind and a value. Encoding writes the keys that decoding reads, so a
 * key must be renamed on both sides at once.
 */
#include "model/Asset.h"

namespace {

const EnumRawEntry<MediaType> kMediaTypes[] = {
    {MediaType::image, "image"},
    {MediaType::video, "video"},
};

// These strings stand under "kind" in a source's JSON, so changing one cuts off data already
// written with the old text.
const EnumRawEntry<AssetSource::Kind> kAssetSourceKinds[] = {
    {AssetSource::Kind::embeddedDataURL, "embeddedDataURL"},
    {AssetSource::Kind::fileReference, "fileReference"},
    {AssetSource::Kind::managedFile, "managedFile"},
    {AssetSource::Kind::remoteURL, "remoteURL"},
};

} // namespace

QString rawValue(MediaType type)
{
    return enumToRaw(kMediaTypes, type);
}

// The optional leaves room for text that matches no row. The header passes this function to
// EnumJsonCodec, so it also serves JSON decoding.
std::optional<MediaType> mediaTypeFromRawValue(QStringView raw)
{
    return enumFromRaw(kMediaTypes, raw);
}

QList<MediaType> allMediaTypes()
{
    return enumAllCases(kMediaTypes);
}

QString rawValue(AssetSource::Kind kind)
{
    return enumToRaw(kAssetSourceKinds, kind);
}

std::optional<AssetSource::Kind> assetSourceKindFromRawValue(QStringView raw)
{
    return enumFromRaw(kAssetSourceKinds, raw);
}

QList<AssetSource::Kind> allAssetSourceKinds()
{
    return enumAllCases(kAssetSourceKinds);
}

bool AssetSource::operator==(const AssetSource& other) const
{
    // The length test does more than save time: the address test below proves equality only for
    // strings of the same length.
    if (kind != other.kind || value.size() != other.value.size())
        return false;
    // Two separately built strings of equal length still get the full comparison, so the address
    // only shortens the work and never decides that texts differ.
    return value.constData() == other.value.constData() || value == other.value;
}

Asset Asset::make(QString id, AssetSource source, MediaType mediaType,
                  std::optional<QString> filename, std::optional<qint64> width,
                  std::optional<qint64> height, std::optional<StockPhotoMetadata> providerMetadata,
                  std::optional<GiphyAssetMetadata> giphyMetadata, std::optional<QString> author,
                  std::optional<QString> copyright, std::optional<QString> contentHash)
{
    return Asset{std::move(id),
                 std::move(source),
                 mediaType,
                 std::move(filename),
                 width,
                 height,
                 std::move(providerMetadata),
                 std::move(giphyMetadata),
                 std::move(author),
                 std::move(copyright),
                 std::move(contentHash)};
}

bool Asset::operator==(const Asset& other) const
{
    // The chain stops at the first difference. A field added to Asset must be added here too, or
    // assets that differ only in it compare equal.
    return id == other.id && mediaType == other.mediaType && contentHash == other.contentHash &&
           filename == other.filename && width == other.width && height == other.height &&
           author == other.author && copyright == other.copyright &&
           providerMetadata == other.providerMetadata && giphyMetadata == other.giphyMetadata &&
           source == other.source;
}

AssetSource JsonCodec<AssetSource>::decode(const JsonNode& node)
{
    const JsonObjectReader reader = node.object();
    return AssetSource{reader.required<AssetSource::Kind>("kind"),
                       reader.required<QString>("value")};
}

QJsonValue JsonCodec<AssetSource>::encode(const AssetSource& source)
{
    JsonObjectWriter writer;
    writer.set("kind", source.kind);
    writer.set("value", source.value);
    return writer.object();
}

Asset JsonCodec<Asset>::decode(const JsonNode& node)
{
    const JsonObjectReader reader = node.object();
    Asset asset;
    // Only the id, the source and the media type are required. The other eight fields are read one
    // by one as optional, so a width may be present without a height.
    asset.id = reader.required<QString>("id");
    asset.source = reader.required<AssetSource>("source");
    asset.mediaType = reader.required<MediaType>("mediaType");
    asset.filename = reader.optional<QString>("filename");
    asset.width = reader.optional<qint64>("width");
    asset.height = reader.optional<qint64>("height");
    asset.providerMetadata = reader.optional<StockPhotoMetadata>("providerMetadata");
    asset.giphyMetadata = reader.optional<GiphyAssetMetadata>("giphyMetadata");
    asset.author = reader.optional<QString>("author");
    asset.copyright = reader.optional<QString>("copyright");
    asset.contentHash = reader.optional<QString>("contentHash");
    return asset;
}

QJsonValue JsonCodec<Asset>::encode(const Asset& asset)
{
    JsonObjectWriter writer;
    writer.set("id", asset.id);
    writer.set("source", asset.source);
    writer.set("mediaType", asset.mediaType);
    // From here on the fields are those that decode reads as optional; moving a field between the
    // two groups has to be done in both functions.
    writer.setOptional("filename", asset.filename);
    writer.setOptional("width", asset.width);
    writer.setOptional("height", asset.height);
    writer.setOptional("providerMetadata", asset.providerMetadata);
    writer.setOptional("giphyMetadata", asset.giphyMetadata);
    writer.setOptional("author", asset.author);
    writer.setOptional("copyright", asset.copyright);
    writer.setOptional("contentHash", asset.contentHash);
    return writer.object();
}
