#include "rendering/CollageLayout.h"

namespace {

const EnumRawEntry<CollageLayoutID> kLayoutIDs[] = {
    {CollageLayoutID::collage4, "collage-4"},
    {CollageLayoutID::editorialRibbon, "editorial-ribbon"},
};

const EnumRawEntry<CollageFrameStyle> kFrameStyles[] = {
    {CollageFrameStyle::bordered, "bordered"},
    {CollageFrameStyle::stacked, "stacked"},
};

const EnumRawEntry<CollageMaskShape> kMaskShapes[] = {
    {CollageMaskShape::rect, "rect"},         {CollageMaskShape::circle, "circle"},
    {CollageMaskShape::ellipse, "ellipse"},   {CollageMaskShape::diamond, "diamond"},
    {CollageMaskShape::triangle, "triangle"}, {CollageMaskShape::hexagon, "hexagon"},
    {CollageMaskShape::star5, "star5"},       {CollageMaskShape::star6, "star6"},
    {CollageMaskShape::heart, "heart"},
};

// A pair of numbers, [a, b].
std::pair<double, double> decodePair(const JsonNode& node)
{
    if (node.array().size() != 2)
        node.failDataCorrupted(QStringLiteral("expected two numbers"));
    return {node.child(0).number(), node.child(1).number()};
}

QRectF decodeRect(const JsonNode& node)
{
    if (node.array().size() != 2)
        node.failDataCorrupted(QStringLiteral("expected an origin and a size"));
    const auto [x, y] = decodePair(node.child(0));
    const auto [width, height] = decodePair(node.child(1));
    return QRectF(x, y, width, height);
}

QJsonValue encodeRect(const QRectF& rect)
{
    return QJsonArray{QJsonArray{rect.x(), rect.y()}, QJsonArray{rect.width(), rect.height()}};
}

} // namespace

QString rawValue(CollageLayoutID layout)
{
    return enumToRaw(kLayoutIDs, layout);
}

std::optional<CollageLayoutID> collageLayoutIDFromRawValue(QStringView raw)
{
    return enumFromRaw(kLayoutIDs, raw);
}

QList<CollageLayoutID> allCollageLayoutIDs()
{
    return enumAllCases(kLayoutIDs);
}

QString rawValue(CollageFrameStyle style)
{
    return enumToRaw(kFrameStyles, style);
}

std::optional<CollageFrameStyle> collageFrameStyleFromRawValue(QStringView raw)
{
    return enumFromRaw(kFrameStyles, raw);
}

QList<CollageFrameStyle> allCollageFrameStyles()
{
    return enumAllCases(kFrameStyles);
}

QString rawValue(CollageMaskShape shape)
{
    return enumToRaw(kMaskShapes, shape);
}

std::optional<CollageMaskShape> collageMaskShapeFromRawValue(QStringView raw)
{
    return enumFromRaw(kMaskShapes, raw);
}

QList<CollageMaskShape> allCollageMaskShapes()
{
    return enumAllCases(kMaskShapes);
}

CollageFrameInsets JsonCodec<CollageFrameInsets>::decode(const JsonNode& node)
{
    const JsonObjectReader reader = node.object();
    CollageFrameInsets insets;
    insets.top = reader.required<double>("top");
    insets.right = reader.required<double>("right");
    insets.bottom = reader.required<double>("bottom");
    insets.left = reader.required<double>("left");
    return insets;
}

QJsonValue JsonCodec<CollageFrameInsets>::encode(const CollageFrameInsets& insets)
{
    JsonObjectWriter writer;
    writer.set("top", insets.top);
    writer.set("right", insets.right);
    writer.set("bottom", insets.bottom);
    writer.set("left", insets.left);
    return writer.object();
}

CollageCellShadow JsonCodec<CollageCellShadow>::decode(const JsonNode& node)
{
    const JsonObjectReader reader = node.object();
    CollageCellShadow shadow;
    shadow.color = reader.required<QString>("color");
    shadow.blur = reader.required<double>("blur");
    shadow.offsetX = reader.required<double>("offsetX");
    shadow.offsetY = reader.required<double>("offsetY");
    shadow.fill = reader.required<QString>("fill");
    return shadow;
}

QJsonValue JsonCodec<CollageCellShadow>::encode(const CollageCellShadow& shadow)
{
    JsonObjectWriter writer;
    writer.set("color", shadow.color);
    writer.set("blur", shadow.blur);
    writer.set("offsetX", shadow.offsetX);
    writer.set("offsetY", shadow.offsetY);
    writer.set("fill", shadow.fill);
    return writer.object();
}

CollageArea JsonCodec<CollageArea>::decode(const JsonNode& node)
{
    const JsonObjectReader reader = node.object();
    CollageArea area;
    area.rect = decodeRect(reader.node("rect"));
    area.zIndex = reader.required<double>("zIndex");
    area.rotationDegrees = reader.required<double>("rotationDegrees");
    area.frameStyle = reader.optional<CollageFrameStyle>("frameStyle");
    area.frameInsets = reader.optional<CollageFrameInsets>("frameInsets");
    area.maskShape = reader.optional<CollageMaskShape>("maskShape");
    area.shadow = reader.optional<CollageCellShadow>("shadow");
    return area;
}

QJsonValue JsonCodec<CollageArea>::encode(const CollageArea& area)
{
    JsonObjectWriter writer;
    writer.setValue("rect", encodeRect(area.rect));
    writer.set("zIndex", area.zIndex);
    writer.set("rotationDegrees", area.rotationDegrees);
    writer.setOptional("frameStyle", area.frameStyle);
    writer.setOptional("frameInsets", area.frameInsets);
    writer.setOptional("maskShape", area.maskShape);
    writer.setOptional("shadow", area.shadow);
    return writer.object();
}

CollagePresetDefinition JsonCodec<CollagePresetDefinition>::decode(const JsonNode& node)
{
    const JsonObjectReader reader = node.object();
    CollagePresetDefinition definition;
    definition.id = reader.required<QString>("id");
    definition.label = reader.required<QString>("label");
    definition.layouts = reader.required<QList<CollageLayoutID>>("layouts");
    definition.cellCount = reader.required<qint64>("cellCount");
    definition.supportsMultiPanel = reader.required<bool>("supportsMultiPanel");
    definition.minimumSpan = reader.optional<qint64>("minimumSpan");
    definition.fixedSpan = reader.optional<qint64>("fixedSpan");
    definition.archived = reader.required<bool>("archived");
    return definition;
}

QJsonValue JsonCodec<CollagePresetDefinition>::encode(const CollagePresetDefinition& definition)
{
    JsonObjectWriter writer;
    writer.set("id", definition.id);
    writer.set("label", definition.label);
    writer.set("layouts", definition.layouts);
    writer.set("cellCount", definition.cellCount);
    writer.set("supportsMultiPanel", definition.supportsMultiPanel);
    writer.setOptional("minimumSpan", definition.minimumSpan);
    writer.setOptional("fixedSpan", definition.fixedSpan);
    writer.set("archived", definition.archived);
    return writer.object();
}
