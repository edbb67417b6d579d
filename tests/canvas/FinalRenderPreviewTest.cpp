/*
 * Checks the preview that shows a slide as the final render would draw it. The fingerprint tests
 * settle which edits call for a new render. The store tests follow a request through its stages: a
 * 90 ms wait that each newer request restarts, one render running with at most one waiting, and
 * delivery, where a result for an outdated key is dropped. A stub renderer and a manual clock make
 * each stage visible, and the last test runs the real renderer.
 */
#include "canvas/FinalRenderPreview.h"

#include <gtest/gtest.h>
#include <memory>

#include "ManualPreviewScheduler.h"

using namespace std::chrono_literals;

namespace {

// Two slides that differ only in id. The tests work on the first, and the second shows that
// changes to a neighbour do not matter.
Project project()
{
    Project p;
    p.id = "p";
    Slide a;
    a.id = "a";
    a.layout = SlideLayout::singleImage;
    Slide b = a;
    b.id = "b";
    p.slides = QList<Slide>{a, b};
    p.assets = {Asset::make("x", AssetSource::managedFile("Assets/x.png"), MediaType::image)};
    return p;
}

// The renderer notes each key as it runs, so rendered gives the order of actual renders, not of
// requests. It reads fail at that moment, so a test can switch between success and failure from
// one request to the next.
struct Fixture
{
    std::shared_ptr<ManualPreviewScheduler> scheduler = std::make_shared<ManualPreviewScheduler>();
    QStringList rendered;
    bool fail = false;
    std::unique_ptr<FinalRenderPreviewStore> store = std::make_unique<FinalRenderPreviewStore>(
        [this](const FinalRenderPreviewStore::Request& request)
            -> Expected<QList<RenderedPanel>, RenderingError> {
            rendered.append(request.key);
            if (fail)
                return Unexpected(RenderingError::invalidCanvasSize());
            QImage image(4, 5, QImage::Format_ARGB32_Premultiplied);
            return QList<RenderedPanel>{RenderedPanel{image, 0}};
        },
        scheduler);

    // The key is a free label here, not a fingerprint of the project, so tests can pose as an edit
    // while the content stays the same.
    void request(const QString& key)
    {
        const Project p = project();
        store->request({key, p, p.slides[0], {}, {}});
    }
};

} // namespace

TEST(FinalPreviewRenderFingerprintTest, KeyFollowsWhatTheRenderReads)
{
    const Project base = project();
    const QString key = FinalPreviewRenderFingerprint::key(base, base.slides[0]);
    // The asset was made without a size, which reads 0x0.
    EXPECT_EQ(FinalPreviewRenderFingerprint::assetFingerprint(base.assets[0]),
              "x|image|0x0||managed:Assets/x.png");
    EXPECT_TRUE(key.startsWith("p::1080x1350::4:5::0.0|#FFFFFF|0.0::false||0.75::"))
        << key.toStdString();

    // The other slide's title and the project's sharpening stay out of the key, so neither calls
    // for a new render.
    Project other = base;
    other.slides[1].title = "changed";
    other.sharpening = 0.9;
    EXPECT_EQ(FinalPreviewRenderFingerprint::key(other, other.slides[0]), key);

    Project edited = base;
    edited.slides[0].title = "changed";
    EXPECT_NE(FinalPreviewRenderFingerprint::key(edited, edited.slides[0]), key);
    Project rounded = base;
    rounded.border.cornerRadius = 24;
    EXPECT_NE(FinalPreviewRenderFingerprint::key(rounded, rounded.slides[0]), key);
    // The slide names no asset, yet a new path for one in the project still moves the key.
    Project moved = base;
    moved.assets[0].source.value = "Assets/y.png";
    EXPECT_NE(FinalPreviewRenderFingerprint::key(moved, moved.slides[0]), key);
}

TEST(FinalRenderPreviewStoreTest, DebouncesAndTheLatestRequestWins)
{
    Fixture f;
    f.request("k1");
    // Nothing has been rendered yet, so there are no panels to show in the meantime.
    EXPECT_TRUE(f.store->showsProgressIndicator());
    f.scheduler->advance(50ms);
    f.request("k2");
    f.scheduler->advance(50ms);
    f.request("k3");
    // The requests came at 0, 50 and 100 ms, and each restarted the wait. With 90 ms to go from
    // the last, nothing runs at 189 ms and k3 starts at 190.
    f.scheduler->advance(89ms);
    EXPECT_TRUE(f.scheduler->background.empty());
    f.scheduler->advance(1ms);
    f.scheduler->settle();
    EXPECT_EQ(f.rendered, QStringList{"k3"});
    EXPECT_FALSE(f.store->isRendering());
    EXPECT_EQ(f.store->renderedKey(), "k3");
    EXPECT_EQ(f.store->panels().size(), 1);

    // The same key with panels shown renders nothing.
    f.request("k3");
    f.scheduler->settle();
    EXPECT_EQ(f.store->renderCount(), 1);
}

TEST(FinalRenderPreviewStoreTest, OneRunningOnePendingAndStaleResultsDropped)
{
    Fixture f;
    f.request("k1");
    f.scheduler->advance(90ms); // k1 runs
    ASSERT_EQ(f.scheduler->background.size(), 1u);
    f.request("k2");
    f.scheduler->advance(90ms); // k2 waits for k1
    f.request("k3");
    f.scheduler->advance(90ms); // k3 replaces k2
    EXPECT_EQ(f.scheduler->background.size(), 1u);
    f.scheduler->runAllBackground();
    f.scheduler->deliverMain(); // k1's result is stale; k3 starts
    EXPECT_TRUE(f.store->isRendering());
    EXPECT_FALSE(f.store->renderedKey());
    f.scheduler->settle();
    // The extra parentheses keep the comma in the list from splitting the macro's arguments.
    EXPECT_EQ(f.rendered, (QStringList{"k1", "k3"}));
    EXPECT_EQ(f.store->renderedKey(), "k3");
    EXPECT_FALSE(f.store->isRendering());
}

TEST(FinalRenderPreviewStoreTest, ErrorsClearPanelsAndAreNotRetriedOnRedraw)
{
    Fixture f;
    f.request("k1");
    f.scheduler->settle();
    ASSERT_EQ(f.store->panels().size(), 1);
    f.fail = true;
    f.request("k2");
    // Old panels stay while the new key renders, without the indicator.
    EXPECT_TRUE(f.store->isRendering());
    EXPECT_FALSE(f.store->showsProgressIndicator());
    f.scheduler->settle();
    EXPECT_TRUE(f.store->panels().isEmpty());
    EXPECT_EQ(f.store->errorMessage(), RenderingError::invalidCanvasSize().description());
    // A failure removes the panels but leaves the rendered key at the last success.
    EXPECT_EQ(f.store->renderedKey(), "k1");
    // The key that failed is remembered, so a redraw asking for it again leaves the count at 2.
    f.request("k2");
    f.scheduler->settle();
    EXPECT_EQ(f.store->renderCount(), 2);
    f.fail = false;
    // k1 is still the rendered key, but its panels are gone, so it has to render again. The
    // success also clears the error.
    f.request("k1");
    f.scheduler->settle();
    EXPECT_EQ(f.store->renderCount(), 3);
    EXPECT_FALSE(f.store->errorMessage());
}

TEST(FinalRenderPreviewStoreTest, RealRenderKeepsPanelsWithinTheLimit)
{
    Project p = project();
    p.resolution = {1080, 1350};
    p.slides[0].layout = SlideLayout::splitFocus;
    p.slides[0].span = 3;
    // The limit applies to each panel, not to the whole strip. 216 by 270 is a fifth of 1080 by
    // 1350 in both directions, so each of the three panels fills it exactly.
    const auto panels =
        FinalRenderPreviewStore::renderPanels({"k", p, p.slides[0], {}, QSize(216, 270)});
    ASSERT_TRUE(panels) << panels.error().description().toStdString();
    ASSERT_EQ(panels->size(), 3);
    for (const RenderedPanel& panel : *panels)
        EXPECT_EQ(panel.image.size(), QSize(216, 270));
}
