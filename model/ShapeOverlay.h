#pragma once

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringView>

#include <optional>

#include "model/CropSettings.h"
#include "model/JsonCoding.h"
#include "model/UnitRect.h"

enum class ShapeOverlayKind { rectangle, roundedRectangle, circle, ellipse, triangle, star, heart };

QString rawValue(ShapeOverlayKind kind);
std::optional<ShapeOverlayKind> shapeOverlayKindFromRawValue(QStringView raw);
QList<ShapeOverlayKind> allShapeOverlayKinds();
QString displayName(ShapeOverlayKind kind);
// Where a new shape of this kind lands, in slide units; a shape changed to this kind takes this
// width and height about its old centre.
UnitRect defaultFrame(ShapeOverlayKind kind);

enum class ShapeOverlayFillMode { color, image };

QString rawValue(ShapeOverlayFillMode mode);
std::optional<ShapeOverlayFillMode> shapeOverlayFillModeFromRawValue(QStringView raw);
QList<ShapeOverlayFillMode> allShapeOverlayFillModes();
QString displayName(ShapeOverlayFillMode mode);

// A drop shadow, shared by shapes and icons. The blur is a fraction of the smaller side of the
// slide's pixel size, the offsets fractions of the slide's width and height (y downward).
struct ShapeShadow
{
    QString colorHex = QStringLiteral("#000000");
    double opacity = 0;
    double blur = 0;
    double offsetX = 0;
    double offsetY = 0;

    // The default shadow, with opacity and blur 0, is therefore invisible.
    bool isDrawn() const { return opacity > 0 && blur > 0; }
    double alpha() const;
    double blurPixels(QSizeF slidePixelSize) const;
    QPointF offsetPixels(QSizeF slidePixelSize) const;

    bool operator==(const ShapeShadow&) const = default;
};

// A vector shape on a slide. Values are stored as given; the validator checks their ranges.
struct ShapeOverlay
{
    static constexpr double imageFillMinimumZoom = 0.25;
    static constexpr double imageFillMaximumZoom = 4;

    QString id;
    std::optional<QString> objectName;
    ShapeOverlayKind kind = ShapeOverlayKind::roundedRectangle;
    UnitRect frame = defaultFrame(ShapeOverlayKind::roundedRectangle);
    ShapeOverlayFillMode fillMode = ShapeOverlayFillMode::color;
    QString fillColorHex = QStringLiteral("#FFB000");
    std::optional<QString> fillAssetId;
    CropSettings fillCrop;
    std::optional<QString> strokeColorHex; // absent or blank = no outline
    double strokeWidth = 0;                // fraction of the slide's smaller pixel side
    double cornerRadius = 0.12;            // fraction of the smaller side of the shape's own box
    double rotationDegrees = 0;
    double opacity = 1;
    double blurRadius = 0; // fraction of the slide's smaller pixel side
    ShapeShadow shadow;
    qint64 zIndex = 0;
    bool isVisible = true;
    bool isLocked = false;

    bool hasStroke() const;
    // Never thinner than one pixel, so a hairline outline stays visible on small renders.
    double strokeWidthPixels(QSizeF slidePixelSize) const;
    double blurRadiusPixels(QSizeF slidePixelSize) const;
    double cornerRadiusPixels(QSizeF shapePixelSize) const;

    bool operator==(const ShapeOverlay&) const = default;
};

template <>
struct JsonCodec<ShapeOverlayKind> : EnumJsonCodec<ShapeOverlayKind, shapeOverlayKindFromRawValue>
{
};

template <>
struct JsonCodec<ShapeOverlayFillMode>
    : EnumJsonCodec<ShapeOverlayFillMode, shapeOverlayFillModeFromRawValue>
{
};

template <> struct JsonCodec<ShapeShadow>
{
    static ShapeShadow decode(const JsonNode& node);
    static QJsonValue encode(const ShapeShadow& shadow);
};

template <> struct JsonCodec<ShapeOverlay>
{
    static ShapeOverlay decode(const JsonNode& node);
    static QJsonValue encode(const ShapeOverlay& shape);
};
