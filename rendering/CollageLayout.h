#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringView>

#include <optional>

#include "model/JsonCoding.h"

// The layout family of a collage slide: one panel of four cells, or a ribbon over several panels.
enum class CollageLayoutID { collage4, editorialRibbon };
QString rawValue(CollageLayoutID layout);
std::optional<CollageLayoutID> collageLayoutIDFromRawValue(QStringView raw);
QList<CollageLayoutID> allCollageLayoutIDs();

// A frame drawn around a cell's image.
enum class CollageFrameStyle { bordered, stacked };
QString rawValue(CollageFrameStyle style);
std::optional<CollageFrameStyle> collageFrameStyleFromRawValue(QStringView raw);
QList<CollageFrameStyle> allCollageFrameStyles();

// The clip shape of a cell.
enum class CollageMaskShape {
    rect,
    circle,
    ellipse,
    diamond,
    triangle,
    hexagon,
    star5,
    star6,
    heart
};
QString rawValue(CollageMaskShape shape);
std::optional<CollageMaskShape> collageMaskShapeFromRawValue(QStringView raw);
QList<CollageMaskShape> allCollageMaskShapes();

// Which way y grows in the drawing space a rectangle is given in.
enum class CollageVerticalAxis { topDown, bottomUp };

struct CollageFrameInsets
{
    double top = 0;
    double right = 0;
    double bottom = 0;
    double left = 0;

    bool operator==(const CollageFrameInsets&) const = default;
};

struct CollageCellShadow
{
    QString color;
    double blur = 0;
    double offsetX = 0;
    double offsetY = 0;
    QString fill;

    bool operator==(const CollageCellShadow&) const = default;
};

// One placed cell of a layout, in the units of the canvas size it was built for (top-left
// origin, y down).
struct CollageArea
{
    QRectF rect; // stored as [[x, y], [width, height]]
    double zIndex = 0;
    double rotationDegrees = 0; // about the cell's centre
    std::optional<CollageFrameStyle> frameStyle;
    std::optional<CollageFrameInsets> frameInsets; // used with `bordered` only
    std::optional<CollageMaskShape> maskShape;
    std::optional<CollageCellShadow> shadow;

    bool operator==(const CollageArea&) const = default;
};

struct CollagePresetDefinition
{
    QString id;
    QString label;
    QList<CollageLayoutID> layouts;
    qint64 cellCount = 0; // cells a slide using the preset is given; may differ from its areas
    bool supportsMultiPanel = false;
    std::optional<qint64> minimumSpan;
    std::optional<qint64> fixedSpan;
    bool archived = false; // still resolves, never offered in a picker

    bool operator==(const CollagePresetDefinition&) const = default;
};

struct CollagePresetPickerOption
{
    QString id;
    QString label;

    bool operator==(const CollagePresetPickerOption&) const = default;
};

// A closed range of panel spans.
struct CollageSpanRange
{
    qint64 lower = 1;
    qint64 upper = 1;

    bool operator==(const CollageSpanRange&) const = default;
};

template <>
struct JsonCodec<CollageLayoutID> : EnumJsonCodec<CollageLayoutID, collageLayoutIDFromRawValue>
{
};
template <>
struct JsonCodec<CollageFrameStyle>
    : EnumJsonCodec<CollageFrameStyle, collageFrameStyleFromRawValue>
{
};
template <>
struct JsonCodec<CollageMaskShape> : EnumJsonCodec<CollageMaskShape, collageMaskShapeFromRawValue>
{
};

template <> struct JsonCodec<CollageFrameInsets>
{
    static CollageFrameInsets decode(const JsonNode& node);
    static QJsonValue encode(const CollageFrameInsets& insets);
};

template <> struct JsonCodec<CollageCellShadow>
{
    static CollageCellShadow decode(const JsonNode& node);
    static QJsonValue encode(const CollageCellShadow& shadow);
};

template <> struct JsonCodec<CollageArea>
{
    static CollageArea decode(const JsonNode& node);
    static QJsonValue encode(const CollageArea& area);
};

template <> struct JsonCodec<CollagePresetDefinition>
{
    static CollagePresetDefinition decode(const JsonNode& node);
    static QJsonValue encode(const CollagePresetDefinition& definition);
};
