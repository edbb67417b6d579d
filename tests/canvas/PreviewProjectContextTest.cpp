/*
 * Checks the digest that the preview takes from a project: slide positions in panels, asset lookup
 * and a key that describes the assets. The first tests build the context directly, with ordinary,
 * empty and duplicate data. The last one goes through the store, which keeps a context between
 * calls and rebuilds it when something the digest covers has changed; its build count shows which
 * edits do so.
 */
#include "canvas/PreviewProjectContext.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

Slide slide(const QString& id, SlideLayout layout = SlideLayout::singleImage, qint64 span = 1)
{
    Slide s;
    s.id = id;
    s.layout = layout;
    s.span = span;
    return s;
}

Project project()
{
    Project p;
    p.id = "project-1";
    // Spans of 1, 1 and 3 make five panels. Positions count from 1 and include their end, so s3
    // covers 3 to 5.
    p.slides = QList<Slide>{slide("s1"), slide("s2"), slide("s3", SlideLayout::splitFocus, 3)};
    p.assets = {Asset::make("a1", AssetSource::managedFile("Assets/a.png"), MediaType::image,
                            QStringLiteral("a.png"), 10, 20),
                Asset::make("a2", AssetSource::remoteURL("https://e.x/v"), MediaType::video)};
    return p;
}

} // namespace

TEST(PreviewProjectContextTest, DigestsPositionsAndAssets)
{
    const PreviewProjectContext context(project());
    EXPECT_EQ(context.totalPanelCount, 5);
    ASSERT_TRUE(context.position("s3"));
    EXPECT_EQ(context.position("s3")->start, 3);
    EXPECT_EQ(context.position("s3")->end, 5);
    EXPECT_EQ(context.panelCount("s3"), 3);
    // An unknown slide counts as one panel, even in an empty project, though it has no position.
    EXPECT_EQ(context.panelCount("missing"), 1);
    ASSERT_NE(context.asset(QStringLiteral("a1")), nullptr);
    EXPECT_EQ(context.asset(std::nullopt), nullptr);
    EXPECT_EQ(context.asset(QStringLiteral("nope")), nullptr);
    // Fields are joined by one bar and assets by two. The second asset has no file name, which
    // leaves an empty field and so a double bar inside its entry as well.
    EXPECT_EQ(context.assetPreheatKey, "a1|image|10x20|a.png|managed|Assets/a.png|local||"
                                       "a2|video|0x0||remote|https://e.x/v|local");

    Project empty;
    const PreviewProjectContext none(empty);
    EXPECT_EQ(none.totalPanelCount, 0);
    EXPECT_TRUE(none.positionsBySlideId.isEmpty());
    EXPECT_EQ(none.panelCount("x"), 1);
    EXPECT_EQ(PreviewProjectContext::assetKey({}), "");
}

TEST(PreviewProjectContextTest, DuplicateIdsKeepTheFirst)
{
    Project p = project();
    p.assets.append(
        Asset::make("a1", AssetSource::managedFile("Assets/other.png"), MediaType::image));
    p.slides.append(slide("s1", SlideLayout::splitFocus, 2));
    const PreviewProjectContext context(p);
    EXPECT_EQ(context.asset(QStringLiteral("a1"))->source.value, "Assets/a.png");
    EXPECT_EQ(context.position("s1")->start, 1);
    // The second s1 cannot be looked up, but its span of 2 still counts: 5 + 2 = 7.
    EXPECT_EQ(context.totalPanelCount, 7);
}

TEST(PreviewProjectContextTest, StoreRebuildsOnlyWhenTheDigestChanges)
{
    struct Case
    {
        const char* name;
        std::function<void(Project&)> edit;
        bool rebuilds;
    };
    // Edits to slide text must keep the cached context, while edits to layout, order, assets or
    // project settings must replace it. For a slide border or the giphy metadata, adding a default
    // value is enough to cause a rebuild.
    const Case cases[] = {
        {"slide title", [](Project& p) { p.slides[0].title = "New"; }, false},
        {"text block", [](Project& p) { p.slides[1].textBlocks.append(TextBlock()); }, false},
        {"slide border radius", [](Project& p) { p.slides[0].border = BorderSettings{}; }, true},
        {"layout", [](Project& p) { p.slides[0].layout = SlideLayout::title; }, true},
        {"span", [](Project& p) { p.slides[2].span = 2; }, true},
        {"collage preset", [](Project& p) { p.slides[0].collagePreset = "grid"; }, true},
        {"reorder slides", [](Project& p) { p.slides.move(0, 1); }, true},
        {"remove asset", [](Project& p) { p.assets.removeLast(); }, true},
        {"asset source", [](Project& p) { p.assets[0].source.value = "Assets/b.png"; }, true},
        {"giphy flag", [](Project& p) { p.assets[0].giphyMetadata = GiphyAssetMetadata{}; }, true},
        {"project border radius", [](Project& p) { p.border.cornerRadius = 12; }, true},
        {"guide mode", [](Project& p) { p.guideMode = GuideMode::thirds; }, true},
    };
    for (const Case& c : cases) {
        // Each case has its own store and project, so no edit or build count carries over.
        PreviewProjectContextStore store;
        Project p = project();
        store.context(p);
        store.context(p);
        // The second call with an unchanged project must reuse the first build; otherwise the
        // counts below would prove nothing.
        ASSERT_EQ(store.buildCount(), 1);
        c.edit(p);
        const PreviewProjectContext& context = store.context(p);
        EXPECT_EQ(store.buildCount(), c.rebuilds ? 2 : 1) << c.name;
        if (c.rebuilds)
            EXPECT_EQ(context.border, p.border) << c.name;
    }
    // The slide's own radius alone is not digested: the slide draws its own border.
    PreviewProjectContextStore store;
    Project p = project();
    // The border is there before the first build because gaining one causes a rebuild, as the
    // table shows. That leaves the radius as the only change between the two calls.
    p.slides[0].border = BorderSettings{};
    store.context(p);
    p.slides[0].border->cornerRadius = 8;
    store.context(p);
    EXPECT_EQ(store.buildCount(), 1);
}
