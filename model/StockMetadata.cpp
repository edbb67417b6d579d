/*
 * Converts stock photo and GIPHY attribution to and from JSON and picks the name to credit. Two
 * small tables pair enum values with their stored words, and the raw value functions and case
 * lists read from them. The record codecs read each field under the same key they write it with.
 * They also split fields into required and optional ones, and that split has to agree between
 * decode() and encode().
 */
#include "model/StockMetadata.h"

namespace {

// These words are the file format, so changing one would stop existing files from matching. An
// added provider needs a row here, since both directions of the lookup use this table.
const EnumRawEntry<StockProvider> kStockProviders[] = {
    {StockProvider::unsplash, "unsplash"},
    {StockProvider::pexels, "pexels"},
    {StockProvider::pixabay, "pixabay"},
    {StockProvider::giphy, "giphy"},
};

// Kept apart from the providers because it tells the kind of GIPHY item, not where it came from.
const EnumRawEntry<GiphyContentType> kGiphyContentTypes[] = {
    {GiphyContentType::gif, "gif"},
    {GiphyContentType::sticker, "sticker"},
};

} // namespace

QString rawValue(StockProvider provider)
{
    return enumToRaw(kStockProviders, provider);
}

// Used by the JSON codec as well; the empty result stands for a word the table lacks.
std::optional<StockProvider> stockProviderFromRawValue(QStringView raw)
{
    return enumFromRaw(kStockProviders, raw);
}

QList<StockProvider> allStockProviders()
{
    return enumAllCases(kStockProviders);
}

QString rawValue(GiphyContentType type)
{
    return enumToRaw(kGiphyContentTypes, type);
}

std::optional<GiphyContentType> giphyContentTypeFromRawValue(QStringView raw)
{
    return enumFromRaw(kGiphyContentTypes, raw);
}

QList<GiphyContentType> allGiphyContentTypes()
{
    return enumAllCases(kGiphyContentTypes);
}

// Always yields a value to show, since the last step is a fixed name.
QString GiphyAssetMetadata::creditName() const
{
    // Presence and emptiness are tested separately because a stored name may be there but blank:
    // displayName "" with username "studio" gives "studio".
    if (displayName && !displayName->isEmpty())
        return *displayName;
    if (username && !username->isEmpty())
        return *username;
    return QStringLiteral("GIPHY");
}

// Provider, photo id and author name are required; the addresses and the license may be absent.
StockPhotoMetadata JsonCodec<StockPhotoMetadata>::decode(const JsonNode& node)
{
    const JsonObjectReader reader = node.object();
    StockPhotoMetadata metadata;
    // Replaces the struct's initial unsplash, so that default never stands in for the stored
    // provider.
    metadata.provider = reader.required<StockProvider>("provider");
    metadata.providerPhotoId = reader.required<QString>("providerPhotoId");
    metadata.authorName = reader.required<QString>("authorName");
    // Addresses are kept as plain strings and are not parsed or checked here.
    metadata.authorURL = reader.optional<QString>("authorURL");
    metadata.sourceURL = reader.optional<QString>("sourceURL");
    metadata.licenseName = reader.optional<QString>("licenseName");
    return metadata;
}

// Uses set() for exactly the fields decode() requires, so a record written here has the keys
// needed to read it back.
QJsonValue JsonCodec<StockPhotoMetadata>::encode(const StockPhotoMetadata& metadata)
{
    JsonObjectWriter writer;
    writer.set("provider", metadata.provider);
    writer.set("providerPhotoId", metadata.providerPhotoId);
    writer.set("authorName", metadata.authorName);
    writer.setOptional("authorURL", metadata.authorURL);
    writer.setOptional("sourceURL", metadata.sourceURL);
    writer.setOptional("licenseName", metadata.licenseName);
    return writer.object();
}

// The item's page and still image are required, while the animated, MP4 and WebP renditions are
// optional. Code using the result must be ready for an item that has only a still.
GiphyAssetMetadata JsonCodec<GiphyAssetMetadata>::decode(const JsonNode& node)
{
    const JsonObjectReader reader = node.object();
    GiphyAssetMetadata metadata;
    metadata.giphyId = reader.required<QString>("giphyId");
    metadata.contentType = reader.required<GiphyContentType>("contentType");
    metadata.title = reader.required<QString>("title");
    metadata.username = reader.optional<QString>("username");
    metadata.displayName = reader.optional<QString>("displayName");
    metadata.giphyURL = reader.required<QString>("giphyURL");
    metadata.stillImageURL = reader.required<QString>("stillImageURL");
    metadata.animatedImageURL = reader.optional<QString>("animatedImageURL");
    metadata.mp4URL = reader.optional<QString>("mp4URL");
    metadata.webpURL = reader.optional<QString>("webpURL");
    metadata.rating = reader.optional<QString>("rating");
    metadata.attributionLabel = reader.required<QString>("attributionLabel");
    return metadata;
}

// The names are written as stored, not as creditName() resolves them, so the fallback is worked
// out afresh after each load.
QJsonValue JsonCodec<GiphyAssetMetadata>::encode(const GiphyAssetMetadata& metadata)
{
    JsonObjectWriter writer;
    writer.set("giphyId", metadata.giphyId);
    writer.set("contentType", metadata.contentType);
    writer.set("title", metadata.title);
    writer.setOptional("username", metadata.username);
    writer.setOptional("displayName", metadata.displayName);
    writer.set("giphyURL", metadata.giphyURL);
    writer.set("stillImageURL", metadata.stillImageURL);
    writer.setOptional("animatedImageURL", metadata.animatedImageURL);
    writer.setOptional("mp4URL", metadata.mp4URL);
    writer.setOptional("webpURL", metadata.webpURL);
    writer.setOptional("rating", metadata.rating);
    writer.set("attributionLabel", metadata.attributionLabel);
    return writer.object();
}
