/*
 * Checks the arithmetic of the resize engines for canvas objects. The frame engine handles plain
 * rectangles, the object engine chooses the rules by the kind of target, and the text engine
 * scales the font together with the width and takes the height from a measuring callback. Tables
 * of worked examples give a start frame, a dragged corner and a translation in points, and state
 * the resulting unit frame, font size and guides. A randomised test then checks the limits that
 * hold for frames, media, icons and text whatever the drag.
 */
#include <gtest/gtest.h>
#include <random>

#include "CanvasTestFixtures.h"
#include "canvas/CanvasFrameResizeEngine.h"
#include "canvas/CanvasObjectResizeEngine.h"
#include "canvas/CanvasTextResizeEngine.h"

using namespace CanvasTestFixtures;
using Corner = CanvasResizeCorner;

namespace {

// One unit is 1000 points on both axes, so 0.24 reads as 240 points and an aspect in units equals
// the aspect in points.
const QSizeF kCanvas(1000, 1000);
constexpr double kEps = 1e-9;

// Compares with a tolerance because the engines convert between units and points, which leaves
// rounding errors in the last digits.
void expectFrame(const UnitRect& actual, const UnitRect& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.width, expected.width, 1e-9);
    EXPECT_NEAR(actual.height, expected.height, 1e-9);
}

CanvasHitTarget targetOf(const QString& id, CanvasHitTargetKind kind, const QString& slideId)
{
    CanvasHitTarget target;
    target.id = id;
    target.kind = kind;
    target.slideId = slideId;
    return target;
}

// One line of text, 1.25 × the font size tall, whatever the width.
double fakeHeight(const TextBlock& block, double)
{
    // A font of 40 is therefore 50 points tall and one of 44 is 55, the two heights used most in
    // the text examples.
    return block.style.fontSize * 1.25;
}

} // namespace

TEST(CanvasFrameResizeEngine, WorkedExamples)
{
    struct Case
    {
        const char* name;
        UnitRect frame;
        Corner corner;
        // In points, with y growing downwards. A leading corner grows the frame with negative
        // values, a trailing one with positive values.
        QSizeF translation;
        bool snap;
        // Width divided by height. When empty, the two sides resize independently of each other.
        std::optional<double> aspect;
        UnitRect expected;
        QList<SnapGuide> guides;
    };
    // Its aspect is 2, the same as the one passed in most proportional cases, so a zero drag there
    // would leave it unchanged.
    const UnitRect box{0.2, 0.2, 0.2, 0.1}; // 200 × 100 points
    // Free resizes clamp to the canvas or stop at the minimum: {0.2, 0.3} dragged far out ends at
    // 1 on both axes, so it measures 0.8 × 0.7; pushed past the fixed corner at {0.4, 0.5} it
    // keeps 0.03, hence x 0.37 and y 0.47. Proportional ones follow the larger part of the drag, x
    // on a tie: {10, 40} makes the height 140 and the width 280. From the leading corner the right
    // edge 400 and the bottom edge 300 stay put. With the tiny aspect the height fills the canvas,
    // so y moves to 0.
    const Case cases[] = {
        {"free to the far corner",
         {0.2, 0.3, 0.2, 0.2},
         Corner::bottomTrailing,
         {1e4, 1e4},
         false,
         {},
         {0.2, 0.3, 0.8, 0.7},
         {}},
        {"free past the fixed corner",
         {0.2, 0.3, 0.2, 0.2},
         Corner::topLeading,
         {1e4, 1e4},
         false,
         {},
         {0.37, 0.47, 0.03, 0.03},
         {}},
        {"proportional follows x",
         box,
         Corner::bottomTrailing,
         {40, 10},
         false,
         2.0,
         {0.2, 0.2, 0.24, 0.12},
         {}},
        {"proportional follows y",
         box,
         Corner::bottomTrailing,
         {10, 40},
         false,
         2.0,
         {0.2, 0.2, 0.28, 0.14},
         {}},
        {"equal magnitudes follow x",
         box,
         Corner::bottomTrailing,
         {20, 20},
         false,
         2.0,
         {0.2, 0.2, 0.22, 0.11},
         {}},
        {"leading proportional keeps the right edge",
         box,
         Corner::topLeading,
         {-40, 0},
         false,
         2.0,
         {0.16, 0.18, 0.24, 0.12},
         {}},
        {"tiny aspect uses 0.01",
         box,
         Corner::bottomTrailing,
         {0, 0},
         false,
         0.001,
         {0.2, 0.0, 0.2, 1.0},
         {}},
        {"left edge snaps to 0",
         {0.1, 0.1, 0.3, 0.3},
         Corner::topLeading,
         {-95, 0},
         true,
         {},
         {0.0, 0.1, 0.4, 0.3},
         {{SnapGuideAxis::vertical, 0}}},
        {"snapped width re-derives the height",
         box,
         Corner::bottomTrailing,
         {96, 0},
         true,
         2.0,
         {0.2, 0.2, 0.3, 0.15},
         {{SnapGuideAxis::vertical, 500}}},
        {"snapped height re-derives the width",
         box,
         Corner::bottomTrailing,
         {10, 197},
         true,
         2.0,
         {0.2, 0.2, 0.6, 0.3},
         {{SnapGuideAxis::horizontal, 500}}},
    };
    // The snapping rows: a left edge at 100 - 95 = 5 jumps to 0 while the right edge stays at 400.
    // A right edge at 400 + 96 = 496 jumps to 500, so the width is 300 and the height 300 / 2 =
    // 150. With {10, 197} the height leads: the bottom edge at 300 + 197 = 497 jumps to 500, the
    // height becomes 300 and the width 600. A guide is expected only for the axis that snapped.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CanvasFrameResizeResult result = CanvasFrameResizeEngine::resize(
            c.frame, c.corner, c.translation, kCanvas, 0.03, c.snap, {}, c.aspect);
        expectFrame(result.frame, c.expected);
        EXPECT_EQ(result.guides, c.guides);
    }
}

TEST(CanvasObjectResizeEngine, DispatchesByKind)
{
    // The objects other than the icon share one frame, so differences between their results come
    // from the kind of object and the lock alone.
    Slide slide = slideWith({shape(QStringLiteral("rect"), {0.2, 0.2, 0.2, 0.1}),
                             shape(QStringLiteral("circle"), {0.2, 0.2, 0.2, 0.1})});
    slide.shapeOverlays[1].kind = ShapeOverlayKind::circle;
    slide.mediaOverlays = {
        media(QStringLiteral("img"), {0.2, 0.2, 0.2, 0.1}),
        media(QStringLiteral("gif"), {0.2, 0.2, 0.2, 0.1}, MediaOverlayKind::gif),
        media(QStringLiteral("sticker"), {0.2, 0.2, 0.2, 0.1}, MediaOverlayKind::sticker)};
    slide.iconOverlays = {icon(QStringLiteral("icon"), {0.2, 0.2, 0.1, 0.1})};
    slide.normalizeCanvasObjectOrder();

    // Snapping stays off for the table because the objects lie on top of each other, and their
    // edges would otherwise attract the dragged one.
    CanvasObjectResizeContext context;
    context.isSnapEnabled = false;
    context.assetForMediaOverlay = [](const MediaOverlay& overlay) -> std::optional<Asset> {
        // Only the sticker has an asset. The other media overlays get none, so a proportional
        // resize has to take the aspect from the frame.
        if (overlay.id == QLatin1String("sticker"))
            return Asset::make("a", {}, MediaType::image, {}, 400, 400); // square pixels
        return std::nullopt;
    };
    const auto resize = [&](CanvasHitTargetKind kind, const QString& id, UnitRect start,
                            Corner corner, QSizeF translation, bool lock = false) {
        CanvasObjectResizeState state;
        state.target.id = id;
        state.target.kind = kind;
        state.target.slideId = slide.id;
        state.startFrame = start;
        state.corner = corner;
        state.translation = translation;
        // Copied on each call, so the lock does not leak into the next case. The original is
        // captured by reference, which lets the snapping checks below switch snapping on for the
        // same lambda.
        CanvasObjectResizeContext c = context;
        c.isAspectLockRequested = lock;
        return CanvasObjectResizeEngine::resizeResult(state, slide, kCanvas, c);
    };
    const UnitRect box{0.2, 0.2, 0.2, 0.1};
    using K = CanvasHitTargetKind;
    struct Case
    {
        const char* name;
        K kind;
        const char* id;
        Corner corner;
        QSizeF translation;
        bool lock;
        UnitRect expected;
    };
    // With nothing to resize, the start frame comes back unchanged. For the drag {40, 10} a free
    // resize gives 240 × 110 points, one that keeps the frame's aspect of 2 gives 240 × 120, and
    // the sticker with its 400 × 400 pixels gives 240 × 240, although its frame was 200 × 100. The
    // icon grows from 100 to 130 on both sides, and at its smallest keeps 30 points against the
    // fixed corner at 300.
    const Case cases[] = {
        {"a cell does not resize",
         K::collageCell,
         "c1",
         Corner::bottomTrailing,
         {50, 50},
         false,
         box},
        {"a missing shape", K::shapeOverlay, "gone", Corner::bottomTrailing, {50, 50}, false, box},
        {"a missing text", K::textBlock, "gone", Corner::bottomTrailing, {50, 50}, false, box},
        {"a missing media overlay",
         K::mediaOverlay,
         "gone",
         Corner::bottomTrailing,
         {50, 50},
         false,
         box},
        {"rectangle free",
         K::shapeOverlay,
         "rect",
         Corner::bottomTrailing,
         {40, 10},
         false,
         {0.2, 0.2, 0.24, 0.11}},
        {"rectangle locked",
         K::shapeOverlay,
         "rect",
         Corner::bottomTrailing,
         {40, 10},
         true,
         {0.2, 0.2, 0.24, 0.12}},
        {"circle keeps its aspect",
         K::shapeOverlay,
         "circle",
         Corner::bottomTrailing,
         {40, 10},
         false,
         {0.2, 0.2, 0.24, 0.12}},
        {"image free",
         K::mediaOverlay,
         "img",
         Corner::bottomTrailing,
         {40, 10},
         false,
         {0.2, 0.2, 0.24, 0.11}},
        {"image locked keeps its frame's aspect",
         K::mediaOverlay,
         "img",
         Corner::bottomTrailing,
         {40, 10},
         true,
         {0.2, 0.2, 0.24, 0.12}},
        {"gif keeps its frame's aspect",
         K::mediaOverlay,
         "gif",
         Corner::bottomTrailing,
         {40, 10},
         false,
         {0.2, 0.2, 0.24, 0.12}},
        {"sticker keeps its pixels' aspect",
         K::mediaOverlay,
         "sticker",
         Corner::bottomTrailing,
         {40, 10},
         false,
         {0.2, 0.2, 0.24, 0.24}},
        {"image past the fixed corner",
         K::mediaOverlay,
         "img",
         Corner::topLeading,
         {1e4, 1e4},
         false,
         {0.37, 0.27, 0.03, 0.03}},
        {"image beyond the canvas",
         K::mediaOverlay,
         "img",
         Corner::bottomTrailing,
         {1e4, 1e4},
         false,
         {0.2, 0.2, 0.8, 0.8}},
        {"icon stays square",
         K::iconOverlay,
         "icon",
         Corner::bottomTrailing,
         {30, 5},
         false,
         {0.2, 0.2, 0.13, 0.13}},
        {"icon at its smallest",
         K::iconOverlay,
         "icon",
         Corner::topLeading,
         {1e4, 0},
         false,
         {0.27, 0.27, 0.03, 0.03}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The icon needs a square start frame. QLatin1String compares the characters; comparing
        // the two char pointers would not be reliable.
        const UnitRect start =
            QLatin1String(c.id) == QLatin1String("icon") ? UnitRect{0.2, 0.2, 0.1, 0.1} : box;
        const CanvasObjectResizeResult result =
            resize(c.kind, c.id, start, c.corner, c.translation, c.lock);
        expectFrame(result.frame, c.expected);
        EXPECT_TRUE(result.guides.isEmpty());
        // Font sizes belong to text results only, so they stay empty for shapes, media, icons and
        // targets that could not be found.
        EXPECT_FALSE(result.textFontSize || result.richTextBaseFontSize);
    }

    // Snapping: the image's right edge within 8 points of the centre line jumps to it.
    context.isSnapEnabled = true;
    // The right edge at 400 + 96 = 496 is 4 points from 500. The frame starts at y 0.6 so that its
    // bottom edge at 700 keeps clear of the neighbours' lines at 200, 250 and 300, which would add
    // a horizontal guide.
    const CanvasObjectResizeResult snapped =
        resize(K::mediaOverlay, "img", {0.2, 0.6, 0.2, 0.1}, Corner::bottomTrailing, {96, 0});
    expectFrame(snapped.frame, {0.2, 0.6, 0.3, 0.1});
    EXPECT_EQ(snapped.guides, (QList<SnapGuide>{{SnapGuideAxis::vertical, 500}}));
    // The other shapes' lines count, the dragged one's own do not: "rect" ends at x 400.
    const CanvasObjectResizeResult onNeighbour = resize(
        K::shapeOverlay, "circle", {0.1, 0.5, 0.2, 0.1}, Corner::bottomTrailing, {103, 0}, false);
    // The right edge reaches 100 + 200 + 103 = 403, which is 3 points from the line at 400.
    EXPECT_EQ(onNeighbour.guides, (QList<SnapGuide>{{SnapGuideAxis::vertical, 400}}));
}

TEST(CanvasObjectResizeEngine, IconOnATallCanvas)
{
    const QSizeF tall(1000, 2000);
    Slide slide;
    slide.id = QStringLiteral("s1");
    // 0.1 × 1000 and 0.05 × 2000 are both 100 points, so the icon starts out square although its
    // unit sides differ.
    slide.iconOverlays = {icon(QStringLiteral("icon"), {0.2, 0.2, 0.1, 0.05})};
    CanvasObjectResizeState state;
    state.target = targetOf(QStringLiteral("icon"), CanvasHitTargetKind::iconOverlay, slide.id);
    state.startFrame = slide.iconOverlays[0].frame;
    state.corner = CanvasResizeCorner::bottomTrailing;
    state.translation = {-1e4, 0};
    CanvasObjectResizeContext context;
    context.isSnapEnabled = false;
    const UnitRect smallest =
        CanvasObjectResizeEngine::resizeResult(state, slide, tall, context).frame;
    EXPECT_NEAR(smallest.width, 0.03, kEps);  // 30 points
    EXPECT_NEAR(smallest.height, 0.03, kEps); // unit normalisation: 0.03 × H, not square
    // The state still holds the original start frame, so this drag grows the icon from 100 to 120
    // points and not from the smallest size reached above.
    state.translation = {20, 0};
    const UnitRect grown =
        CanvasObjectResizeEngine::resizeResult(state, slide, tall, context).frame;
    EXPECT_NEAR(grown.width * 1000, grown.height * 2000, 1e-6); // square in points
}

TEST(CanvasObjectResizeEngine, RichTextScalesItsBaseSizeOnly)
{
    Slide slide;
    slide.id = QStringLiteral("s1");
    RichTextBlock rich;
    rich.id = QStringLiteral("r");
    rich.text = QStringLiteral("Hello");
    rich.baseStyle.fontSize = 40;
    rich.frame = {0.1, 0.1, 0.5, 0.1};
    // The run has its own font size of 90, which a resize must leave alone; only the base size
    // scales.
    rich.runs = {{{0, 2}, {.fontSize = 90}}};
    slide.richTextBlocks = {rich};
    CanvasObjectResizeContext context;
    context.isSnapEnabled = false;
    QList<RichTextBlock> measured;
    // Records each block the engine asks to have measured, so that the test can see which sizes
    // and runs the height was based on.
    context.measuredRichTextHeight = [&](const RichTextBlock& block, double) {
        measured.append(block);
        return block.baseStyle.fontSize * 1.25;
    };
    CanvasObjectResizeState state;
    state.target = targetOf(rich.id, CanvasHitTargetKind::richTextBlock, slide.id);
    state.startFrame = rich.frame;
    // The block is 500 points wide, so 50 more is a factor of 1.1 and takes the base size from 40
    // to 44.
    state.translation = {50, 0};
    const CanvasObjectResizeResult result =
        CanvasObjectResizeEngine::resizeResult(state, slide, kCanvas, context);
    ASSERT_TRUE(result.richTextBaseFontSize);
    EXPECT_NEAR(*result.richTextBaseFontSize, 44, 1e-9);
    EXPECT_FALSE(result.textFontSize);
    ASSERT_FALSE(measured.isEmpty());
    // The last measurement must use the new base size with the untouched runs, or the height would
    // belong to a different text from the one shown.
    EXPECT_EQ(measured.last().runs, rich.runs);
    EXPECT_NEAR(measured.last().baseStyle.fontSize, 44, 1e-9);
}

TEST(CanvasTextResizeEngine, WorkedExamples)
{
    const QSizeF canvas(1080, 1350);
    TextBlock block;
    block.style.fontSize = 40;
    // 540 points wide. The height of 0.1 does not affect the results, because the engine measures
    // the text: 50 points at a font of 40.
    const UnitRect frame{0.1, 0.1, 0.5, 0.1};
    struct Case
    {
        const char* name;
        UnitRect frame;
        double font;
        Corner corner;
        QSizeF translation;
        double rotation;
        bool snap;
        UnitRect expected;
        double expectedFont;
        QList<SnapGuide> guides;
    };
    // Heights in units for fonts of 40 and 44 under fakeHeight(): 40 × 1.25 = 50 and 44 × 1.25 =
    // 55 points on a canvas 1350 high.
    const double h50 = 50.0 / 1350;
    const double h55 = 55.0 / 1350;
    // One factor scales width and font together. 54 points on 540 is 1.1, so the width becomes
    // 0.55 and the font 44; the mirrored drag keeps the measured bottom edge, 0.1 + h50. Limits
    // act on that factor: the 12 point floor gives 12 / 40 = 0.3 and a width of 0.15, the full
    // slide gives 1 / 0.5 = 2 and a font of 80, the ceiling gives 320 / 100 = 3.2 and a width of
    // 0.64. A font of 0.5 taken as 1 needs a factor of 12, and the width stops at 1.
    const Case cases[] = {
        {"grow from the trailing corner",
         frame,
         40,
         Corner::bottomTrailing,
         {54, 0},
         0,
         false,
         {0.1, 0.1, 0.55, h55},
         44,
         {}},
        {"its mirror keeps the far edges",
         frame,
         40,
         Corner::topLeading,
         {-54, 0},
         0,
         false,
         {0.05, 0.1 + h50 - h55, 0.55, h55},
         44,
         {}},
        {"a vertical drag scales by height",
         frame,
         40,
         Corner::bottomTrailing,
         {2, 5},
         0,
         false,
         {0.1, 0.1, 0.55, h55},
         44,
         {}}, // 50 points tall: 5 points is 10 %
        {"equal magnitudes scale by width",
         frame,
         40,
         Corner::bottomTrailing,
         {54, -54},
         0,
         false,
         {0.1, 0.1, 0.55, h55},
         44,
         {}},
        {"never below 12 points",
         frame,
         40,
         Corner::bottomTrailing,
         {-1e4, 0},
         0,
         false,
         {0.1, 0.1, 0.15, 15.0 / 1350},
         12,
         {}},
        {"never wider than the slide",
         frame,
         40,
         Corner::bottomTrailing,
         {1e4, 0},
         0,
         false,
         {0.0, 0.1, 1.0, 100.0 / 1350},
         80,
         {}},
        {"never above 320 points",
         {0.1, 0.1, 0.2, 0.1},
         100,
         Corner::bottomTrailing,
         {1e4, 0},
         0,
         false,
         {0.1, 0.1, 0.64, 400.0 / 1350},
         320,
         {}},
        {"a font of 0.5 counts as 1",
         frame,
         0.5,
         Corner::bottomTrailing,
         {0, 0},
         0,
         false,
         {0.0, 0.1, 1.0, 15.0 / 1350},
         12,
         {}},
        {"turned blocks take the drag in their axes and never snap",
         {0.1, 0.1, 0.3, 0.1},
         40,
         Corner::bottomTrailing,
         {0, 104},
         90,
         true,
         {0.1, 0.1, 0.3 * (324 + 104) / 324.0, 40 * (324 + 104) / 324.0 * 1.25 / 1350},
         40 * (324 + 104) / 324.0,
         {}},
        {"the trailing edge snaps to the centre",
         {0.1, 0.1, 0.3, 0.1},
         40,
         Corner::bottomTrailing,
         {104, 0},
         0,
         true,
         {0.1, 0.1, 0.4, 40 * 4.0 / 3 * 1.25 / 1350},
         40 * 4.0 / 3,
         {{SnapGuideAxis::vertical, 540}}},
        {"snapping off",
         {0.1, 0.1, 0.3, 0.1},
         40,
         Corner::bottomTrailing,
         {104, 0},
         0,
         false,
         {0.1, 0.1, 0.3 * (324 + 104) / 324.0, 40 * (324 + 104) / 324.0 * 1.25 / 1350},
         40 * (324 + 104) / 324.0,
         {}},
    };
    // In the last three rows the block is 324 points wide and grows by 104, to 428. Its right edge
    // then lies at 108 + 428 = 536, 4 points from the centre line at 540. Snapping makes the width
    // 432, a factor of 4 / 3. Turned by 90 degrees, the downward drag runs along the block's width
    // and gives the same 428, but it stays there even with snapping on.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextBlock b = block;
        b.style.fontSize = c.font;
        const TextResizeResult result = CanvasTextResizeEngine::resize(
            c.frame, b, c.corner, c.translation, canvas, c.rotation, 0.05, c.snap, {}, fakeHeight);
        UnitRect expected = c.expected;
        if (c.expected.x == 0.0 && c.expected.width == 1.0)
            expected.x = 0.0;
        expectFrame(result.frame, expected);
        EXPECT_NEAR(result.fontSize, c.expectedFont, 1e-9);
        EXPECT_EQ(result.guides, c.guides);
    }

    // A measured height below 0.01 of the canvas is reported as 0.01.
    const TextResizeResult flat = CanvasTextResizeEngine::resize(
        frame, block, Corner::bottomTrailing, {0, 0}, canvas, 0, 0.05, false, {},
        [](const TextBlock&, double) { return 1.0; });
    // The callback's 1 point is only about 0.0007 of 1350, so the floor takes over.
    EXPECT_DOUBLE_EQ(flat.frame.height, 0.01);
}

TEST(CanvasResizeEngines, ResultsStayInsideTheSlideAndAboveTheMinimum)
{
    // A fixed seed repeats the same sequence on every run with a given standard library, so a
    // failing case can be reproduced.
    std::mt19937 random(1729);
    std::uniform_real_distribution<double> unit(0, 1);
    // Larger than either side of the canvas, so many drags push a frame past its fixed corner or
    // beyond the slide.
    std::uniform_real_distribution<double> drag(-1500, 1500);
    const QSizeF canvas(1080, 1350);
    const QList<Corner> corners = allCanvasResizeCorners();
    Slide slide = slideWith({shape(QStringLiteral("other"), {0.3, 0.3, 0.2, 0.2})});
    slide.mediaOverlays = {media(QStringLiteral("m"), {0, 0, 0.1, 0.1})};
    slide.iconOverlays = {icon(QStringLiteral("i"), {0, 0, 0.1, 0.1})};
    for (int i = 0; i < 2000; ++i) {
        const double w = 0.03 + unit(random) * 0.9;
        const double h = 0.03 + unit(random) * 0.9;
        // The position is scaled by the room left over, so the start frame already lies inside the
        // slide. The limits are promised for such frames only.
        const UnitRect frame{unit(random) * (1 - w), unit(random) * (1 - h), w, h};
        const Corner corner = corners.at(i % 4);
        const QSizeF translation(drag(random), drag(random));
        const bool snap = i % 3 != 0;
        const std::optional<double> aspect =
            i % 2 ? std::optional<double>(0.2 + unit(random) * 4) : std::nullopt;
        // minimumHeight varies by caller because a height derived from an aspect or from measured
        // text may go below 0.03; the floor asked for then is 0.01.
        const auto check = [&](const UnitRect& r, double minimumHeight, const char* what) {
            SCOPED_TRACE(what);
            EXPECT_GE(r.x, -kEps);
            EXPECT_GE(r.y, -kEps);
            EXPECT_LE(r.x + r.width, 1 + kEps);
            EXPECT_LE(r.y + r.height, 1 + kEps);
            EXPECT_GE(r.width, 0.03 - kEps);
            EXPECT_GE(r.height, minimumHeight - kEps);
        };
        check(CanvasFrameResizeEngine::resize(frame, corner, translation, canvas, 0.03, snap, {},
                                              aspect)
                  .frame,
              aspect ? 0.01 : 0.03, "frame");

        // No asset lookup is set, so the engine also has to cope without one when the aspect lock
        // is requested.
        CanvasObjectResizeContext context;
        context.isSnapEnabled = snap;
        context.isAspectLockRequested = aspect.has_value();
        CanvasObjectResizeState state;
        // The start frame comes from here and not from the slide, whose overlays only have to
        // exist under the ids "m" and "i".
        state.startFrame = frame;
        state.corner = corner;
        state.translation = translation;
        state.target = targetOf(QStringLiteral("m"), CanvasHitTargetKind::mediaOverlay, slide.id);
        check(CanvasObjectResizeEngine::resizeResult(state, slide, canvas, context).frame, 0.03,
              "media");
        state.target = targetOf(QStringLiteral("i"), CanvasHitTargetKind::iconOverlay, slide.id);
        check(CanvasObjectResizeEngine::resizeResult(state, slide, canvas, context).frame, 0.01,
              "icon");

        TextBlock text;
        // Starts at 12, the smallest font the engine allows, so no block begins below the limit.
        text.style.fontSize = 12 + unit(random) * 100;
        check(CanvasTextResizeEngine::resize(frame, text, corner, translation, canvas, 0, 0.05,
                                             snap, {}, fakeHeight)
                  .frame,
              0.01, "text");
    }
}
