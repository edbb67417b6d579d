#include <gtest/gtest.h>

#include "MediaFixtures.h"
#include "SlideRendererFixtures.h"
#include "rendering/SlideRenderer.h"

using namespace SlideRendererFixtures;

namespace {

Asset embedded(const QString& id, const QString& dataURL)
{
    Asset asset;
    asset.id = id;
    asset.source = AssetSource::embeddedDataURL(dataURL);
    return asset;
}

Slide slideShowing(const QString& id, const QString& assetId)
{
    Slide slide = plainSlide(id);
    slide.assetId = assetId;
    return slide;
}

} // namespace

TEST(SlideRendererCarousel, FramesRenderedTogetherMatchFramesRenderedOneByOne)
{
    QList<Slide> slides;
    for (int i = 0; i < 9; ++i) {
        Slide slide = slideShowing(QStringLiteral("s%1").arg(i), QStringLiteral("photo"));
        slide.textBlocks = {
            textBlock("t", QStringLiteral("Slide %1").arg(i), {0.1, 0.1, 0.8, 0.3})};
        slide.imageLook.grainAmount = 30;
        slides.append(slide);
    }
    Project project = projectWith(slides);
    project.assets = {
        embedded("photo", MediaFixtures::dataURL(MediaFixtures::png({30, 20}, Qt::darkCyan)))};
    const SlideRenderer renderer;
    const RenderOptions options{{60, 75}, 1};
    const auto frames = renderer.renderCarouselFrames(project, options);
    ASSERT_TRUE(frames.hasValue());
    ASSERT_EQ(frames->size(), slides.size());
    for (qsizetype i = 0; i < slides.size(); ++i) {
        const auto alone = renderer.renderPanel(slides[i], project, options, 0, 1);
        ASSERT_TRUE(alone.hasValue());
        EXPECT_EQ((*frames)[i].image, *alone) << "frame " << i;
        EXPECT_EQ((*frames)[i].slideId, slides[i].id);
    }
}

TEST(SlideRendererCarousel, EarliestFailureWinsAndLaterFramesAreNotReported)
{
    // The second slide's asset is not Base64, the fourth's decodes to no image.
    Project project = projectWith({slideShowing("a", "good"), slideShowing("b", "broken"),
                                   slideShowing("c", "good"), slideShowing("d", "garbage"),
                                   slideShowing("e", "good")});
    project.assets = {embedded("good", MediaFixtures::dataURL(MediaFixtures::png({8, 8}, Qt::red))),
                      embedded("broken", QStringLiteral("data:image/png,nobase64")),
                      embedded("garbage", QStringLiteral("data:image/png;base64,AAAAAAAA"))};
    QList<qint64> reported;
    const auto frames = SlideRenderer().renderCarouselFrames(
        project, {{20, 20}, 1}, [&](const RenderedCarouselProgress& progress) {
            reported.append(progress.completedFrames);
        });
    ASSERT_FALSE(frames.hasValue());
    EXPECT_EQ(frames.error(), RenderingError::invalidDataURL());
    EXPECT_EQ(reported, QList<qint64>{1});
}
