/*
 * Checks the arithmetic behind the storyboard preview: canvas size, border, zoom steps, zoom
 * slider and header text. Small projects are built in memory and wrapped in a context, from which
 * the sizing and header functions read format, panel spans and positions. The functions are called
 * directly with numbers, with no widget shown. Much of the checking is at the limits, where
 * non-finite, tiny or out-of-range input has to give a usable value.
 */
#include "canvas/StoryboardPreview.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "canvas/PreviewProjectContext.h"

namespace {

Slide slide(const QString& id, SlideLayout layout = SlideLayout::singleImage, qint64 span = 1)
{
    Slide s;
    s.id = id;
    s.layout = layout;
    s.span = span;
    return s;
}

} // namespace

TEST(PreviewCanvasSizingTest, FitsTheViewportAndClampsTheZoom)
{
    Project p;
    p.slides = QList<Slide>{slide("one"), slide("three", SlideLayout::splitFocus, 3)};
    const PreviewProjectContext context(p);
    const Slide& three = p.slides[1];
    // A 4:5 panel has the ratio 0.8, and three side by side give 3 × 0.8 = 2.4.
    EXPECT_DOUBLE_EQ(PreviewCanvasSizing::aspectRatio(context, &three), 2.4);
    EXPECT_DOUBLE_EQ(PreviewCanvasSizing::maxWidth(context, &three), 860);
    const QSizeF size = PreviewCanvasSizing::displayedSize({2000, 900}, 1, context, &three);
    EXPECT_DOUBLE_EQ(size.width(), 860);
    // The viewport has room to spare, so the maximum width decides, and the height follows from
    // the ratio: 860 / 2.4 = 358.33.
    EXPECT_NEAR(size.height(), 358.33, 0.01);

    // Unmeasured viewports take the maximum width; no slide is one panel.
    EXPECT_DOUBLE_EQ(PreviewCanvasSizing::displayedSize({1, 1}, 1, context, &p.slides[0]).width(),
                     520);
    EXPECT_DOUBLE_EQ(PreviewCanvasSizing::maxWidth(context, nullptr), 520);

    Project story;
    story.format = CanvasFormat::story;
    story.slides = QList<Slide>{slide("s")};
    const PreviewProjectContext storyContext(story);
    EXPECT_DOUBLE_EQ(
        PreviewCanvasSizing::displayedSize({300, 200}, 1, storyContext, &story.slides[0]).width(),
        120);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct ZoomCase
    {
        double zoom;
        double drawn;
    };
    // The first element names its type because the bare braces after it take theirs from it.
    // Positive infinity falls back to 1 like NaN, not to the upper limit of 4.
    for (const ZoomCase c : {ZoomCase{0.5, 1}, {6, 4}, {2.5, 2.5}, {nan, 1}, {inf, 1}, {-inf, 1}})
        EXPECT_DOUBLE_EQ(PreviewCanvasSizing::clampedZoom(c.zoom), c.drawn) << c.zoom;
    EXPECT_DOUBLE_EQ(PreviewCanvasSizing::displayedSize({nan, inf}, nan, context, nullptr).width(),
                     520);
    // Each side is rounded and kept at 1 or more, so neither NaN nor 0.4 gives an empty image;
    // 540.5 rounds up to 541.
    EXPECT_EQ(PreviewCanvasSizing::canvasPixelSize({nan, 0.4}), QSize(1, 1));
    EXPECT_EQ(PreviewCanvasSizing::canvasPixelSize({540.5, 675.49}), QSize(541, 675));
}

TEST(PreviewBorderInForceTest, ScalesToTheCanvasAndReadsColoursAsTheRenderer)
{
    Project p;
    p.resolution = {1080, 1350};
    p.border.width = 30;
    p.border.colorHex = "#112233";
    Slide s = slide("s");
    const PreviewBorderInForce border = PreviewBorderInForce::make(s, p, {540, 675});
    // The border is set in output pixels; the canvas is 540 / 1080 = half as wide, so 30 becomes
    // 15 and the content loses 30 in each direction.
    EXPECT_DOUBLE_EQ(border.border.width, 15);
    EXPECT_EQ(border.contentRect, QRectF(15, 15, 510, 645));
    EXPECT_TRUE(border.isBackdropVisible);
    EXPECT_EQ(border.color, QColor(0x11, 0x22, 0x33));

    // The signed form the old preview parser took is not a colour for the renderer either.
    p.border.colorHex = "-12345";
    // Read as a signed hexadecimal number and cut to 24 bits, −0x12345 would be 0xFEDCBB, the
    // colour ruled out here.
    EXPECT_NE(PreviewBorderInForce::make(s, p, {540, 675}).color, QColor(0xFE, 0xDC, 0xBB));
    // A slide's own border replaces the project's, even when its width is zero.
    s.border = BorderSettings{0, "#000000", 0};
    const PreviewBorderInForce none = PreviewBorderInForce::make(s, p, {540, 675});
    EXPECT_FALSE(none.isBackdropVisible);
    EXPECT_EQ(none.contentRect, QRectF(0, 0, 540, 675));
}

TEST(StoryboardZoomTest, StepsInTenthsWithinTheRange)
{
    double zoom = 1.0;
    // Each step is rounded to a tenth, which keeps binary fractions from piling up over repeated
    // steps.
    zoom = StoryboardZoom::changed(zoom, 0.1);
    EXPECT_DOUBLE_EQ(zoom, 1.1);
    zoom = StoryboardZoom::changed(zoom, 0.1);
    EXPECT_DOUBLE_EQ(zoom, 1.2);
    zoom = StoryboardZoom::changed(zoom, -0.1);
    EXPECT_DOUBLE_EQ(zoom, 1.1);
    EXPECT_DOUBLE_EQ(StoryboardZoom::changed(3.9, 0.1), 4.0);
    EXPECT_DOUBLE_EQ(StoryboardZoom::changed(4.0, 0.1), 4.0);
    EXPECT_DOUBLE_EQ(StoryboardZoom::changed(1.0, -0.1), 1.0);
    // 1.234 + 0.1 = 1.334 rounds to 1.3, so an uneven zoom is back on the tenths after one step.
    EXPECT_DOUBLE_EQ(StoryboardZoom::changed(1.234, 0.1), 1.3);
    EXPECT_DOUBLE_EQ(StoryboardZoom::changed(std::nan(""), 0.1), 1.0);
    EXPECT_FALSE(StoryboardZoom::canZoomIn(4.0));
    EXPECT_FALSE(StoryboardZoom::canZoomOut(1.0));
    EXPECT_FALSE(StoryboardZoom::canReset(1.0));
    // A difference this small from 1 counts as no zoom, so there is nothing to reset.
    EXPECT_FALSE(StoryboardZoom::canReset(1.005));
    EXPECT_TRUE(StoryboardZoom::canReset(1.1));
    EXPECT_EQ(StoryboardZoom::percentText(1.0), "100%");
    EXPECT_EQ(StoryboardZoom::percentText(2.5), "250%");
    EXPECT_EQ(StoryboardZoom::accessibilityValue(1.5), "150 percent");
}

TEST(PreviewZoomSliderGeometryTest, PositionsAndValues)
{
    const double track = PreviewZoomSliderGeometry::trackWidth(150);
    // 8 points stay free at each end for the thumb: 150 − 16 = 134.
    EXPECT_DOUBLE_EQ(track, 134);
    struct Case
    {
        double x;
        double value;
    };
    // x = 75 is (75 − 8) / 134 = 0.5 along the track, so 1 + 0.5 × 3 = 2.5. Points beyond either
    // end give the bound there.
    for (const Case c : {Case{8, 1.0}, {0, 1.0}, {75, 2.5}, {142, 4.0}, {400, 4.0}})
        EXPECT_NEAR(PreviewZoomSliderGeometry::value(c.x, track, 1, 4, 0.1), c.value, 1e-9) << c.x;
    // 1.25 and 1.26 both land on 1.3.
    const double at125 = 8 + track * 0.25 / 3;
    EXPECT_NEAR(PreviewZoomSliderGeometry::value(at125, track, 1, 4, 0.1), 1.3, 1e-9);
    // 10 − 16 would be negative; the floor of 1 keeps the division by the track width valid.
    EXPECT_DOUBLE_EQ(PreviewZoomSliderGeometry::trackWidth(10), 1);
    EXPECT_DOUBLE_EQ(PreviewZoomSliderGeometry::thumbCentreX(0.5, 1, 4, 150), 8);
    EXPECT_DOUBLE_EQ(PreviewZoomSliderGeometry::thumbCentreX(4, 1, 4, 150), 142);
    // Equal bounds: thumb at the leading end, the lower bound written.
    EXPECT_DOUBLE_EQ(PreviewZoomSliderGeometry::thumbCentreX(2, 2, 2, 150), 8);
    EXPECT_DOUBLE_EQ(PreviewZoomSliderGeometry::value(100, track, 2, 2, 0.1), 2);
}

TEST(StoryboardHeaderTextTest, MetadataBadgeAndBreakpoint)
{
    Project p;
    // Spans of 1, 1, 2 and 3 make 7 positions, of which "c" takes 3 and 4.
    p.slides = QList<Slide>{slide("a"), slide("b"), slide("c", SlideLayout::splitFocus, 2),
                            slide("d", SlideLayout::splitFocus, 3)};
    const PreviewProjectContext context(p);
    EXPECT_EQ(StoryboardHeaderText::baseMetadata(context), QString::fromUtf8("4:5 · 1080x1350"));
    EXPECT_EQ(StoryboardHeaderText::compactMetadata(context, context.position("c")),
              QString::fromUtf8("4:5 · 1080x1350 · Position 3-4/7"));
    EXPECT_EQ(StoryboardHeaderText::compactMetadata(context, std::nullopt),
              QString::fromUtf8("4:5 · 1080x1350"));
    EXPECT_EQ(StoryboardHeaderText::badge(context, *context.position("b")), "Positions 2/7");
    EXPECT_TRUE(StoryboardHeaderText::isCompact(819));
    EXPECT_FALSE(StoryboardHeaderText::isCompact(820));
    // The title shrinks to fit, never below 82 %; then it is cut.
    EXPECT_EQ(StoryboardHeaderText::titleScale(100, 120), 1);
    EXPECT_DOUBLE_EQ(StoryboardHeaderText::titleScale(100, 90), 0.9);
    EXPECT_DOUBLE_EQ(StoryboardHeaderText::titleScale(100, 50), 0.82);
    // Negative room gives the lower limit too, never a zero or negative scale.
    EXPECT_DOUBLE_EQ(StoryboardHeaderText::titleScale(100, -5), 0.82);
}
