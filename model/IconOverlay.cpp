/*
 * Maps an icon overlay to and from a JSON object, using the same key names in both directions.
 * Reading starts from a default-constructed overlay, which supplies the value for absent keys,
 * while the id is the one key read as required. A field added to the struct has to be added to
 * both functions, or it is lost on a round trip.
 */
#include "model/IconOverlay.h"

IconOverlay JsonCodec<IconOverlay>::decode(const JsonNode& node)
{
    const JsonObjectReader reader = node.object();
    const IconOverlay defaults;
    IconOverlay icon;
    icon.id = reader.required<QString>("id");
    icon.objectName = reader.optional<QString>("objectName");
    // Read before symbolName, whose fallback depends on it: "heroicons" without a name gives
    // "outline/arrow-right", not the struct's own Lucide default.
    icon.provider = reader.valueOr("provider", defaults.provider);
    // A missing name means the default of the set just read, so an emoji icon reads as an emoji.
    icon.symbolName = reader.valueOr("symbolName", defaultSymbolName(icon.provider));
    icon.frame = reader.valueOr("frame", defaults.frame);
    icon.colorHex = reader.valueOr("colorHex", defaults.colorHex);
    icon.rotationDegrees = reader.valueOr("rotationDegrees", defaults.rotationDegrees);
    icon.opacity = reader.valueOr("opacity", defaults.opacity);
    icon.shadow = reader.valueOr("shadow", defaults.shadow);
    icon.zIndex = reader.valueOr("zIndex", defaults.zIndex);
    icon.isVisible = reader.valueOr("isVisible", defaults.isVisible);
    icon.isLocked = reader.valueOr("isLocked", defaults.isLocked);
    return icon;
}

QJsonValue JsonCodec<IconOverlay>::encode(const IconOverlay& icon)
{
    JsonObjectWriter writer;
    writer.set("id", icon.id);
    writer.setOptional("objectName", icon.objectName);
    writer.set("provider", icon.provider);
    writer.set("symbolName", icon.symbolName);
    writer.set("frame", icon.frame);
    writer.set("colorHex", icon.colorHex);
    writer.set("rotationDegrees", icon.rotationDegrees);
    writer.set("opacity", icon.opacity);
    writer.set("shadow", icon.shadow);
    writer.set("zIndex", icon.zIndex);
    writer.set("isVisible", icon.isVisible);
    writer.set("isLocked", icon.isLocked);
    return writer.object();
}
