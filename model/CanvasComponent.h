#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <variant>

#include "model/CanvasObjectReference.h"
#include "model/IconOverlay.h"
#include "model/JsonCoding.h"
#include "model/MediaOverlay.h"
#include "model/RichTextBlock.h"
#include "model/ShapeOverlay.h"
#include "model/TextBlock.h"

// One saved canvas object: a whole copy of a text block, rich-text block, shape, media overlay or
// icon. The alternatives are in the order of CanvasObjectReferenceKind, so the index is the kind.
class CanvasComponentObject
{
public:
    using Payload = std::variant<TextBlock, RichTextBlock, ShapeOverlay, MediaOverlay, IconOverlay>;

    explicit CanvasComponentObject(TextBlock block)
        : m_payload(std::move(block))
    {}
    explicit CanvasComponentObject(RichTextBlock block)
        : m_payload(std::move(block))
    {}
    explicit CanvasComponentObject(ShapeOverlay shape)
        : m_payload(std::move(shape))
    {}
    explicit CanvasComponentObject(MediaOverlay media)
        : m_payload(std::move(media))
    {}
    explicit CanvasComponentObject(IconOverlay icon)
        : m_payload(std::move(icon))
    {}

    CanvasObjectReferenceKind kind() const
    {
        return static_cast<CanvasObjectReferenceKind>(m_payload.index());
    }
    // The kind of the case and the carried object's id.
    CanvasObjectReference reference() const;

    const Payload& payload() const { return m_payload; }
    // Each answers only for its own case, else null.
    const TextBlock* textBlock() const { return std::get_if<TextBlock>(&m_payload); }
    const RichTextBlock* richTextBlock() const { return std::get_if<RichTextBlock>(&m_payload); }
    const ShapeOverlay* shapeOverlay() const { return std::get_if<ShapeOverlay>(&m_payload); }
    const MediaOverlay* mediaOverlay() const { return std::get_if<MediaOverlay>(&m_payload); }
    const IconOverlay* iconOverlay() const { return std::get_if<IconOverlay>(&m_payload); }

    bool operator==(const CanvasComponentObject&) const = default;

private:
    Payload m_payload;
};

// The slide and object group a component was made from.
struct CanvasComponentSource
{
    std::optional<QString> slideId;
    std::optional<QString> objectGroupId;
    std::optional<QString> objectGroupName;

    bool operator==(const CanvasComponentSource&) const = default;
};

// A reusable set of canvas objects saved from an object group. The validators, not this type,
// require a unique id, a non-blank name, at least one object and no repeated references.
struct CanvasComponent
{
    QString id;
    QString name;
    QList<CanvasComponentObject> objects;
    std::optional<CanvasComponentSource> source;

    // True when the component needs media stored in its project, which keeps it out of
    // packages and the global library: any media overlay, or an image-filled shape with an asset.
    bool containsProjectMediaReference() const;

    bool operator==(const CanvasComponent&) const = default;
};

struct CanvasComponentLibrary
{
    QList<CanvasComponent> components;

    bool operator==(const CanvasComponentLibrary&) const = default;
};

// Where to centre a component being inserted, in slide units.
struct CanvasComponentPlacement
{
    double centerX = 0.5;
    double centerY = 0.5;

    bool operator==(const CanvasComponentPlacement&) const = default;
};

// What an import does with an incoming component that duplicates one in the library.
enum class CanvasComponentImportConflictPolicy { skip, replace, keepBoth };

QString rawValue(CanvasComponentImportConflictPolicy policy);
std::optional<CanvasComponentImportConflictPolicy>
canvasComponentImportConflictPolicyFromRawValue(QStringView raw);
QList<CanvasComponentImportConflictPolicy> allCanvasComponentImportConflictPolicies();

inline size_t qHash(CanvasComponentImportConflictPolicy value, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(value), seed);
}

struct CanvasComponentImportResult
{
    QList<QString> importedIds;
    qint64 skippedDuplicateCount = 0;
    qint64 replacedDuplicateCount = 0;
    qint64 keptDuplicateCount = 0;

    qint64 importedCount() const { return importedIds.size(); }

    bool operator==(const CanvasComponentImportResult&) const = default;
};

struct CanvasComponentInsertionResult
{
    QString componentId;
    std::optional<QString> groupId;
    QList<CanvasObjectReference> members;

    bool operator==(const CanvasComponentInsertionResult&) const = default;
};

template <>
struct JsonCodec<CanvasComponentImportConflictPolicy>
    : EnumJsonCodec<CanvasComponentImportConflictPolicy,
                    canvasComponentImportConflictPolicyFromRawValue>
{
};

// Component records decode strictly: no defaults beyond the optional source fields.
template <> struct JsonCodec<CanvasComponentObject>
{
    static CanvasComponentObject decode(const JsonNode& node);
    static QJsonValue encode(const CanvasComponentObject& object);
};

template <> struct JsonCodec<CanvasComponentSource>
{
    static CanvasComponentSource decode(const JsonNode& node);
    static QJsonValue encode(const CanvasComponentSource& source);
};

template <> struct JsonCodec<CanvasComponent>
{
    static CanvasComponent decode(const JsonNode& node);
    static QJsonValue encode(const CanvasComponent& component);
};

template <> struct JsonCodec<CanvasComponentLibrary>
{
    static CanvasComponentLibrary decode(const JsonNode& node);
    static QJsonValue encode(const CanvasComponentLibrary& library);
};
