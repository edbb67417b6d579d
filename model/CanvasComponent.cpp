#include "model/CanvasComponent.h"

#include <algorithm>

namespace {

const EnumRawEntry<CanvasComponentImportConflictPolicy> kConflictPolicyTable[] = {
    {CanvasComponentImportConflictPolicy::skip, "skip"},
    {CanvasComponentImportConflictPolicy::replace, "replace"},
    {CanvasComponentImportConflictPolicy::keepBoth, "keepBoth"},
};

// The "kind" text doubles as the key that holds the payload.
const char* payloadKey(CanvasObjectReferenceKind kind)
{
    switch (kind) {
    case CanvasObjectReferenceKind::textBlock:
        return "textBlock";
    case CanvasObjectReferenceKind::richTextBlock:
        return "richTextBlock";
    case CanvasObjectReferenceKind::shapeOverlay:
        return "shapeOverlay";
    case CanvasObjectReferenceKind::mediaOverlay:
        return "mediaOverlay";
    case CanvasObjectReferenceKind::iconOverlay:
        return "iconOverlay";
    }
    return "";
}

} // namespace

CanvasObjectReference CanvasComponentObject::reference() const
{
    return std::visit(
        [this](const auto& object) {
            return CanvasObjectReference{kind(), object.id};
        },
        m_payload);
}

bool CanvasComponent::containsProjectMediaReference() const
{
    return std::any_of(objects.cbegin(), objects.cend(), [](const CanvasComponentObject& object) {
        if (object.mediaOverlay())
            return true;
        const ShapeOverlay* shape = object.shapeOverlay();
        return shape && shape->fillMode == ShapeOverlayFillMode::image &&
               shape->fillAssetId.has_value();
    });
}

QString rawValue(CanvasComponentImportConflictPolicy policy)
{
    return enumToRaw(kConflictPolicyTable, policy);
}

std::optional<CanvasComponentImportConflictPolicy>
canvasComponentImportConflictPolicyFromRawValue(QStringView raw)
{
    return enumFromRaw(kConflictPolicyTable, raw);
}

QList<CanvasComponentImportConflictPolicy> allCanvasComponentImportConflictPolicies()
{
    return enumAllCases(kConflictPolicyTable);
}

CanvasComponentObject JsonCodec<CanvasComponentObject>::decode(const JsonNode& node)
{
    const JsonObjectReader reader = node.object();
    const CanvasObjectReferenceKind kind = reader.required<CanvasObjectReferenceKind>("kind");
    const char* key = payloadKey(kind);
    switch (kind) {
    case CanvasObjectReferenceKind::textBlock:
        return CanvasComponentObject(reader.required<TextBlock>(key));
    case CanvasObjectReferenceKind::richTextBlock:
        return CanvasComponentObject(reader.required<RichTextBlock>(key));
    case CanvasObjectReferenceKind::shapeOverlay:
        return CanvasComponentObject(reader.required<ShapeOverlay>(key));
    case CanvasObjectReferenceKind::mediaOverlay:
        return CanvasComponentObject(reader.required<MediaOverlay>(key));
    case CanvasObjectReferenceKind::iconOverlay:
        break;
    }
    return CanvasComponentObject(reader.required<IconOverlay>(key));
}

QJsonValue JsonCodec<CanvasComponentObject>::encode(const CanvasComponentObject& object)
{
    JsonObjectWriter writer;
    writer.set("kind", object.kind());
    const char* key = payloadKey(object.kind());
    std::visit([&](const auto& payload) { writer.set(key, payload); }, object.payload());
    return writer.object();
}

CanvasComponentSource JsonCodec<CanvasComponentSource>::decode(const JsonNode& node)
{
    const JsonObjectReader reader = node.object();
    return CanvasComponentSource{reader.optional<QString>("slideId"),
                                 reader.optional<QString>("objectGroupId"),
                                 reader.optional<QString>("objectGroupName")};
}

QJsonValue JsonCodec<CanvasComponentSource>::encode(const CanvasComponentSource& source)
{
    JsonObjectWriter writer;
    writer.setOptional("slideId", source.slideId);
    writer.setOptional("objectGroupId", source.objectGroupId);
    writer.setOptional("objectGroupName", source.objectGroupName);
    return writer.object();
}

CanvasComponent JsonCodec<CanvasComponent>::decode(const JsonNode& node)
{
    const JsonObjectReader reader = node.object();
    return CanvasComponent{reader.required<QString>("id"), reader.required<QString>("name"),
                           reader.required<QList<CanvasComponentObject>>("objects"),
                           reader.optional<CanvasComponentSource>("source")};
}

QJsonValue JsonCodec<CanvasComponent>::encode(const CanvasComponent& component)
{
    JsonObjectWriter writer;
    writer.set("id", component.id);
    writer.set("name", component.name);
    writer.set("objects", component.objects);
    writer.setOptional("source", component.source);
    return writer.object();
}

CanvasComponentLibrary JsonCodec<CanvasComponentLibrary>::decode(const JsonNode& node)
{
    const JsonObjectReader reader = node.object();
    return CanvasComponentLibrary{reader.required<QList<CanvasComponent>>("components")};
}

QJsonValue JsonCodec<CanvasComponentLibrary>::encode(const CanvasComponentLibrary& library)
{
    JsonObjectWriter writer;
    writer.set("components", library.components);
    return writer.object();
}
