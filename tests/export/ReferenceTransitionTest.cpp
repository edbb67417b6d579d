#include <QPainter>
#include <QTemporaryDir>

#include <cstring>
#include <gtest/gtest.h>

#include "export/OrderedFrameComposer.h"
#include "export/PanoramaPan.h"
#include "export/TransitionDrawing.h"
#include "export/VideoExporter.h"
#include "export/VideoFrameProvider.h"
#include "export/VideoTimeline.h"
#include "export/Yuv420Frame.h"
#include "tests/rendering/ReferenceFixtures.h"
#include "tests/rendering/ReferenceImages.h"

// Transition frames halfway through, composed as the video export composes them (its panels, the
// Ken Burns sides of the transition, the transition on the frame composer's black canvas), against
// tests/rendering/reference/. Regenerate after a deliberate change with BRELVO_UPDATE_REFERENCE=1
// (see ReferenceImages.h).

using namespace ReferenceFixtures;

namespace {

constexpr qint64 kWidth = 144;
constexpr qint64 kHeight = 180;

Project twoSlideVideo(SlideTransition transition)
{
    Slide first = slide("first", SlideLayout::singleImage);
    first.assetId = QStringLiteral("photo");
    first.textBlocks = {text("t1", QStringLiteral("One"), {0.1, 0.7, 0.8, 0.15},
                             QStringLiteral("Inter"), 160, QStringLiteral("#FFFFFF"))};
    first.normalizeCanvasObjectOrder();
    Slide second = slide("second", SlideLayout::title);
    second.background = SlideBackground::gradient(SlideBackgroundGradientPreset::softPastel);
    second.textBlocks = {text("t2", QStringLiteral("Two"), {0.1, 0.4, 0.8, 0.15},
                              QStringLiteral("DejaVu Sans"), 160, QStringLiteral("#1D3557"))};
    second.normalizeCanvasObjectOrder();
    Project project = ReferenceFixtures::project({first, second},
                                                 {imageAsset("photo", landscape({160, 200}, 210))});
    project.resolution.width = kWidth;
    project.resolution.height = kHeight;
    project.video.frameRate = 10;
    project.video.slideDuration = 1;
    // Without transitions of its own a slide leaves through the project's exit transition.
    project.video.entryTransition = SlideTransition::none;
    project.video.exitTransition = transition;
    project.video.exitTransitionDuration = 0.8;
    project.video.kenBurns.isEnabled = true;
    return project;
}

// The middle frame of the transition out of the first slide.
QImage halfwayFrame(SlideTransition slideTransition)
{
    const Project project = twoSlideVideo(slideTransition);
    const auto frames = VideoTimeline::frameDescriptors(project);
    const VideoTimeline timeline = VideoTimeline::build(frames, project, project.video.frameRate);
    VideoFrameProvider provider(project, SlideRenderer(), nullptr);
    const PanoramaPan::BoundaryContext context{frames,   timeline, project,
                                               provider, kWidth,   kHeight};
    const VideoTimelineSegment& segment = timeline.segments.at(0);
    const qint64 n = segment.transitionFrameCount;
    EXPECT_GE(n, 2);
    const qint64 j = n / 2;
    const double mediaTime = 0;
    const auto from = PanoramaPan::boundaryFrame(
        0, KenBurns::outgoingTransitionProgress(0, j, timeline, frames), context, mediaTime,
        KenBurnsTransitionContext{segment.transitionToNext, true, j, n});
    const auto to = PanoramaPan::boundaryFrame(
        1, KenBurns::incomingTransitionProgress(1, j, timeline, frames), context, mediaTime,
        KenBurnsTransitionContext{segment.transitionToNext, false, j, n});
    EXPECT_TRUE(from.hasValue() && to.hasValue());
    if (!from.hasValue() || !to.hasValue())
        return {};

    const QRectF target(0, 0, double(kWidth), double(kHeight));
    const SlideTransition transition = segment.transitionToNext;
    const double progress = double(j + 1) / double(n + 1);
    const auto draw = [&](QPainter& painter) {
        QImage scratch[2];
        TransitionDrawing::drawTransition(painter, from->draw(project, scratch[0]),
                                          to->draw(project, scratch[1]), transition, progress,
                                          target);
    };
    QImage frame(int(kWidth), int(kHeight), QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::black);
    QPainter painter(&frame);
    draw(painter);
    painter.end();

    // The export draws the same on the composer's canvas and hands on its YCbCr: the planes
    // must be those of the picture pinned here.
    Yuv420Frame delivered;
    {
        OrderedFrameComposer composer(QSize(int(kWidth), int(kHeight)), 2, 1,
                                      [&](Yuv420Frame f) -> Expected<void, VideoExportError> {
                                          delivered = std::move(f);
                                          return {};
                                      });
        EXPECT_TRUE(composer.appendDrawn(draw).hasValue());
        EXPECT_TRUE(composer.flush().hasValue());
    }
    const Yuv420Frame expected = Yuv420Frame::fromImage(frame, true);
    EXPECT_TRUE(!delivered.isNull() && delivered.byteCount() == expected.byteCount() &&
                std::memcmp(delivered.plane(0), expected.plane(0), size_t(expected.byteCount())) ==
                    0)
        << "the composer's frame is not the picture drawn here";
    return frame;
}

} // namespace

TEST(ReferenceTransition, HalfwayFramesMatchTheCheckedInPictures)
{
    const struct
    {
        SlideTransition transition;
        const char* name;
    } cases[] = {{SlideTransition::fade, "transition-fade-halfway"},
                 {SlideTransition::circleOpen, "transition-circle-open-halfway"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(ReferenceImages::matchesReference(halfwayFrame(c.transition),
                                                      QString::fromLatin1(c.name)));
    }
}

TEST(ReferenceTransition, ComposedTransitionsMatchTheirDrawing)
{
    // The export composes the pushes, covers, reveals, the zoom, the squeezes, the masked
    // transitions and the slides from the sides' converted pictures: its frame must be the drawn
    // one within resampling's rounding (a side is resampled once instead of drawn and then scaled
    // again), whichever way each side moves and whichever side the mask shows.
    const SlideTransition transitions[] = {
        SlideTransition::pushLeft,        SlideTransition::smoothRight,
        SlideTransition::coverUp,         SlideTransition::revealDown,
        SlideTransition::zoomIn,          SlideTransition::squeezeHorizontal,
        SlideTransition::coverLeft,       SlideTransition::squeezeVertical,
        SlideTransition::wipeLeft,        SlideTransition::circleOpen,
        SlideTransition::diagonalTopLeft, SlideTransition::rectCrop,
        SlideTransition::verticalClose,   SlideTransition::wipeBottomRight,
        SlideTransition::slideLeft,       SlideTransition::slideUp};
    for (const SlideTransition transition : transitions) {
        SCOPED_TRACE(int(transition));
        const Project project = twoSlideVideo(transition);
        const auto frames = VideoTimeline::frameDescriptors(project);
        const VideoTimeline timeline =
            VideoTimeline::build(frames, project, project.video.frameRate);
        const qint64 halfway = timeline.introTransitionFrameCount +
                               timeline.segments.at(0).stillFrameCount +
                               timeline.segments.at(0).transitionFrameCount / 2;
        QList<Yuv420Frame> exported;
        VideoExporter exporter;
        exporter.observeFrames([&](const Yuv420Frame& frame) { exported.append(frame); });
        QTemporaryDir dir;
        ASSERT_TRUE(exporter.exportProject(project, dir.filePath("video.mp4")).hasValue());
        ASSERT_GT(exported.size(), halfway);
        const Yuv420Frame drawn = Yuv420Frame::fromImage(halfwayFrame(transition), true);
        const Yuv420Frame& composed = exported[halfway];
        ASSERT_EQ(composed.byteCount(), drawn.byteCount());
        const int luma = int(kWidth * kHeight);
        double difference = 0;
        int far = 0;
        for (int at = 0; at < luma; ++at) {
            const int d = std::abs(composed.plane(0)[at] - drawn.plane(0)[at]);
            difference += d;
            far += d > 8 ? 1 : 0;
        }
        EXPECT_LT(difference / luma, 1.5);
        EXPECT_LT(far, luma / 100);
        double chroma = 0;
        for (int at = luma; at < composed.byteCount(); ++at)
            chroma += std::abs(composed.plane(0)[at] - drawn.plane(0)[at]);
        EXPECT_LT(chroma / (composed.byteCount() - luma), 1.5);
    }
}
