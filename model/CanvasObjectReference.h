#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

#include "model/JsonCoding.h"

// Which of a slide's five object lists an object lives in.
enum class CanvasObjectReferenceKind {
    textBlock,
    richTextBlock,
    shapeOverlay,
    mediaOverlay,
    iconOverlay
};

QString rawValue(CanvasObjectReferenceKind kind);
std::optional<CanvasObjectReferenceKind> canvasObjectReferenceKindFromRawValue(QStringView raw);
QList<CanvasObjectReferenceKind> allCanvasObjectReferenceKinds();
QString displayName(CanvasObjectReferenceKind kind);

inline size_t qHash(CanvasObjectReferenceKind kind, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(kind), seed);
}

template <>
struct JsonCodec<CanvasObjectReferenceKind>
    : EnumJsonCodec<CanvasObjectReferenceKind, canvasObjectReferenceKindFromRawValue>
{
};

// Names one object of a slide by kind and id; it may name an object that no longer exists.
// The same id under two kinds names two different objects.
struct CanvasObjectReference
{
    CanvasObjectReferenceKind kind = CanvasObjectReferenceKind::textBlock;
    QString id;

    bool operator==(const CanvasObjectReference&) const = default;
};

inline size_t qHash(const CanvasObjectReference& reference, size_t seed = 0) noexcept
{
    return qHashMulti(seed, reference.kind, reference.id);
}

// A named set of a slide's objects that the user treats as one unit. The model accepts any
// group; the validator enforces the rules a stored group must meet.
struct CanvasObjectGroup
{
    QString id;
    QString name;
    QList<CanvasObjectReference> members;

    bool operator==(const CanvasObjectGroup&) const = default;
};

// What duplicating a group hands back to the interface; never stored.
struct CanvasObjectGroupDuplicationResult
{
    QString groupId;
    QList<CanvasObjectReference> members;

    bool operator==(const CanvasObjectGroupDuplicationResult&) const = default;
};

template <> struct JsonCodec<CanvasObjectReference>
{
    static CanvasObjectReference decode(const JsonNode& node);
    static QJsonValue encode(const CanvasObjectReference& reference);
};

template <> struct JsonCodec<CanvasObjectGroup>
{
    static CanvasObjectGroup decode(const JsonNode& node);
    static QJsonValue encode(const CanvasObjectGroup& group);
};
