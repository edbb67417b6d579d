/*
 * Converts a collage cell to and from a JSON object. The id and frame are required; a missing
 * assetId stays absent, and the other fields fall back to the struct's own initial values. Both
 * directions must use the same keys.
 */
#include "model/CollageCell.h"

CollageCell JsonCodec<CollageCell>::decode(const JsonNode& node)
{
    const JsonObjectReader reader = node.object();
    // A default changed in the struct also changes what an absent key decodes to.
    const CollageCell defaults;
    CollageCell cell;
    cell.id = reader.required<QString>("id");
    cell.assetId = reader.optional<QString>("assetId");
    cell.frame = reader.required<UnitRect>("frame");
    cell.crop = reader.valueOr("crop", defaults.crop);
    cell.rotationDegrees = reader.valueOr("rotationDegrees", defaults.rotationDegrees);
    cell.overlay = reader.valueOr("overlay", defaults.overlay);
    cell.imageLook = reader.valueOr("imageLook", defaults.imageLook);
    return cell;
}

QJsonValue JsonCodec<CollageCell>::encode(const CollageCell& cell)
{
    JsonObjectWriter writer;
    writer.set("id", cell.id);
    writer.setOptional("assetId", cell.assetId);
    writer.set("frame", cell.frame);
    writer.set("crop", cell.crop);
    writer.set("rotationDegrees", cell.rotationDegrees);
    writer.set("overlay", cell.overlay);
    writer.set("imageLook", cell.imageLook);
    return writer.object();
}
