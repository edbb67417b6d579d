#include "rendering/SlideBorderDrawing.h"

#include <gtest/gtest.h>

#include "RenderTestSupport.h"

namespace {

using namespace RenderTestSupport;

const QRgb kGreen = qRgb(0, 255, 0);
const QRgb kRed = qRgb(255, 0, 0);

BorderSettings redBorder(double width, double cornerRadius = 0)
{
    return BorderSettings{width, QStringLiteral("#FF0000"), cornerRadius};
}

QImage green(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(kGreen);
    return image;
}

TEST(SlideBorderDrawing, WidthZeroDrawsAndRestoresNothing)
{
    const QImage none = render(QSize(10, 10), [](QPainter& p) {
        SlideBorderDrawing::drawBorderBackground(p, redBorder(0), QSizeF(10, 10));
    });
    EXPECT_TRUE(boundsWhere(none, isVisible).isEmpty());
    const QImage panel = green(QSize(10, 10));
    EXPECT_EQ(SlideBorderDrawing::imageByRestoringExternalBorder(panel, redBorder(0), 1, {}, {}, {})
                  .cacheKey(),
              panel.cacheKey());
    const QImage filled = render(QSize(10, 10), [](QPainter& p) {
        SlideBorderDrawing::drawBorderBackground(p, redBorder(1), QSizeF(10, 10));
    });
    EXPECT_EQ(filled.pixel(5, 5), kRed);
}

TEST(SlideBorderDrawing, RoundsOnlyTheChosenCorners)
{
    const QPainterPath clamped =
        SlideBorderDrawing::roundedRectPath(QRectF(0, 0, 60, 20), 40, BorderRoundedCorners::all());
    EXPECT_FALSE(clamped.contains(QPointF(1, 1)));
    EXPECT_TRUE(clamped.contains(QPointF(10, 1)));
    EXPECT_EQ(SlideBorderDrawing::roundedRectPath(QRectF(0, 0, 60, 20), -5, {}).elementCount(), 5);

    const QPainterPath left = SlideBorderDrawing::roundedRectPath(
        QRectF(0, 0, 60, 20), 8, BorderRoundedCorners{true, false, false, true});
    EXPECT_FALSE(left.contains(QPointF(0.5, 0.5)));
    EXPECT_FALSE(left.contains(QPointF(0.5, 19.5)));
    EXPECT_TRUE(left.contains(QPointF(59.5, 0.5)));
    EXPECT_TRUE(left.contains(QPointF(59.5, 19.5)));
}

TEST(SlideBorderDrawing, RestoresStripsOrTheWholeRing)
{
    // Square corners on a middle panel of a split layout: top and bottom strips only.
    const QImage strips = SlideBorderDrawing::imageByRestoringExternalBorder(
        green(QSize(20, 20)), redBorder(2), 1, {}, {},
        BorderRestorationEdges{false, false, true, true});
    EXPECT_EQ(strips.pixel(10, 1), kRed);
    EXPECT_EQ(strips.pixel(10, 18), kRed);
    EXPECT_EQ(strips.pixel(10, 2), kGreen);
    EXPECT_EQ(strips.pixel(1, 10), kGreen);

    // A positive corner radius repaints the ring, edge flags or not.
    const QImage ring = SlideBorderDrawing::imageByRestoringExternalBorder(
        green(QSize(40, 40)), redBorder(4, 8), 1, {}, {},
        BorderRestorationEdges{false, false, false, false});
    EXPECT_EQ(ring.pixel(1, 20), kRed);
    EXPECT_EQ(ring.pixel(5, 5), kRed); // inside the rounded corner of the content
    EXPECT_EQ(ring.pixel(20, 20), kGreen);

    const struct
    {
        QSize size;
        double width, scale;
        int thickness;
    } thicknesses[] = {
        {{3, 3}, 5, 1, 1}, {{40, 40}, 0.2, 2, 1}, {{40, 40}, 3, 2, 6}, {{10, 10}, 50, 1, 4}};
    for (const auto& c : thicknesses)
        EXPECT_EQ(SlideBorderDrawing::restorationStripThickness(c.size, c.width, c.scale),
                  c.thickness);
}

TEST(SlideBorderDrawing, MaskPathsFitTheirRectangle)
{
    const QRectF wide(0, 0, 200, 100);
    EXPECT_EQ(SlideBorderDrawing::maskPath(wide, std::nullopt).boundingRect(), wide);
    EXPECT_EQ(SlideBorderDrawing::maskPath(wide, CollageMaskShape::circle).boundingRect(),
              QRectF(50, 0, 100, 100));
    // The heart follows the rectangle's own proportions.
    const QRectF heart = SlideBorderDrawing::maskPath(wide, CollageMaskShape::heart).boundingRect();
    const QRectF square =
        SlideBorderDrawing::maskPath(QRectF(0, 0, 100, 100), CollageMaskShape::heart)
            .boundingRect();
    EXPECT_NEAR(heart.width() / heart.height(), 2 * square.width() / square.height(), 1e-9);
    // Apexes point up in the image for the triangle, star and diamond.
    for (CollageMaskShape shape :
         {CollageMaskShape::triangle, CollageMaskShape::star5, CollageMaskShape::diamond}) {
        const QPainterPath path = SlideBorderDrawing::maskPath(wide, shape);
        EXPECT_NEAR(path.elementAt(0).y, path.boundingRect().top(), 1e-9)
            << rawValue(shape).toStdString();
    }
}

TEST(SlideBorderDrawing, AspectFitCentresThePicture)
{
    EXPECT_EQ(SlideBorderDrawing::aspectFitRect(QSizeF(400, 200), QRectF(0, 0, 100, 100)),
              QRectF(0, 25, 100, 50));
    EXPECT_EQ(SlideBorderDrawing::aspectFitRect(QSizeF(100, 400), QRectF(10, 0, 100, 100)),
              QRectF(47.5, 0, 25, 100));
}

} // namespace
