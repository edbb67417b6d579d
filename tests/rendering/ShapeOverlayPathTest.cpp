#include <gtest/gtest.h>

#include "rendering/ShapeOverlayPathFactory.h"
#include "rendering/ShapeOverlaySymbolRenderer.h"

namespace {

using Space = ShapeOverlayPathCoordinateSpace;

QPointF firstPoint(const QPainterPath& path)
{
    const QPainterPath::Element e = path.elementAt(0);
    return QPointF(e.x, e.y);
}

TEST(ShapeOverlayPath, OrientsTrianglesAndStarsForEachSpace)
{
    const QPainterPath down =
        ShapeOverlayPathFactory::trianglePath(QRectF(0, 0, 100, 50), Space::topDown);
    const QPainterPath up =
        ShapeOverlayPathFactory::trianglePath(QRectF(0, 0, 100, 50), Space::bottomUp);
    EXPECT_EQ(firstPoint(down), QPointF(50, 0));
    EXPECT_EQ(QPointF(down.elementAt(1).x, down.elementAt(1).y), QPointF(100, 50));
    EXPECT_EQ(firstPoint(up), QPointF(50, 50));
    EXPECT_EQ(QPointF(up.elementAt(1).x, up.elementAt(1).y), QPointF(100, 0));

    const QPainterPath starDown =
        ShapeOverlayPathFactory::starPath(QRectF(0, 0, 100, 100), Space::topDown);
    const QPainterPath starUp =
        ShapeOverlayPathFactory::starPath(QRectF(0, 0, 100, 100), Space::bottomUp);
    EXPECT_NEAR(firstPoint(starDown).x(), 50, 1e-9);
    EXPECT_NEAR(firstPoint(starDown).y(), 0, 1e-9);
    EXPECT_NEAR(firstPoint(starUp).y(), 100, 1e-9);
    const QPointF inner(starDown.elementAt(1).x, starDown.elementAt(1).y);
    EXPECT_NEAR(QLineF(QPointF(50, 50), inner).length(), 22, 1e-9);
}

TEST(ShapeOverlayPath, FitsBasicShapesAndClampsCornerRadius)
{
    const QRectF wide(0, 0, 200, 100);
    EXPECT_EQ(ShapeOverlayPathFactory::path(ShapeOverlayKind::circle, wide, 0).boundingRect(),
              QRectF(50, 0, 100, 100));
    EXPECT_EQ(ShapeOverlayPathFactory::path(ShapeOverlayKind::ellipse, wide, 0).boundingRect(),
              wide);

    const struct
    {
        double cornerRadius, expected;
    } radii[] = {{0.25, 25}, {-1, 0}, {0.5, 50}, {3, 50}};
    for (const auto& c : radii)
        EXPECT_DOUBLE_EQ(ShapeOverlayPathFactory::roundedRectangleRadius(wide, c.cornerRadius),
                         c.expected)
            << c.cornerRadius;

    // An oversized radius on a square is a circle, not a self-overlapping outline.
    const QPainterPath round = ShapeOverlayPathFactory::path(ShapeOverlayKind::roundedRectangle,
                                                             QRectF(0, 0, 100, 100), 2);
    EXPECT_FALSE(round.contains(QPointF(3, 3)));
    EXPECT_TRUE(round.contains(QPointF(50, 1)));
}

TEST(ShapeOverlayPath, HeartIsMirrorSymmetric)
{
    const QPainterPath heart =
        ShapeOverlayPathFactory::heartPath(QRectF(0, 0, 100, 100), Space::topDown);
    for (const QPointF p : {QPointF(25, 10), QPointF(40, 60), QPointF(10, 30)}) {
        EXPECT_EQ(heart.contains(p), heart.contains(QPointF(100 - p.x(), p.y())));
        EXPECT_TRUE(heart.contains(p));
    }
    EXPECT_FALSE(heart.contains(QPointF(50, 5))); // the notch between the lobes
}

TEST(ShapeOverlaySymbol, DrawsOnlyHearts)
{
    for (ShapeOverlayKind kind : allShapeOverlayKinds()) {
        if (kind == ShapeOverlayKind::heart)
            continue;
        EXPECT_FALSE(ShapeOverlaySymbolRenderer::renderedMaskImage(kind, QSizeF(10, 10)));
        EXPECT_FALSE(
            ShapeOverlaySymbolRenderer::renderedColorImage(kind, "#FF0000", QSizeF(10, 10)));
        EXPECT_FALSE(
            ShapeOverlaySymbolRenderer::renderedStrokeImage(kind, "#FF0000", 2, QSizeF(10, 10)));
    }
    EXPECT_FALSE(ShapeOverlaySymbolRenderer::renderedStrokeImage(ShapeOverlayKind::heart, "#FF0000",
                                                                 0, QSizeF(10, 10)));
    const auto color = ShapeOverlaySymbolRenderer::renderedColorImage(ShapeOverlayKind::heart,
                                                                      "#FF0000", QSizeF(40.2, 40));
    ASSERT_TRUE(color);
    EXPECT_EQ(color->size(), QSize(41, 40));
    EXPECT_EQ(color->pixel(10, 14), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(color->pixel(20, 2)), 0);
}

TEST(ShapeOverlaySymbol, StrokeBandShowsOutsideTheHeartOnEverySide)
{
    const auto stroke = ShapeOverlaySymbolRenderer::renderedStrokeImage(
        ShapeOverlayKind::heart, "#0000FF", 3.5, QSizeF(40, 40));
    ASSERT_TRUE(stroke);
    EXPECT_EQ(ShapeOverlaySymbolRenderer::strokeImageOutset(0.4), 1);
    EXPECT_EQ(ShapeOverlaySymbolRenderer::strokeImageOutset(3.5), 4);
    EXPECT_EQ(stroke->size(), QSize(48, 48));
    // Above the left lobe and left of the widest point: outside the 40 × 40 frame itself.
    EXPECT_EQ(stroke->pixel(14, 2), qRgb(0, 0, 255));
    EXPECT_EQ(stroke->pixel(2, 17), qRgb(0, 0, 255));
    EXPECT_EQ(qAlpha(stroke->pixel(0, 0)), 0);
}

} // namespace
