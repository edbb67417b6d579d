#include "rendering/CollageMaskShape.h"

namespace {

const EnumRawEntry<CollageMaskShape> kShapes[] = {
    {CollageMaskShape::rect, "rect"},         {CollageMaskShape::circle, "circle"},
    {CollageMaskShape::ellipse, "ellipse"},   {CollageMaskShape::diamond, "diamond"},
    {CollageMaskShape::triangle, "triangle"}, {CollageMaskShape::hexagon, "hexagon"},
    {CollageMaskShape::star5, "star5"},       {CollageMaskShape::star6, "star6"},
    {CollageMaskShape::heart, "heart"},
};

} // namespace

QString rawValue(CollageMaskShape shape)
{
    return enumToRaw(kShapes, shape);
}

std::optional<CollageMaskShape> collageMaskShapeFromRawValue(QStringView raw)
{
    return enumFromRaw(kShapes, raw);
}

QList<CollageMaskShape> allCollageMaskShapes()
{
    return enumAllCases(kShapes);
}
