#include <gtest/gtest.h>

#include "SlideRendererFixtures.h"
#include "rendering/SlideRenderer.h"

using namespace SlideRendererFixtures;

namespace {

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);

Slide blueSplitSlide(qint64 span)
{
    Slide slide = plainSlide("split", SlideLayout::splitFocus);
    slide.span = span;
    slide.sourceType = SlideSourceType::generated; // no placeholder in the way
    slide.background = SlideBackground::solid(QStringLiteral("#0000FF"));
    return slide;
}

} // namespace

TEST(SlideRendererStrips, PanoramaStripHoldsTheContentOfEveryPanel)
{
    Slide slide = plainSlide("wide", SlideLayout::cover);
    slide.background = SlideBackground::solid(QStringLiteral("#0000FF"));
    slide.border = border(20, QStringLiteral("#FF0000"));
    const Project project = projectWith({slide});
    const SlideRenderer renderer;

    const auto strip = renderer.renderPanoramaStrip(slide, project, {{1080, 1350}, 1}, 3);
    ASSERT_TRUE(strip.hasValue());
    EXPECT_EQ(strip->size(), QSize(3120, 1310));
    // No border colour anywhere: the corners show the background.
    for (QPoint p : {QPoint(0, 0), QPoint(3119, 0), QPoint(0, 1309), QPoint(3119, 1309)})
        EXPECT_TRUE(near(strip->pixel(p), kBlue)) << p.x() << "," << p.y();

    const auto single = renderer.renderPanoramaStrip(slide, project, {{1080, 1350}, 0.1}, 0);
    ASSERT_TRUE(single.hasValue());
    EXPECT_EQ(single->size(), QSize(104, 131));
}

TEST(SlideRendererStrips, SplitFocusBorderFramesTheWholeStrip)
{
    Slide slide = blueSplitSlide(3);
    slide.border = border(4, QStringLiteral("#FF0000"));
    const Project project = projectWith({slide});
    const SlideRenderer renderer;
    struct Case
    {
        qint64 index;
        bool leftBorder, rightBorder;
    };
    const Case cases[] = {{0, true, false}, {1, false, false}, {2, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const auto panel = renderer.renderPanel(slide, project, {{100, 80}, 1}, c.index, 3);
        ASSERT_TRUE(panel.hasValue());
        EXPECT_TRUE(near(panel->pixel(50, 1), kRed));
        EXPECT_TRUE(near(panel->pixel(50, 78), kRed));
        EXPECT_TRUE(near(panel->pixel(50, 40), kBlue));
        EXPECT_TRUE(near(panel->pixel(1, 40), c.leftBorder ? kRed : kBlue));
        EXPECT_TRUE(near(panel->pixel(98, 40), c.rightBorder ? kRed : kBlue));
    }
}

TEST(SlideRendererStrips, SplitFocusPanelsShowTheirWindowOfOneStrip)
{
    // A generated-free split slide shows one placeholder across the whole strip: its left edge
    // lies at 12 % of the strip, inside panel 0 only.
    Slide slide = blueSplitSlide(3);
    slide.sourceType = SlideSourceType::local;
    slide.background = SlideBackground::solid(QStringLiteral("#FFFFFF"));
    const Project project = projectWith({slide});
    const SlideRenderer renderer;
    const auto first = renderer.renderPanel(slide, project, {{100, 80}, 1}, 0, 3);
    const auto middle = renderer.renderPanel(slide, project, {{100, 80}, 1}, 1, 3);
    ASSERT_TRUE(first.hasValue() && middle.hasValue());
    EXPECT_EQ(first->pixel(30, 40), qRgb(255, 255, 255)); // left of 36
    EXPECT_LT(qRed(first->pixel(40, 40)), 250);
    EXPECT_LT(qRed(middle->pixel(1, 40)), 250); // the frame carries on across the joint
    EXPECT_LT(qRed(middle->pixel(98, 40)), 250);
    EXPECT_EQ(middle->pixel(50, 5), qRgb(255, 255, 255)); // above the frame (18 % of 80)
}
