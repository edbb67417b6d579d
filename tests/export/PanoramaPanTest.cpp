/*
 * Checks how slides wider than the frame are turned into pans: which frames belong to a pan, how
 * far the pan has come at a given video frame, and which pixels result. Two tests build a small
 * project, list its frames and derive a timeline from them; later calls take indices into that
 * list, so project edits must come before it. The others feed progress arithmetic, colour texts or
 * a coded strip straight in. Pixel tests compare two routes to the same picture, so a change to
 * one route alone shows up as a mismatch.
 */
#include "export/PanoramaPan.h"

#include <QPainter>

#include <gtest/gtest.h>

#include "tests/export/ExportTestFixtures.h"

using namespace ExportTestFixtures;
using T = SlideTransition;

namespace {

// Column x of the strip has red x, so a pixel tells which part of the strip it shows.
QImage codedStrip(int width, int height)
{
    // Red holds eight bits, so columns stay distinct up to a width of 256; the widest strip used
    // here is 240.
    QImage strip(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            strip.setPixel(x, y, qRgb(x, 0, 200));
    return strip;
}

} // namespace

TEST(PanoramaPan, FindsEachPanAndTheTransitionsItCarries)
{
    Project project = tinyProject(
        {solidSlide("a", "#FF0000"), solidSlide("s3", "#00FF00", SlideLayout::splitFocus, 3),
         solidSlide("s2", "#0000FF", SlideLayout::splitFocus, 2), solidSlide("b", "#FFFFFF")});
    project.video.exitTransition = SlideTransition::fade;
    project.video.entryTransition = SlideTransition::wipeLeft;
    const auto frames = VideoTimeline::frameDescriptors(project);
    const VideoTimeline timeline = VideoTimeline::build(frames, project, 10);
    ASSERT_EQ(frames.size(), 7); // a, s3 x 3, s2 x 2, b
    // The two pans touch: frame 3 ends one and frame 4 starts the next, so neighbouring panorama
    // slides must not merge into a single pan. The single-frame slides at 0 and 6 neither start
    // nor end one.
    const QList<bool> starts{false, true, false, false, true, false, false};
    const QList<bool> ends{false, false, false, true, false, true, false};
    for (qsizetype i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(PanoramaPan::isPanoramaStart(i, timeline, frames), starts[i]) << i;
        EXPECT_EQ(PanoramaPan::isPanoramaEnd(i, timeline, frames), ends[i]) << i;
    }
    EXPECT_EQ(PanoramaPan::panoramaPanEndIndex(1, timeline, frames), 3);
    EXPECT_EQ(PanoramaPan::panoramaPanEndIndex(4, timeline, frames), 5);
    // Frame 0 starts no pan, so it has no end index rather than itself as the end.
    EXPECT_EQ(PanoramaPan::panoramaPanEndIndex(0, timeline, frames), std::nullopt);
    EXPECT_EQ(PanoramaPan::incomingPanoramaTransition(1, timeline, frames),
              (PanoramaIncomingTransition{T::fade, 8}));
    // After another pan the earlier pan draws the transition between them.
    EXPECT_EQ(PanoramaPan::incomingPanoramaTransition(4, timeline, frames),
              PanoramaIncomingTransition{});
    // The budget stays 8 although the transition above came back empty: those frames still count
    // towards the second pan's progress, even though the first pan draws them.
    EXPECT_EQ(PanoramaPan::incomingPanoramaTransitionBudget(4, timeline, frames), 8);
    EXPECT_EQ(PanoramaPan::incomingPanoramaTransition(0, timeline, frames),
              (PanoramaIncomingTransition{T::wipeLeft, timeline.introTransitionFrameCount}));
    EXPECT_EQ(PanoramaPan::outgoingPanoramaTransitionBudget(5, timeline, frames), 8);
    // Frame 6 is the last one, so its outgoing side is the outro, not a transition between slides.
    EXPECT_EQ(PanoramaPan::outgoingPanoramaTransitionBudget(6, timeline, frames),
              timeline.outroTransitionFrameCount);
}

TEST(PanoramaPan, PushAgainstThePanNearlyStopsTheWindow)
{
    // 145 frames: a 20-frame fade in, 105 still frames, a 20-frame push out.
    const qint64 total = 145;
    // Progress divides by the last frame's index, 145 - 1, so that the final frame lands on
    // exactly 1.
    const double d = 144;
    for (qint64 j : {0, 10, 19}) {
        // The push begins at frame 20 + 105 = 125, and j = 19 gives 144, the last frame.
        const qint64 c = 125 + j;
        EXPECT_DOUBLE_EQ(PanoramaPan::outgoingPanProgress(c, j, total, T::pushLeft,
                                                          VideoPanDirection::leftToRight),
                         double(c) / d);
        // Pushed left while panning right to left, the window goes on from frame 124, the last
        // still one, at a tenth of its usual step. At j = 19 it has reached (124 + 2) / 144 =
        // 0.875, so this pan stops short of its end.
        EXPECT_DOUBLE_EQ(PanoramaPan::outgoingPanProgress(c, j, total, T::pushLeft,
                                                          VideoPanDirection::rightToLeft),
                         124 / d + 0.1 / d * double(j + 1));
    }
    // A fade in the same direction keeps the full pace and does reach the end.
    EXPECT_DOUBLE_EQ(
        PanoramaPan::outgoingPanProgress(144, 19, total, T::fade, VideoPanDirection::rightToLeft),
        1.0);
}

TEST(PanoramaPan, BorderColourReadsOnlySixHexDigits)
{
    struct Case
    {
        const char* text;
        QColor expected;
    };
    // Surrounding hashes and white space are dropped, then exactly six hex digits must remain;
    // anything else gives black. "0x1234" has the right length but x is no digit, so checking the
    // length alone would not do.
    const Case cases[] = {
        {"##ff8800##", QColor(255, 136, 0)}, {" #FF8800\n", QColor(255, 136, 0)},
        {"#f80", QColor(0, 0, 0)},           {"#ff880000", QColor(0, 0, 0)},
        {"#0x1234", QColor(0, 0, 0)},        {"", QColor(0, 0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PanoramaPan::borderColor(c.text).rgb(), c.expected.rgb()) << c.text;
}

TEST(PanoramaPan, WindowTravelsAcrossTheStripInsideTheBorder)
{
    struct Case
    {
        const char* name;
        int stripWidth;
        VideoPanDirection direction;
        double progress;
        double borderWidth;
        int redAtContentLeft; // the strip column seen at the content's left edge
        int stripHeight = 0;  // the content's when 0
    };
    // The travel is the strip's width less the content's: 192 - 64 = 128, or 168 - 48 = 120 inside
    // a border of 8. Right to left counts back from the far end, so a progress of 1 - 38.5 / 128
    // leaves the window at 38.5. In the last case half of 240 - 64 is 88: the travel counts the
    // strip's own columns, although its 100 rows go onto 80.
    const Case cases[] = {
        {"start", 192, VideoPanDirection::leftToRight, 0, 0, 0},
        {"middle", 192, VideoPanDirection::leftToRight, 0.5, 0, 64},
        {"end", 192, VideoPanDirection::leftToRight, 1, 0, 128},
        {"right to left starts at the far end", 192, VideoPanDirection::rightToLeft, 0, 0, 128},
        {"narrow strip has no travel", 40, VideoPanDirection::leftToRight, 1, 0, 0},
        {"inside a border", 168, VideoPanDirection::leftToRight, 1, 8, 120},
        {"between pixels", 192, VideoPanDirection::leftToRight, 0.3, 0, 38},
        {"half a pixel on", 192, VideoPanDirection::rightToLeft, 1 - 38.5 / 128, 0, 38},
        {"scaled to the frame's height", 240, VideoPanDirection::leftToRight, 0.5, 0, 88, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Slide slide = solidSlide("s", "#000000", SlideLayout::splitFocus, 3);
        Project project = tinyProject({slide});
        project.border = BorderSettings{c.borderWidth, "#FFFF00", 0};
        const int inset = int(c.borderWidth);
        // By default the strip is as high as the content, 80 or 64 rows inside the border, so its
        // height needs no scaling.
        const QImage strip =
            codedStrip(c.stripWidth, c.stripHeight > 0 ? c.stripHeight : 80 - 2 * inset);
        const auto frame = PanoramaPan::makeStripFrameImage(strip, slide, project, c.direction,
                                                            c.progress, 64, 80);
        ASSERT_TRUE(frame.hasValue());
        // The tolerance of 1 lets offsets such as 38.4 and 38.5 settle on either neighbouring
        // column.
        EXPECT_NEAR(qRed(frame->pixel(inset, 40)), c.redAtContentLeft, 1);
        // Without a border the window is the strip drawn where its target says, which the
        // export resamples instead of drawing.
        const auto target =
            PanoramaPan::BoundaryFrame::stripWindow(strip, slide, c.direction, c.progress, 64, 80)
                .sourceTarget(project, QSize(64, 80));
        // A bordered frame is more than one placed picture, so it offers no target and the
        // comparison below does not apply.
        if (inset > 0) {
            EXPECT_EQ(frame->pixel(1, 1), qRgb(255, 255, 0));
            EXPECT_FALSE(target.has_value());
            continue;
        }
        ASSERT_TRUE(target.has_value());
        // The exact match also demands a whole-numbered left edge, even where the progress gives
        // 38.4.
        if (target->size() == QSizeF(strip.size())) { // on whole pixels, where drawing puts it
            EXPECT_EQ(-target->left(), double(qRed(frame->pixel(0, 40))));
        }
        QImage drawn(64, 80, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::black);
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(*target, strip);
        painter.end();
        EXPECT_EQ(drawn, *frame);
    }
    const PanoramaPan::Frames none;
    const VideoTimeline timeline;
    const Project project = tinyProject({});
    VideoFrameProvider provider(project, SlideRenderer(), nullptr);
    const PanoramaPan::BoundaryContext context{none, timeline, project, provider, 64, 80};
    // An index outside the frames is reported as noFrames, here with an empty list.
    const auto outside = PanoramaPan::boundaryImage(-1, 0, context, 0, std::nullopt);
    ASSERT_FALSE(outside.hasValue());
    EXPECT_EQ(outside.error().reason, VideoExportError::Reason::noFrames);
}

TEST(PanoramaPan, EnteringFrameOfAPanDrawsAsTheImageDrawnAtOnce)
{
    Project project = tinyProject(
        {solidSlide("a", "#FF0000"), solidSlide("s3", "#00FF00", SlideLayout::splitFocus, 3),
         solidSlide("s2", "#0000FF", SlideLayout::splitFocus, 2), solidSlide("b", "#FFFFFF")});
    // A mark off the centre, so the motion and the window's place show in the pixels.
    for (const qsizetype s : {2, 3}) {
        ShapeOverlay mark;
        mark.id = QStringLiteral("mark");
        mark.frame = UnitRect{0.1, 0.2, 0.3, 0.25};
        mark.fillColorHex = QStringLiteral("#202020");
        project.slides[s].shapeOverlays.append(mark);
        project.slides[s].normalizeCanvasObjectOrder();
    }
    project.video.kenBurns = KenBurnsSettings{true, KenBurnsMotion::pushIn, 1.2};
    const auto frames = VideoTimeline::frameDescriptors(project);
    const VideoTimeline timeline = VideoTimeline::build(frames, project, 10);
    VideoFrameProvider provider(project, SlideRenderer(), nullptr);
    const PanoramaPan::BoundaryContext context{frames, timeline, project, provider, 64, 80};
    const ConsumedPanFrameCounts consumed;
    // Asks for frame j of an 8-frame fade as the leaving pan sees it. The result has three
    // outcomes: an error, success with nothing to draw, or a frame that is drawn later.
    const auto entering = [&](const PanoramaTransitionTarget& target, qint64 j) {
        return PanoramaPan::outgoingTransitionFrame(target, T::fade, j, 8, context, 0, consumed);
    };

    // One scratch image serves every draw below, so pixels left over from the previous slide or
    // strip would break the comparisons.
    QImage scratch;
    for (qint64 j : {0, 3, 7}) {
        SCOPED_TRACE(j);
        const auto slide = entering(PanoramaTransitionTarget::ofFrame(6), j);
        ASSERT_TRUE(slide.hasValue() && slide->has_value());
        EXPECT_EQ((*slide)->kind, PanoramaPan::BoundaryFrame::Kind::kenBurns);
        const auto atOnce = PanoramaPan::boundaryImage(
            6, KenBurns::incomingTransitionProgress(6, j, timeline, frames), context, 0,
            KenBurnsTransitionContext{T::fade, false, j, 8});
        ASSERT_TRUE(atOnce.hasValue());
        EXPECT_EQ((*slide)->draw(project, scratch), *atOnce);
        // Without this, two routes that both stood still would pass as equal.
        if (j > 0) { // the motion moves on
            EXPECT_NE(*atOnce, PanoramaPan::boundaryImage(6, 0, context, 0, std::nullopt).value());
        }

        const auto pan = entering(PanoramaTransitionTarget::ofPanoramaStart(4), j);
        ASSERT_TRUE(pan.hasValue() && pan->has_value());
        EXPECT_EQ((*pan)->kind, PanoramaPan::BoundaryFrame::Kind::stripWindow);
        const auto strip = provider.panoramaStrip(frames.at(4), 0);
        ASSERT_TRUE(strip.hasValue());
        // Progress is j over the index of the pan's last frame, counting the frames of both
        // transitions and the still frames of 4 and 5. The entering pan is thus already moving
        // during the fade, from 0 at j = 0.
        const auto window = PanoramaPan::makeStripFrameImage(
            *strip, project.slides.at(2), project, *timeline.segments.at(4).panToNext,
            double(j) /
                double(PanoramaPan::incomingPanoramaTransitionBudget(4, timeline, frames) +
                       timeline.segments.at(4).stillFrameCount +
                       timeline.segments.at(5).stillFrameCount +
                       PanoramaPan::outgoingPanoramaTransitionBudget(5, timeline, frames) - 1),
            64, 80);
        ASSERT_TRUE(window.hasValue());
        EXPECT_EQ((*pan)->draw(project, scratch), *window);
    }
    const QImage black(64, 80, QImage::Format_ARGB32_Premultiplied);
    const auto image = entering(PanoramaTransitionTarget::ofImage(black), 0);
    ASSERT_TRUE(image.hasValue() && image->has_value());
    // Equal cache keys mean the given image is handed on sharing its data, neither copied nor
    // painted on; its pixels play no part.
    EXPECT_EQ((*image)->draw(project, scratch).cacheKey(), black.cacheKey());
    // An empty target is no failure: the call succeeds and holds no frame.
    const auto none = entering(PanoramaTransitionTarget{}, 0);
    ASSERT_TRUE(none.hasValue());
    EXPECT_FALSE(none->has_value());
    // Frame 7 is one past the last index, 6.
    const auto outside = entering(PanoramaTransitionTarget::ofFrame(7), 0);
    ASSERT_FALSE(outside.hasValue());
    EXPECT_EQ(outside.error().reason, VideoExportError::Reason::noFrames);
}
