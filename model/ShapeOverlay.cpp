/*
 * Gives the shape and shadow types their stored names, their pixel measures and their JSON form.
 * Two tables tie each enumerator to a string, and the raw value functions and the enum codecs go
 * through them, so a spelling lives in one place. Lengths are stored as fractions and become
 * pixels only when a caller passes a size: the slide's for strokes, blurs and shadows, the shape's
 * own box for corners. Decoding fills absent fields from a default-built shape and checks no
 * ranges.
 */
#include "model/ShapeOverlay.h"

#include <algorithm>

#include "model/TextUtilities.h"

namespace {

// These strings are what a saved shape carries, and decoding looks them up here, so changing one
// stops earlier files from matching. A new enumerator needs a row here as well as a case in
// displayName and defaultFrame.
const EnumRawEntry<ShapeOverlayKind> kKindRawValues[] = {
    {ShapeOverlayKind::rectangle, "rectangle"},
    {ShapeOverlayKind::roundedRectangle, "rounded-rectangle"},
    {ShapeOverlayKind::circle, "circle"},
    {ShapeOverlayKind::ellipse, "ellipse"},
    {ShapeOverlayKind::triangle, "triangle"},
    {ShapeOverlayKind::star, "star"},
    {ShapeOverlayKind::heart, "heart"},
};

const EnumRawEntry<ShapeOverlayFillMode> kFillModeRawValues[] = {
    {ShapeOverlayFillMode::color, "color"},
    {ShapeOverlayFillMode::image, "image"},
};

// A default QSizeF is -1 by -1, so the floor at zero keeps an unset size from turning lengths
// negative. A slide of 1920 by 1080 gives 1080.
double smallerSide(QSizeF size)
{
    return std::max(0.0, std::min(size.width(), size.height()));
}

} // namespace

QString rawValue(ShapeOverlayKind kind)
{
    return enumToRaw(kKindRawValues, kind);
}

std::optional<ShapeOverlayKind> shapeOverlayKindFromRawValue(QStringView raw)
{
    return enumFromRaw(kKindRawValues, raw);
}

QList<ShapeOverlayKind> allShapeOverlayKinds()
{
    return enumAllCases(kKindRawValues);
}

QString displayName(ShapeOverlayKind kind)
{
    switch (kind) {
    case ShapeOverlayKind::rectangle:
        return QStringLiteral("Rectangle");
    case ShapeOverlayKind::roundedRectangle:
        return QStringLiteral("Rounded Rectangle");
    case ShapeOverlayKind::circle:
        return QStringLiteral("Circle");
    case ShapeOverlayKind::ellipse:
        return QStringLiteral("Ellipse");
    case ShapeOverlayKind::triangle:
        return QStringLiteral("Triangle");
    case ShapeOverlayKind::star:
        return QStringLiteral("Star");
    case ShapeOverlayKind::heart:
        return QStringLiteral("Heart");
    }
    // Reached only by a value that is none of the enumerators, since every one has a case above.
    // The switch has no default, which lets a compiler warn when a new kind is left out.
    return {};
}

UnitRect defaultFrame(ShapeOverlayKind kind)
{
    // Read as x, y, width and height, every frame is centred across the slide: the star has 0.39 +
    // 0.22 / 2 = 0.5. Vertically the centres lie slightly above the middle, between 0.45 and 0.47.
    // A changed width needs a matching x to stay centred.
    switch (kind) {
    case ShapeOverlayKind::rectangle:
        return {0.25, 0.35, 0.5, 0.22};
    case ShapeOverlayKind::roundedRectangle:
        return {0.24, 0.34, 0.52, 0.24};
    case ShapeOverlayKind::circle:
        return {0.37, 0.33, 0.26, 0.26};
    case ShapeOverlayKind::ellipse:
        return {0.32, 0.35, 0.36, 0.22};
    case ShapeOverlayKind::triangle:
        return {0.36, 0.33, 0.28, 0.26};
    case ShapeOverlayKind::star:
        return {0.39, 0.34, 0.22, 0.22};
    case ShapeOverlayKind::heart:
        return {0.33, 0.315, 0.34, 0.31};
    }
    // The same frame as the rounded rectangle, which is also the default kind of a shape.
    return {0.24, 0.34, 0.52, 0.24};
}

QString rawValue(ShapeOverlayFillMode mode)
{
    return enumToRaw(kFillModeRawValues, mode);
}

std::optional<ShapeOverlayFillMode> shapeOverlayFillModeFromRawValue(QStringView raw)
{
    return enumFromRaw(kFillModeRawValues, raw);
}

QList<ShapeOverlayFillMode> allShapeOverlayFillModes()
{
    return enumAllCases(kFillModeRawValues);
}

QString displayName(ShapeOverlayFillMode mode)
{
    switch (mode) {
    case ShapeOverlayFillMode::color:
        return QStringLiteral("Color");
    case ShapeOverlayFillMode::image:
        return QStringLiteral("Image");
    }
    return {};
}

double ShapeShadow::alpha() const
{
    // The stored opacity may lie outside the range, so it is limited here on use: 1.4 gives 1 and
    // -0.2 gives 0. The field itself keeps its value.
    return std::clamp(opacity, 0.0, 1.0);
}

double ShapeShadow::blurPixels(QSizeF slidePixelSize) const
{
    return blur * smallerSide(slidePixelSize);
}

QPointF ShapeShadow::offsetPixels(QSizeF slidePixelSize) const
{
    // Each offset scales with its own axis, unlike the blur: 0.01 and 0.02 on 1920 by 1080 give
    // 19.2 and 21.6 pixels. Negative offsets move the shadow left or up.
    return {offsetX * slidePixelSize.width(), offsetY * slidePixelSize.height()};
}

bool ShapeOverlay::hasStroke() const
{
    // The colour is tested for presence before it is dereferenced, so the order of these
    // conditions matters.
    return strokeWidth > 0 && strokeColorHex && !isBlank(*strokeColorHex);
}

double ShapeOverlay::strokeWidthPixels(QSizeF slidePixelSize) const
{
    // This must come before the one-pixel floor below, which would otherwise give a shape without
    // an outline a width of 1.
    if (!hasStroke())
        return 0;
    // On a smaller side of 1080, 0.004 gives 4.32 pixels, while 0.0005 gives 0.54 and is raised to
    // 1.
    return std::max(1.0, strokeWidth * smallerSide(slidePixelSize));
}

double ShapeOverlay::blurRadiusPixels(QSizeF slidePixelSize) const
{
    return blurRadius * smallerSide(slidePixelSize);
}

double ShapeOverlay::cornerRadiusPixels(QSizeF shapePixelSize) const
{
    // Takes the shape's size, not the slide's: 0.12 on a box of 400 by 200 gives 24 pixels, and
    // 0.5 would round the short sides fully.
    return cornerRadius * smallerSide(shapePixelSize);
}

ShapeShadow JsonCodec<ShapeShadow>::decode(const JsonNode& node)
{
    const JsonObjectReader reader = node.object();
    // The values fill the members by position, so this list must follow the order of declaration
    // in ShapeShadow. All five keys are required; a shadow has no partial form.
    return ShapeShadow{reader.required<QString>("colorHex"), reader.required<double>("opacity"),
                       reader.required<double>("blur"), reader.required<double>("offsetX"),
                       reader.required<double>("offsetY")};
}

QJsonValue JsonCodec<ShapeShadow>::encode(const ShapeShadow& shadow)
{
    JsonObjectWriter writer;
    writer.set("colorHex", shadow.colorHex);
    writer.set("opacity", shadow.opacity);
    writer.set("blur", shadow.blur);
    writer.set("offsetX", shadow.offsetX);
    writer.set("offsetY", shadow.offsetY);
    return writer.object();
}

ShapeOverlay JsonCodec<ShapeOverlay>::decode(const JsonNode& node)
{
    const JsonObjectReader reader = node.object();
    // Fallbacks come from the member initialisers in the header, so a default changed there also
    // changes how files lacking that key are read.
    const ShapeOverlay defaults;
    ShapeOverlay shape;
    // Only the id and the frame are required. The name, the fill asset and the stroke colour stay
    // absent when missing, as absence has a meaning of its own for them.
    shape.id = reader.required<QString>("id");
    shape.objectName = reader.optional<QString>("objectName");
    shape.kind = reader.valueOr("kind", defaults.kind);
    shape.frame = reader.required<UnitRect>("frame");
    shape.fillMode = reader.valueOr("fillMode", defaults.fillMode);
    shape.fillColorHex = reader.valueOr("fillColorHex", defaults.fillColorHex);
    shape.fillAssetId = reader.optional<QString>("fillAssetId");
    shape.fillCrop = reader.valueOr("fillCrop", defaults.fillCrop);
    shape.strokeColorHex = reader.optional<QString>("strokeColorHex");
    shape.strokeWidth = reader.valueOr("strokeWidth", defaults.strokeWidth);
    shape.cornerRadius = reader.valueOr("cornerRadius", defaults.cornerRadius);
    shape.rotationDegrees = reader.valueOr("rotationDegrees", defaults.rotationDegrees);
    shape.opacity = reader.valueOr("opacity", defaults.opacity);
    shape.blurRadius = reader.valueOr("blurRadius", defaults.blurRadius);
    shape.shadow = reader.valueOr("shadow", defaults.shadow);
    shape.zIndex = reader.valueOr("zIndex", defaults.zIndex);
    shape.isVisible = reader.valueOr("isVisible", defaults.isVisible);
    shape.isLocked = reader.valueOr("isLocked", defaults.isLocked);
    return shape;
}

QJsonValue JsonCodec<ShapeOverlay>::encode(const ShapeOverlay& shape)
{
    // Fields equal to their defaults are written too, so a saved shape keeps its look if a default
    // changes later.
    JsonObjectWriter writer;
    writer.set("id", shape.id);
    writer.setOptional("objectName", shape.objectName);
    writer.set("kind", shape.kind);
    writer.set("frame", shape.frame);
    writer.set("fillMode", shape.fillMode);
    writer.set("fillColorHex", shape.fillColorHex);
    writer.setOptional("fillAssetId", shape.fillAssetId);
    writer.set("fillCrop", shape.fillCrop);
    writer.setOptional("strokeColorHex", shape.strokeColorHex);
    writer.set("strokeWidth", shape.strokeWidth);
    writer.set("cornerRadius", shape.cornerRadius);
    writer.set("rotationDegrees", shape.rotationDegrees);
    writer.set("opacity", shape.opacity);
    writer.set("blurRadius", shape.blurRadius);
    writer.set("shadow", shape.shadow);
    writer.set("zIndex", shape.zIndex);
    writer.set("isVisible", shape.isVisible);
    writer.set("isLocked", shape.isLocked);
    return writer.object();
}
