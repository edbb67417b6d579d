#include "model/ShapeOverlay.h"

#include <gtest/gtest.h>

namespace {

QJsonValue parsed(const QByteArray& json)
{
    return parseJsonDocument(json).value();
}

// A minimal shape with extra keys spliced in before the frame.
QByteArray shapeWith(const char* keys)
{
    return QByteArray(R"({"id": "s1", )") + keys +
           R"("frame": {"x": 0, "y": 0, "width": 1, "height": 1}})";
}

ShapeOverlay fullShape()
{
    ShapeOverlay shape;
    shape.id = QStringLiteral("s9");
    shape.objectName = QStringLiteral("Badge");
    shape.kind = ShapeOverlayKind::heart;
    shape.frame = {0.1, 0.2, 0.3, 0.4};
    shape.fillMode = ShapeOverlayFillMode::image;
    shape.fillAssetId = QStringLiteral("asset-x");
    shape.fillCrop = {0.3, 0.7, 3.5};
    shape.strokeColorHex = QStringLiteral("#222222");
    shape.strokeWidth = 0.004;
    shape.rotationDegrees = 12;
    shape.opacity = 0.5;
    shape.blurRadius = 0.01;
    shape.shadow = {QStringLiteral("#112233"), 0.4, 0.02, -0.01, 0.03};
    shape.zIndex = -4;
    shape.isVisible = false;
    shape.isLocked = true;
    return shape;
}

} // namespace

TEST(ShapeOverlay, ReadsDefaultsForEveryKeyButIdAndFrame)
{
    const auto shape = decodeJson<ShapeOverlay>(parsed(shapeWith(R"("isVisible": null, )")));
    ASSERT_TRUE(shape.hasValue()) << qPrintable(shape.error().description());
    const ShapeOverlay& s = shape.value();
    EXPECT_EQ(s.kind, ShapeOverlayKind::roundedRectangle);
    EXPECT_EQ(s.frame, (UnitRect{0, 0, 1, 1}));
    EXPECT_EQ(s.fillMode, ShapeOverlayFillMode::color);
    EXPECT_EQ(s.fillColorHex, QStringLiteral("#FFB000"));
    EXPECT_EQ(s.fillCrop, (CropSettings{0.5, 0.5, 1}));
    EXPECT_EQ(s.strokeColorHex, std::nullopt);
    EXPECT_EQ(s.strokeWidth, 0);
    EXPECT_EQ(s.cornerRadius, 0.12);
    EXPECT_EQ(s.opacity, 1);
    EXPECT_EQ(s.blurRadius, 0);
    EXPECT_EQ(s.shadow, (ShapeShadow{QStringLiteral("#000000"), 0, 0, 0, 0}));
    EXPECT_FALSE(s.shadow.isDrawn());
    EXPECT_EQ(s.zIndex, 0);
    EXPECT_TRUE(s.isVisible);
    EXPECT_FALSE(s.isLocked);

    const QJsonObject written = encodeJson(s).toObject();
    EXPECT_EQ(written.size(), 15);
    for (const char* omitted : {"objectName", "fillAssetId", "strokeColorHex"})
        EXPECT_FALSE(written.contains(QLatin1String(omitted))) << omitted;

    const ShapeOverlay full = fullShape();
    EXPECT_EQ(decodeJson<ShapeOverlay>(encodeJson(full)).value(), full);
}

TEST(ShapeOverlay, DecodesOnlyExactValuesAndCompleteNestedObjects)
{
    struct Case
    {
        const char* keys;
        bool decodes;
    };
    const Case cases[] = {
        {R"("kind": "rounded-rectangle", )", true},
        {R"("kind": "roundedRectangle", )", false},
        {R"("kind": "Rectangle", )", false},
        {R"("fillMode": "image", )", true},
        {R"("fillMode": "gradient", )", false},
        {R"("shadow": {"colorHex": "#000000", "opacity": 1, "blur": 0.1, "offsetX": 0}, )", false},
        {R"("fillCrop": {"focusX": 0.5, "focusY": 0.5}, )", false},
        {R"("zIndex": 1.5, )", false},
        {R"("strokeColorHex": 0, )", false},
        {R"("isLocked": "no", )", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        EXPECT_EQ(decodeJson<ShapeOverlay>(parsed(shapeWith(c.keys))).hasValue(), c.decodes);
    }
    EXPECT_FALSE(decodeJson<ShapeOverlay>(parsed(R"({"id": "s1"})")).hasValue());
    EXPECT_FALSE(
        decodeJson<ShapeOverlay>(parsed(R"({"frame": {"x": 0, "y": 0, "width": 1, "height": 1}})"))
            .hasValue());

    const ShapeOverlay imageFill =
        decodeJson<ShapeOverlay>(parsed(shapeWith(R"("fillMode": "image", )"))).value();
    EXPECT_EQ(imageFill.fillAssetId, std::nullopt);
}

TEST(ShapeOverlay, KindsListInOrderWithDefaultFramesInsideTheSlide)
{
    const QList<ShapeOverlayKind> kinds = allShapeOverlayKinds();
    ASSERT_EQ(kinds.size(), 7);
    EXPECT_EQ(kinds.front(), ShapeOverlayKind::rectangle);
    EXPECT_EQ(kinds.back(), ShapeOverlayKind::heart);
    for (ShapeOverlayKind kind : kinds) {
        SCOPED_TRACE(qPrintable(rawValue(kind)));
        EXPECT_EQ(shapeOverlayKindFromRawValue(rawValue(kind)), kind);
        EXPECT_FALSE(displayName(kind).isEmpty());
        const UnitRect frame = defaultFrame(kind);
        EXPECT_GT(frame.width, 0);
        EXPECT_LE(frame.x + frame.width, 1);
        EXPECT_LE(frame.y + frame.height, 1);
    }
    EXPECT_EQ(defaultFrame(ShapeOverlayKind::heart), (UnitRect{0.33, 0.315, 0.34, 0.31}));
    EXPECT_EQ(displayName(ShapeOverlayKind::roundedRectangle), QStringLiteral("Rounded Rectangle"));
    EXPECT_EQ(
        allShapeOverlayFillModes(),
        (QList<ShapeOverlayFillMode>{ShapeOverlayFillMode::color, ShapeOverlayFillMode::image}));
    EXPECT_EQ(displayName(ShapeOverlayFillMode::color), QStringLiteral("Color"));

    // A kind change takes the new kind's size about the old centre.
    const UnitRect star = defaultFrame(ShapeOverlayKind::star);
    const UnitRect circle = defaultFrame(ShapeOverlayKind::circle);
    const UnitRect changed = star.resizedAroundCenter(circle.width, circle.height);
    EXPECT_DOUBLE_EQ(changed.x + changed.width / 2, star.x + star.width / 2);
    EXPECT_DOUBLE_EQ(changed.width, circle.width);
}

TEST(ShapeOverlay, ShadowAndOutlineUnitsFollowTheSlidesPixelSize)
{
    const QSizeF slide(1080, 1350);
    const ShapeShadow shadow{QStringLiteral("#000000"), 1.5, 0.02, 0.01, -0.02};
    EXPECT_TRUE(shadow.isDrawn());
    EXPECT_EQ(shadow.alpha(), 1);
    EXPECT_DOUBLE_EQ(shadow.blurPixels(slide), 21.6);
    EXPECT_DOUBLE_EQ(shadow.offsetPixels(slide).x(), 10.8);
    EXPECT_DOUBLE_EQ(shadow.offsetPixels(slide).y(), -27);
    EXPECT_FALSE((ShapeShadow{QStringLiteral("#000000"), 0.5, 0, 0.1, 0.1}).isDrawn());
    EXPECT_FALSE((ShapeShadow{QStringLiteral("#000000"), 0, 0.3, 0.1, 0.1}).isDrawn());

    ShapeOverlay shape;
    shape.strokeWidth = 0.0001;
    EXPECT_FALSE(shape.hasStroke()); // no colour
    shape.strokeColorHex = QStringLiteral("  ");
    EXPECT_FALSE(shape.hasStroke());
    EXPECT_EQ(shape.strokeWidthPixels(slide), 0);
    shape.strokeColorHex = QStringLiteral("#FFFFFF");
    EXPECT_TRUE(shape.hasStroke());
    EXPECT_EQ(shape.strokeWidthPixels(slide), 1); // never thinner than a pixel
    shape.strokeWidth = 0.01;
    EXPECT_DOUBLE_EQ(shape.strokeWidthPixels(slide), 10.8);
    shape.strokeWidth = 0;
    EXPECT_FALSE(shape.hasStroke());

    shape.blurRadius = 0.5;
    EXPECT_DOUBLE_EQ(shape.blurRadiusPixels(slide), 540);
    EXPECT_DOUBLE_EQ(shape.cornerRadiusPixels(QSizeF(200, 100)), 12);
}

TEST(ShapeOverlay, EqualityComparesTheShadow)
{
    ShapeOverlay moved = fullShape();
    moved.shadow.offsetX += 0.001;
    EXPECT_NE(moved, fullShape());
    EXPECT_EQ(fullShape(), fullShape());
}
