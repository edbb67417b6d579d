#include "model/CanvasComponent.h"

#include <QByteArray>

#include <algorithm>

#include "model/CanvasObjectKinds.h"

namespace {

const EnumRawEntry<CanvasComponentImportConflictPolicy> kConflictPolicyTable[] = {
    {CanvasComponentImportConflictPolicy::skip, "skip"},
    {CanvasComponentImportConflictPolicy::replace, "replace"},
    {CanvasComponentImportConflictPolicy::keepBoth, "keepBoth"},
};

// The "kind" text doubles as the key that holds the payload.
QByteArray payloadKey(CanvasObjectReferenceKind kind)
{
    return rawValue(kind).toLatin1();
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
    const QByteArray key = payloadKey(kind);
    return visitCanvasObjectKind(kind, [&](auto row) {
        return CanvasComponentObject(
            reader.required<typename decltype(row)::ObjectType>(key.constData()));
    });
}

QJsonValue JsonCodec<CanvasComponentObject>::encode(const CanvasComponentObject& object)
{
    JsonObjectWriter writer;
    writer.set("kind", object.kind());
    const QByteArray key = payloadKey(object.kind());
    std::visit([&](const auto& payload) { writer.set(key.constData(), payload); },
               object.payload());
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
