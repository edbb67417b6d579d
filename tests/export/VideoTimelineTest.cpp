/*
 * Checks how a project becomes a schedule of frame counts and how far the Ken Burns camera has
 * moved at a given frame of it. Projects start from bare slides with the project's transitions
 * off, and a test switches on what it needs before build() turns seconds into still, pan and
 * transition frames. The progress test hands the timeline and its descriptors on to KenBurns, and
 * the last test draws real pixels to confirm the direction of travel.
 */
#include "export/VideoTimeline.h"

#include <QPainter>

#include <algorithm>
#include <gtest/gtest.h>

#include "export/KenBurns.h"

namespace {

Slide slideWith(const QString& id, SlideLayout layout = SlideLayout::title, qint64 span = 1)
{
    Slide slide;
    slide.id = id;
    slide.layout = layout;
    slide.span = span;
    return slide;
}

Project projectWith(QList<Slide> slides)
{
    Project project = Project::empty(QStringLiteral("Timeline"));
    project.slides = std::move(slides);
    project.video.entryTransition = SlideTransition::none;
    project.video.exitTransition = SlideTransition::none;
    return project;
}

} // namespace

TEST(VideoTimeline, FloorsDefaultsAndFrameRates)
{
    struct Case
    {
        const char* name;
        // Runs after the project's slide duration is set to 4 seconds, so a case that leaves
        // durations alone holds 4 x 30 = 120 still frames at 30 fps.
        void (*configure)(Project&);
        qint64 frameRate;
        qint64 expectedRate, stillFrames, transitionFrames;
        bool pans = false;
    };
    // Seconds are multiplied by the rate and rounded, then raised to a floor. In the first case
    // 0.1 s would be 3 frames, but the quarter second is 0.25 x 30 = 7.5, which gives 8. The rate
    // is held between 1 and 120 before that, so 0 becomes 1 and 2 seconds are 2 frames.
    const Case cases[] = {
        {"short still holds a quarter second",
         [](Project& p) { p.slides[0].timing.duration = 0.1; }, 30, 30, 8, 0},
        {"rate below one", [](Project& p) { p.slides[0].timing.duration = 2; }, 0, 1, 2, 0},
        {"rate above 120", [](Project& p) { p.slides[0].timing.duration = 1; }, 240, 120, 120, 0},
        {"tiny transition",
         [](Project& p) {
             p.video.exitTransition = SlideTransition::fade;
             // 0.01 x 30 is a third of a frame at most, yet a transition that exists gets two
             // frames; the next case shows the same floor at one frame per second.
             p.video.exitTransitionDuration = 0.01;
         },
         30, 30, 120, 2},
        {"tiny transition at one fps",
         [](Project& p) {
             p.video.exitTransition = SlideTransition::fade;
             p.video.exitTransitionDuration = 0.01;
         },
         1, 1, 4, 2},
        {"non-positive duration takes the default",
         [](Project& p) {
             p.video.exitTransition = SlideTransition::fade;
             // Zero doesn't switch the transition off: fade falls back to its default, 24 frames
             // or 0.8 s at 30 fps.
             p.video.exitTransitionDuration = 0;
         },
         30, 30, 120, 24},
        {"slide transitions off ignore the slide's transition",
         [](Project& p) {
             p.video.usesSlideTransitions = false;
             p.slides[0].timing.transition = SlideTransition::wipeLeft;
             p.slides[0].timing.duration = 1;
         },
         30, 30, 30, 0},
        {"slide transitions on use them",
         [](Project& p) {
             p.video.usesSlideTransitions = true;
             p.video.exitTransitionDuration = 0; // the slide's transition brings its default
             p.slides[0].timing.transition = SlideTransition::wipeLeft;
             p.slides[0].timing.duration = 1;
         },
         30, 30, 30, 17},
        {"slide's exit duration without its own transition",
         [](Project& p) {
             p.video.usesSlideTransitions = true;
             p.video.exitTransition = SlideTransition::fade;
             p.slides[0].timing.exitTransitionDuration = 0.5;
         },
         30, 30, 120, 15},
        {"pan legs share the pan duration",
         [](Project& p) {
             // Replacing the slide comes first, since it would wipe out timing set before it.
             // Three panels make two legs, so 3 s gives 1.5 s or 45 frames each, and the fade
             // isn't used between panels.
             p.slides[0] = slideWith("a", SlideLayout::splitFocus, 3);
             p.slides[0].timing.panDuration = 3;
             p.video.exitTransition = SlideTransition::fade;
         },
         30, 30, 45, 0, true},
        {"pan legs hold at least a quarter second",
         [](Project& p) {
             p.slides[0] = slideWith("a", SlideLayout::splitFocus, 3);
             p.video.panDuration = 0.2;
         },
         30, 30, 8, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Project project = projectWith({slideWith("a"), slideWith("b")});
        project.video.slideDuration = 4;
        c.configure(project);
        const VideoTimeline timeline = VideoTimeline::build(project, c.frameRate);
        EXPECT_EQ(timeline.frameRate, c.expectedRate);
        ASSERT_GE(timeline.segments.size(), 2);
        EXPECT_EQ(timeline.segments[0].stillFrameCount, c.stillFrames);
        EXPECT_EQ(timeline.segments[0].transitionFrameCount, c.transitionFrames);
        EXPECT_EQ(timeline.segments[0].panToNext.has_value(), c.pans);
        EXPECT_EQ(timeline.segments.last().transitionToNext, SlideTransition::none);
    }
}

TEST(VideoTimeline, SplitFocusSlidePansAcrossItsPanels)
{
    Slide split = slideWith("split", SlideLayout::splitFocus, 3);
    split.timing.panDuration = 3;
    Project project = projectWith({split, slideWith("after")});
    project.video.slideDuration = 4;
    project.video.exitTransition = SlideTransition::fade;
    const VideoTimeline timeline = VideoTimeline::build(project, 30);
    ASSERT_EQ(timeline.segments.size(), 4);
    EXPECT_EQ(timeline.segments[0].stillFrameCount, 45);
    EXPECT_EQ(timeline.segments[1].stillFrameCount, 45);
    EXPECT_EQ(timeline.segments[2].stillFrameCount, 15); // min(slide duration, 0.5)
    EXPECT_TRUE(timeline.segments[0].panToNext.has_value());
    EXPECT_TRUE(timeline.segments[1].panToNext.has_value());
    EXPECT_FALSE(timeline.segments[2].panToNext.has_value());
    EXPECT_EQ(timeline.segments[0].transitionToNext, SlideTransition::none);
    EXPECT_EQ(timeline.segments[2].transitionToNext, SlideTransition::fade);
    EXPECT_EQ(timeline.outroTransition, SlideTransition::fade);
    // Two pan legs, the hold on the last panel, its fade, the slide "after" for 4 s and the outro
    // fade; the entry transition is none and adds no frames.
    EXPECT_EQ(timeline.outputFrameCount(), 45 + 45 + 15 + 24 + 120 + 24);

    // Rendered carousel frames schedule exactly like the project's own descriptors.
    QList<RenderedCarouselFrame> rendered;
    for (const VideoTimelineFrameDescriptor& d : VideoTimeline::frameDescriptors(project))
        rendered.append(
            {QImage(), d.globalIndex, d.slideId, d.slideIndex, d.panelIndex, d.panelCount});
    EXPECT_EQ(VideoTimeline::build(rendered, project, 30), timeline);
}

TEST(VideoTimeline, EmptyProjectAndTransitionMapping)
{
    Project empty = projectWith({});
    empty.video.entryTransition = SlideTransition::fade;
    empty.video.exitTransition = SlideTransition::wipeUp;
    const VideoTimeline timeline = VideoTimeline::build(empty, 30);
    EXPECT_TRUE(timeline.segments.isEmpty());
    EXPECT_EQ(timeline.introTransitionDuration, 0);
    // The two-frame floor holds even with a duration of 0, so these counts can't be taken as a
    // sign that there are slides.
    EXPECT_EQ(timeline.introTransitionFrameCount, 2);
    EXPECT_EQ(timeline.outroTransitionFrameCount, 2);

    EXPECT_EQ(videoTimelineTransition(SlideTransition::push), SlideTransition::pushLeft);
    EXPECT_EQ(videoTimelineTransition(SlideTransition::none), SlideTransition::none);
    EXPECT_EQ(allVideoTimelineTransitions().size(), 52);
    // Whichever transition the mapping swaps in, the default length must stay the same, or a
    // project's transition would change its length on the way into the timeline.
    for (const SlideTransition transition : allSlideTransitions()) {
        SCOPED_TRACE(rawValue(transition).toStdString());
        EXPECT_EQ(defaultDuration(videoTimelineTransition(transition)),
                  defaultDuration(transition));
    }
    EXPECT_EQ(defaultDuration(SlideTransition::smoothUp), 0.55);
    EXPECT_EQ(defaultDuration(SlideTransition::smoothLeft), 0.9);
}

TEST(KenBurns, AutomaticMotionIsStablePerSlide)
{
    // Literal values pin the hash: auto_ picks its motion from the slide id, so a different hash
    // could give the same slide another movement. An explicit motion is returned as it is.
    EXPECT_EQ(KenBurns::motionHash(""), 1469598103934665603ULL);
    EXPECT_EQ(KenBurns::resolvedMotion(KenBurnsMotion::auto_, ""), KenBurnsMotion::pullOut);
    EXPECT_EQ(KenBurns::motionHash("abc"), 16242233503745875709ULL);
    EXPECT_EQ(KenBurns::resolvedMotion(KenBurnsMotion::auto_, "abc"), KenBurnsMotion::bottomToTop);
    EXPECT_EQ(KenBurns::resolvedMotion(KenBurnsMotion::leftToRight, "abc"),
              KenBurnsMotion::leftToRight);
}

TEST(KenBurns, ProgressAndTransitionDamping)
{
    Project project = projectWith({slideWith("a"), slideWith("b")});
    project.video.slideDuration = 1;
    project.video.exitTransition = SlideTransition::pushLeft;
    project.video.exitTransitionDuration = 10.0 / 30;
    const auto frames = VideoTimeline::frameDescriptors(project);
    const VideoTimeline timeline = VideoTimeline::build(frames, project, 30);
    ASSERT_EQ(timeline.segments[0].transitionFrameCount, 10);
    // Run of slide a: 30 still + 10 outgoing frames.
    EXPECT_DOUBLE_EQ(KenBurns::stillProgress(0, 0, timeline, frames), 0);
    // The 40 frames run from index 0 to 39, so the last outgoing frame, not the last still one,
    // reaches 1.
    EXPECT_DOUBLE_EQ(KenBurns::stillProgress(0, 39, timeline, frames), 39.0 / 39);
    const double start = KenBurns::outgoingTransitionStartProgress(0, timeline, frames);
    const double raw = KenBurns::outgoingTransitionProgress(0, 9, timeline, frames);
    const KenBurnsTransitionContext last{SlideTransition::pushLeft, true, 9, 10};
    // At the last of ten frames a leaving slide keeps 30 percent of its movement beyond the
    // transition's start, while a context at the first frame passes raw through unchanged, as
    // checked below.
    EXPECT_NEAR(KenBurns::adjustedTransitionProgress(0, raw, last, timeline, frames),
                start + (raw - start) * 0.3, 1e-12);
    const KenBurnsTransitionContext first{SlideTransition::pushLeft, true, 0, 10};
    EXPECT_DOUBLE_EQ(KenBurns::adjustedTransitionProgress(0, raw, first, timeline, frames), raw);
    // For the entering slide the damping is strong at the first frame: 0.5 becomes 0.075, which is
    // 15 percent of it.
    const KenBurnsTransitionContext entering{SlideTransition::pixelize, false, 0, 10};
    EXPECT_NEAR(KenBurns::adjustedTransitionProgress(1, 0.5, entering, timeline, frames), 0.075,
                1e-12);

    Slide own = slideWith("x");
    // A slide's own settings win over the project's: x stays still though the project has the
    // effect on, while y has none of its own and follows the project.
    own.timing.kenBurns = KenBurnsSettings{false, KenBurnsMotion::pushIn, 1.1};
    Project off = projectWith({own, slideWith("y")});
    off.video.kenBurns.isEnabled = true;
    const auto offFrames = VideoTimeline::frameDescriptors(off);
    EXPECT_FALSE(KenBurns::shouldApply(offFrames[0], off));
    EXPECT_TRUE(KenBurns::shouldApply(offFrames[1], off));
}

TEST(KenBurns, TopToBottomShowsTheTopFirstAndTheBottomLast)
{
    // Each row of the panel has its own grey, so a row tells where the camera is.
    QImage panel(20, 100, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 100; ++y)
        std::fill_n(reinterpret_cast<QRgb*>(panel.scanLine(y)), 20, qRgb(y * 2, y * 2, y * 2));
    Slide slide = slideWith("s");
    // At a zoom of 1.25, 100 / 1.25 = 80 rows of the panel fit the frame. The camera starts over
    // rows 0 to 79, grey up to about 158, and ends over rows 20 to 99, grey about 40 to 198; the
    // limits below leave room for resampling.
    slide.timing.kenBurns = KenBurnsSettings{true, KenBurnsMotion::topToBottom, 1.25};
    const Project project = projectWith({slide});
    const auto frames = VideoTimeline::frameDescriptors(project);
    const auto render = [&](double progress) {
        QImage frame(20, 100, QImage::Format_ARGB32_Premultiplied);
        frame.fill(Qt::black);
        QPainter painter(&frame);
        KenBurns::drawFrame(painter, frame.size(), panel, frames[0], project, progress);
        return frame;
    };
    const QImage start = render(0);
    const QImage end = render(1);
    EXPECT_LE(qRed(start.pixel(10, 0)), 2);    // the panel's top row
    EXPECT_LT(qRed(start.pixel(10, 99)), 170); // not yet its bottom
    EXPECT_GE(qRed(end.pixel(10, 99)), 194);   // its bottom row at the end
    EXPECT_GT(qRed(end.pixel(10, 0)), 30);
}
