/*
 * Checks which panels and panorama strips the provider draws afresh and which come back from its
 * caches, with renderCount() as the evidence. Apart from the limits test, the project has one
 * overlay slide, frames[0], and one slide split over three panels, frames[1] to frames[3]. Each
 * image, strip or prefetch request can change the caches, so a count is only right after the
 * requests above it. Prefetched results are compared with those of a second provider that renders
 * on demand.
 */
#include "export/VideoFrameProvider.h"

#include <gtest/gtest.h>

#include "export/VideoTimeline.h"
#include "tests/export/ExportTestFixtures.h"

using namespace ExportTestFixtures;

namespace {

// Answers "animated" for every asset and draws a still for it.
class AlwaysAnimated final : public MediaOverlayFrameResolving
{
public:
    bool hasAnimatedFrames(const Asset&) const override { return true; }
    AssetImageResult image(const Asset&, double) const override
    {
        QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::green);
        return std::optional<QImage>(image);
    }
};

// The overlay and the asset meet through the id "gif", so both have to change together. The split
// slide is there in either variant, which gives the tests still panels beside a slide that may be
// animated.
Project projectWithOverlay(bool visible)
{
    Slide slide = solidSlide("gif-slide", "#204060");
    MediaOverlay overlay;
    overlay.id = "overlay";
    overlay.assetId = "gif";
    overlay.kind = MediaOverlayKind::gif;
    overlay.frame = UnitRect{0.25, 0.25, 0.5, 0.5};
    overlay.isVisible = visible;
    slide.mediaOverlays = {overlay};
    Project project =
        tinyProject({slide, solidSlide("split", "#802020", SlideLayout::splitFocus, 3)});
    Asset asset;
    asset.id = "gif";
    project.assets = {asset};
    return project;
}

} // namespace

TEST(VideoFrameProvider, StillSlidesRenderOnceAndAnimatedOnesEveryTime)
{
    struct Case
    {
        const char* name;
        bool overlayVisible;
        bool withResolver;
        // Expected count after asking for the overlay slide at three different times: 3 means no
        // request came from the cache, 1 means the first render served the other two.
        qint64 rendersOfTheOverlaySlide;
    };
    const Case cases[] = {
        {"visible animated overlay", true, true, 3},
        {"hidden animated overlay is cached", false, true, 1},
        {"without a resolver everything is a still", true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Project project = projectWithOverlay(c.overlayVisible);
        const auto frames = VideoTimeline::frameDescriptors(project);
        ASSERT_EQ(frames.size(), 4);
        // Stays null in the last case, where the overlay is visible but nothing can say that it is
        // animated.
        std::shared_ptr<const MediaOverlayFrameResolving> resolver;
        if (c.withResolver)
            resolver = std::make_shared<AlwaysAnimated>();
        VideoFrameProvider provider(project, SlideRenderer(), resolver);
        for (double time : {0.0, 0.5, 1.0}) {
            const auto image = provider.image(frames[0], time);
            ASSERT_TRUE(image.hasValue());
            EXPECT_EQ(image->size(), QSize(64, 80));
        }
        EXPECT_EQ(provider.renderCount(), c.rendersOfTheOverlaySlide);

        // Two panels of one slide share a strip; each panel is cached under its own index.
        const qint64 before = provider.renderCount();
        for (int repeat = 0; repeat < 2; ++repeat) {
            ASSERT_TRUE(provider.panoramaStrip(frames[1], 0).hasValue());
            ASSERT_TRUE(provider.panoramaStrip(frames[2], 0).hasValue());
            ASSERT_TRUE(provider.image(frames[1], 0).hasValue());
            ASSERT_TRUE(provider.image(frames[2], 0).hasValue());
        }
        // Eight requests cost three renders: one strip for the slide and one image for each of the
        // two panels, all in the first round.
        EXPECT_EQ(provider.renderCount() - before, 3);
    }
}

TEST(VideoFrameProvider, AReleasedPanelLeavesTheCacheWithItsStripAndTheOthersStay)
{
    const Project project = projectWithOverlay(true);
    const auto frames = VideoTimeline::frameDescriptors(project);
    ASSERT_EQ(frames.size(), 4);
    VideoFrameProvider provider(project, SlideRenderer(), nullptr);
    const QImage first = *provider.image(frames[1], 0);
    ASSERT_TRUE(provider.image(frames[2], 0).hasValue());
    const QImage strip = *provider.panoramaStrip(frames[1], 0);
    ASSERT_EQ(provider.renderCount(), 3);

    provider.release(frames[1]);
    provider.release(VideoTimelineFrameDescriptor{0, "gone", 9, 0, 1}); // never cached
    ASSERT_TRUE(provider.image(frames[2], 0).hasValue());
    EXPECT_EQ(provider.renderCount(), 3);
    EXPECT_EQ(*provider.image(frames[1], 0), first); // drawn again, the same
    // Asked for through the other panel, the strip still has to be drawn anew, because releasing
    // frames[1] dropped the strip they share. Together with the panel above, that takes the count
    // from 3 to 5.
    EXPECT_EQ(*provider.panoramaStrip(frames[2], 0), strip);
    EXPECT_EQ(provider.renderCount(), 5);
}

TEST(VideoFrameProvider, LimitsAndFramesOutsideTheProject)
{
    Project project = tinyProject({solidSlide("a", "#FF0000")});
    project.resolution = {1080, 1920};
    VideoFrameProvider provider(project, SlideRenderer(), nullptr);
    // 1080 x 1920 is 2,073,600 pixels; the panel limit is three times that and the strip limit
    // eight times.
    EXPECT_EQ(provider.panelCacheLimit(), 6'220'800);
    EXPECT_EQ(provider.stripCacheLimit(), 16'588'800);

    // The project's one slide has index 0, so slide index 3 names nothing. Both requests have to
    // come back as an error value, not as an empty picture.
    VideoTimelineFrameDescriptor outside{0, "gone", 3, 0, 1};
    const auto image = provider.image(outside, 0);
    ASSERT_FALSE(image.hasValue());
    EXPECT_EQ(image.error().reason, VideoExportError::Reason::noFrames);
    EXPECT_EQ(image.error().description(), "No video frames could be rendered for this carousel.");
    EXPECT_FALSE(provider.panoramaStrip(outside, 0).hasValue());
}

TEST(VideoFrameProvider, PrefetchedPanelsAreRenderedOnceAndMatchOnesRenderedOnDemand)
{
    const Project project = projectWithOverlay(true);
    const auto frames = VideoTimeline::frameDescriptors(project);
    ASSERT_EQ(frames.size(), 4);
    const auto resolver = std::make_shared<AlwaysAnimated>();
    VideoFrameProvider onDemand(project, SlideRenderer(), resolver);
    VideoFrameProvider prefetching(project, SlideRenderer(), resolver);

    prefetching.prefetch(frames[0]); // animated: drawn at each frame's time, never ahead
    EXPECT_EQ(prefetching.renderCount(), 0);
    prefetching.prefetch(VideoTimelineFrameDescriptor{0, "gone", 9, 0, 1});
    EXPECT_EQ(prefetching.renderCount(), 0);

    prefetching.prefetch(frames[1]);
    prefetching.prefetch(frames[2]); // one at a time: the first is not taken yet
    // The count is read before the image is taken, so a prefetched render has to be counted by the
    // time prefetch() returns.
    EXPECT_EQ(prefetching.renderCount(), 1);
    for (int repeat = 0; repeat < 2; ++repeat) {
        // The first round takes the pending render and the second finds it in the cache; neither
        // may add to the count.
        const auto image = prefetching.image(frames[1], 0);
        ASSERT_TRUE(image.hasValue());
        EXPECT_EQ(*image, *onDemand.image(frames[1], 0));
    }
    EXPECT_EQ(prefetching.renderCount(), 1);

    prefetching.prefetch(frames[1]); // cached: nothing to draw
    EXPECT_EQ(prefetching.renderCount(), 1);
    // Accepted now, because taking frames[1] freed the single pending place; the same call was
    // passed over above.
    prefetching.prefetch(frames[2]);
    EXPECT_EQ(prefetching.renderCount(), 2);
    EXPECT_EQ(*prefetching.image(frames[2], 0), *onDemand.image(frames[2], 0));
    EXPECT_EQ(prefetching.renderCount(), 2);

    // Left pending when the provider goes: waited for, not read after it.
    prefetching.prefetch(frames[3]);
}

TEST(VideoFrameProvider, APrefetchedStripIsRenderedOnceAndMatchesOneRenderedOnDemand)
{
    const Project project = projectWithOverlay(true);
    const auto frames = VideoTimeline::frameDescriptors(project);
    const auto resolver = std::make_shared<AlwaysAnimated>();
    VideoFrameProvider onDemand(project, SlideRenderer(), resolver);
    VideoFrameProvider prefetching(project, SlideRenderer(), resolver);

    prefetching.prefetchStrip(frames[0]); // animated: drawn at each frame's time, never ahead
    EXPECT_EQ(prefetching.renderCount(), 0);
    prefetching.prefetchStrip(frames[1]);
    prefetching.prefetchStrip(frames[2]); // the same strip, already under way
    EXPECT_EQ(prefetching.renderCount(), 1);
    // Index 2 comes first, so the strip is taken through the panel whose own prefetch added
    // nothing; index 1 then gets it from the cache.
    for (const qsizetype panel : {2, 1}) { // either panel of the slide takes it
        const auto strip = prefetching.panoramaStrip(frames[panel], 0);
        ASSERT_TRUE(strip.hasValue());
        EXPECT_EQ(*strip, *onDemand.panoramaStrip(frames[1], 0));
    }
    EXPECT_EQ(prefetching.renderCount(), 1);
    prefetching.prefetchStrip(frames[1]); // cached: nothing to draw
    EXPECT_EQ(prefetching.renderCount(), 1);

    // Left pending when the provider goes: waited for, not read after it.
    VideoFrameProvider leaving(project, SlideRenderer(), resolver);
    // Declared last, this provider is destroyed first, so project and resolver are still alive
    // while it waits.
    leaving.prefetchStrip(frames[1]);
}
