/*
 * Converts media overlays to and from JSON, with one table of names behind the kind conversions
 * and a decode and encode pair that must agree on every key.
 */
#include "model/MediaOverlay.h"

namespace {

// These strings are the stored form of a kind, so changing one stops JSON written with the old
// name from matching.
const EnumRawEntry<MediaOverlayKind> kKindRawValues[] = {
    {MediaOverlayKind::image, "image"},
    {MediaOverlayKind::gif, "gif"},
    {MediaOverlayKind::sticker, "sticker"},
};

} // namespace

QString rawValue(MediaOverlayKind kind)
{
    return enumToRaw(kKindRawValues, kind);
}

std::optional<MediaOverlayKind> mediaOverlayKindFromRawValue(QStringView raw)
{
    return enumFromRaw(kKindRawValues, raw);
}

QList<MediaOverlayKind> allMediaOverlayKinds()
{
    return enumAllCases(kKindRawValues);
}

MediaOverlay JsonCodec<MediaOverlay>::decode(const JsonNode& node)
{
    const JsonObjectReader reader = node.object();
    // The struct's own initializers stand in for absent keys, so an overlay without "opacity" gets
    // 1. Changing an initializer changes how such JSON reads.
    const MediaOverlay defaults;
    MediaOverlay overlay;
    overlay.id = reader.required<QString>("id");
    overlay.objectName = reader.optional<QString>("objectName");
    overlay.assetId = reader.required<QString>("assetId");
    overlay.kind = reader.valueOr("kind", defaults.kind);
    overlay.frame = reader.required<UnitRect>("frame");
    overlay.rotationDegrees = reader.valueOr("rotationDegrees", defaults.rotationDegrees);
    overlay.opacity = reader.valueOr("opacity", defaults.opacity);
    overlay.zIndex = reader.valueOr("zIndex", defaults.zIndex);
    overlay.isVisible = reader.valueOr("isVisible", defaults.isVisible);
    overlay.isLocked = reader.valueOr("isLocked", defaults.isLocked);
    return overlay;
}

// Fields equal to their defaults are written too, so the output does not lean on the defaults used
// by decode(). Keys that decode() does not read are not held in MediaOverlay and so do not return
// here.
QJsonValue JsonCodec<MediaOverlay>::encode(const MediaOverlay& overlay)
{
    JsonObjectWriter writer;
    writer.set("id", overlay.id);
    writer.setOptional("objectName", overlay.objectName);
    writer.set("assetId", overlay.assetId);
    writer.set("kind", overlay.kind);
    writer.set("frame", overlay.frame);
    writer.set("rotationDegrees", overlay.rotationDegrees);
    writer.set("opacity", overlay.opacity);
    writer.set("zIndex", overlay.zIndex);
    writer.set("isVisible", overlay.isVisible);
    writer.set("isLocked", overlay.isLocked);
    return writer.object();
}
