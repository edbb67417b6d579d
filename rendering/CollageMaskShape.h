#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

#include "model/JsonCoding.h"

// The clip shape of a collage cell; no shape means the plain rectangle.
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

template <>
struct JsonCodec<CollageMaskShape> : EnumJsonCodec<CollageMaskShape, collageMaskShapeFromRawValue>
{
};
