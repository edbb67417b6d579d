#pragma once

#include <QString>

#include <optional>

#include "model/IconOverlayProvider.h"
#include "model/JsonCoding.h"
#include "model/ShapeOverlay.h"
#include "model/UnitRect.h"

// One symbol of an icon set, or one emoji, on a slide. The frame is stored as given; the icon
// frame helpers keep it square in pixels.
struct IconOverlay
{
    static constexpr IconOverlayProvider defaultProvider = IconOverlayProvider::lucide;
    static constexpr UnitRect defaultFrame{0.38, 0.38, 0.24, 0.24};
    static constexpr double minimumSizeRatio = 0.03;
    static QString defaultSymbolName() { return ::defaultSymbolName(defaultProvider); }

    QString id;
    std::optional<QString> objectName;
    IconOverlayProvider provider = defaultProvider;
    QString symbolName = defaultSymbolName();
    UnitRect frame = defaultFrame;
    QString colorHex = QStringLiteral("#111111"); // tint; emoji keep their own colours
    double rotationDegrees = 0;
    double opacity = 1;
    ShapeShadow shadow;
    qint64 zIndex = 0;
    bool isVisible = true;
    bool isLocked = false;

    bool operator==(const IconOverlay&) const = default;
};

template <> struct JsonCodec<IconOverlay>
{
    static IconOverlay decode(const JsonNode& node);
    static QJsonValue encode(const IconOverlay& icon);
};
