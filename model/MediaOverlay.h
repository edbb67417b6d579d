#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

#include "model/JsonCoding.h"
#include "model/UnitRect.h"

// The canvas resizes gif and sticker overlays proportionally.
enum class MediaOverlayKind { image, gif, sticker };

QString rawValue(MediaOverlayKind kind);
std::optional<MediaOverlayKind> mediaOverlayKindFromRawValue(QStringView raw);
QList<MediaOverlayKind> allMediaOverlayKinds();

// A project asset placed on a slide. An asset id that names no asset is still a valid value.
struct MediaOverlay
{
    QString id;
    std::optional<QString> objectName;
    QString assetId;
    MediaOverlayKind kind = MediaOverlayKind::image;
    UnitRect frame;
    double rotationDegrees = 0;
    double opacity = 1;
    qint64 zIndex = 0;
    bool isVisible = true;
    bool isLocked = false;

    bool operator==(const MediaOverlay&) const = default;
};

template <>
struct JsonCodec<MediaOverlayKind> : EnumJsonCodec<MediaOverlayKind, mediaOverlayKindFromRawValue>
{
};

template <> struct JsonCodec<MediaOverlay>
{
    static MediaOverlay decode(const JsonNode& node);
    static QJsonValue encode(const MediaOverlay& overlay);
};
