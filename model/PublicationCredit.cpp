/*
 * Converts a credit to and from a JSON object, using the same seven keys in both directions. Only
 * id and authorName are required on reading; the rest may be absent.
 */
#include "model/PublicationCredit.h"

PublicationCredit JsonCodec<PublicationCredit>::decode(const JsonNode& node)
{
    const JsonObjectReader reader = node.object();
    PublicationCredit credit;
    credit.id = reader.required<QString>("id");
    credit.provider = reader.optional<StockProvider>("provider");
    credit.iconProvider = reader.optional<IconOverlayProvider>("iconProvider");
    credit.iconIdentifier = reader.optional<QString>("iconIdentifier");
    credit.authorName = reader.required<QString>("authorName");
    credit.sourceURL = reader.optional<QString>("sourceURL");
    credit.licenseName = reader.optional<QString>("licenseName");
    return credit;
}

// The key strings must match those in decode, since a key renamed on one side alone would no
// longer survive a write followed by a read.
QJsonValue JsonCodec<PublicationCredit>::encode(const PublicationCredit& credit)
{
    JsonObjectWriter writer;
    writer.set("id", credit.id);
    writer.setOptional("provider", credit.provider);
    writer.setOptional("iconProvider", credit.iconProvider);
    writer.setOptional("iconIdentifier", credit.iconIdentifier);
    writer.set("authorName", credit.authorName);
    writer.setOptional("sourceURL", credit.sourceURL);
    writer.setOptional("licenseName", credit.licenseName);
    return writer.object();
}
