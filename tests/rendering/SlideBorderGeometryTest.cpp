#include "rendering/SlideBorderGeometry.h"

#include <gtest/gtest.h>

#include "model/Project.h"
#include "rendering/SplitFocusGeometry.h"

namespace {

BorderSettings border(double width, double radius = 0)
{
    BorderSettings b;
    b.width = width;
    b.cornerRadius = radius;
    return b;
}

} // namespace

TEST(SlideBorderGeometry, SlideBorderWinsOverTheProjects)
{
    Project project;
    project.border = border(12);
    Slide slide;
    EXPECT_EQ(SlideBorderGeometry::effectiveBorder(slide, project).width, 12);
    slide.border = border(3);
    EXPECT_EQ(SlideBorderGeometry::effectiveBorder(slide, project).width, 3);
}

TEST(SlideBorderGeometry, ContentRectCapsTheInset)
{
    const QSizeF canvas(1080, 1350);
    EXPECT_EQ(SlideBorderGeometry::contentRect(border(20), canvas), QRectF(20, 20, 1040, 1310));
    EXPECT_EQ(SlideBorderGeometry::contentRect(border(1000), canvas), QRectF(539, 539, 2, 272));
    EXPECT_EQ(SlideBorderGeometry::contentRect(border(-5), canvas), QRectF(0, 0, 1080, 1350));
}

TEST(SlideBorderGeometry, InnerRadiusNeedsABorderAndFitsTheContent)
{
    const QRectF content(10, 10, 1040, 1310);
    EXPECT_EQ(SlideBorderGeometry::innerCornerRadius(border(0, 40), content), 0);
    EXPECT_EQ(SlideBorderGeometry::innerCornerRadius(border(10, 40), content), 40);
    EXPECT_EQ(SlideBorderGeometry::innerCornerRadius(border(10, 900), content), 520);
}

TEST(SlideBorderGeometry, ScalingUsesTheSmallerRatio)
{
    const BorderSettings scaled =
        SlideBorderGeometry::scaledBorder(border(10, 20), QSizeF(1080, 1080), QSizeF(540, 720));
    EXPECT_EQ(scaled.width, 5);
    EXPECT_EQ(scaled.cornerRadius, 10);
    EXPECT_EQ(SlideBorderGeometry::scaledBorder(border(10, 20), QSizeF(1080, 1080), QSizeF(0, 720)),
              border(10, 20));
}

TEST(SplitFocusGeometry, WindowsOfAThreePanelStripWithABorder)
{
    struct Case
    {
        qint64 index;
        QRectF window;
        bool first, last;
    };
    const Case cases[] = {
        {0, QRectF(20, 20, 1060, 1310), true, false},
        {1, QRectF(0, 20, 1080, 1310), false, false},
        {2, QRectF(0, 20, 1060, 1310), false, true},
        {7, QRectF(0, 20, 1060, 1310), false, true}, // clamped to the last panel
        {-2, QRectF(20, 20, 1060, 1310), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const SplitFocusGeometry g =
            SplitFocusGeometry::make(QSizeF(1080, 1350), border(20, 30), c.index, 3);
        EXPECT_EQ(g.stripContent, QRectF(20, 20, 3200, 1310));
        EXPECT_EQ(g.window, c.window);
        EXPECT_EQ(g.isFirst, c.first);
        EXPECT_EQ(g.isLast, c.last);
        EXPECT_EQ(g.shift, QPointF(20 - 1080.0 * g.drawnPanel, 20));
        EXPECT_EQ(g.fontReferenceWidth, 1040);
        EXPECT_EQ(g.windowCornerRadius, 30);
    }
}
