/*
 * Checks the text key under which a component's thumbnail is cached, and the loader that renders a
 * missing thumbnail in the background. The key tests take a base key, change one input at a time
 * and compare: what the thumbnail shows must move the key, and the rest must leave it alone. The
 * loader test uses a manual scheduler, so the test itself decides when background work runs and
 * when its result is delivered.
 */
#include "canvas/ComponentThumbnailImageCache.h"

#include <functional>
#include <gtest/gtest.h>

#include "model/ComponentThumbnailLayout.h"
#include "model/ProjectEnvelope.h"
#include "model/StableHash.h"
#include "tests/canvas/ManualPreviewScheduler.h"

using namespace ComponentThumbnailImageCache;

namespace {

// One shape filled with asset-1. The x argument moves its frame, so two calls can give components
// that differ in position alone.
CanvasComponent shapeComponent(double x = 0.1)
{
    ShapeOverlay shape;
    shape.id = "shape-1";
    shape.frame = UnitRect{x, 0.2, 0.3, 0.3};
    shape.fillMode = ShapeOverlayFillMode::image;
    shape.fillAssetId = "asset-1";
    return CanvasComponent{"c", "Card", {CanvasComponentObject(shape)}, std::nullopt};
}

// The unedited components here refer to asset-1 only, so asset-2 and its file can change without
// reaching their keys. One edit further down points the media overlay at asset-2 instead.
Project projectWithImage()
{
    Project project = ProjectEnvelope::emptyProject("Test").state.project;
    project.assets = {
        Asset::make("asset-1", AssetSource::managedFile("Assets/a.png"), MediaType::image,
                    QString("a.png"), 10, 10),
        Asset::make("asset-2", AssetSource::managedFile("Assets/b.png"), MediaType::image)};
    return project;
}

// The bytes under test belong to asset-1's file, while the file of asset-2 stays the same 300
// bytes unless a test overwrites it.
ManagedFileMap files(QByteArray a)
{
    return {{"Assets/a.png", a}, {"Assets/b.png", QByteArray(300, 'b')}};
}

} // namespace

TEST(ComponentThumbnailImageCache, KeyFollowsWhatTheThumbnailShows)
{
    const QByteArray bytes(1000, 'x');
    const Project project = projectWithImage();
    const QString key = cacheKey(shapeComponent(), project, {88, 66}, files(bytes));
    EXPECT_TRUE(key.startsWith("component-thumbnail-v2::"));
    // The thumbnail size comes before the project's export resolution. No test code sets that
    // resolution, so 1080x1350 is what an empty project starts with.
    EXPECT_TRUE(key.endsWith("::88x66::1080x1350"));

    // The key tells files apart without depending on every byte. Of 1000 bytes, index 500 may
    // change and the key stays, while a change at index 0 or 999, or one byte added at the end,
    // must give another key.
    QByteArray middle = bytes;
    middle[500] = 'y';
    QByteArray head = bytes;
    head[0] = 'y';
    QByteArray tail = bytes;
    tail[999] = 'y';
    // The shape does not use the second asset, so renaming it must not cost a new thumbnail.
    Project otherAsset = project;
    otherAsset.assets[1].filename = "renamed.png";
    Project resized = project;
    resized.resolution = ExportResolution::story();
    Project described = project;
    described.assets[0].width = 20;

    EXPECT_EQ(cacheKey(shapeComponent(), project, {88, 66}, files(middle)), key);
    EXPECT_EQ(cacheKey(shapeComponent(), otherAsset, {88, 66}, files(bytes)), key);
    auto unreferenced = files(bytes);
    unreferenced["Assets/b.png"] = "changed";
    EXPECT_EQ(cacheKey(shapeComponent(), project, {88, 66}, unreferenced), key);

    // Each entry departs from the base call in a single input, so a failure points at the one
    // input the key has missed.
    const QString changed[] = {
        cacheKey(shapeComponent(), project, {88, 66}, files(head)),
        cacheKey(shapeComponent(), project, {88, 66}, files(tail)),
        cacheKey(shapeComponent(), project, {88, 66}, files(bytes + "z")),
        cacheKey(shapeComponent(), resized, {88, 66}, files(bytes)),
        cacheKey(shapeComponent(), described, {88, 66}, files(bytes)),
        cacheKey(shapeComponent(0.6), project, {88, 66}, files(bytes)),
        cacheKey(shapeComponent(), project, {60, 45}, files(bytes)),
    };
    for (const QString& other : changed)
        EXPECT_NE(other, key);
    EXPECT_EQ(StableHash::stableHash(QString()), "cbf29ce484222325");
}

namespace {

// A shape filled with the image, a text block, a media overlay and an icon.
CanvasComponent mixedComponent(
    const std::function<void(ShapeOverlay&, TextBlock&, MediaOverlay&, IconOverlay&)>& edit = {})
{
    ShapeOverlay shape;
    shape.id = "shape-1";
    shape.frame = UnitRect{0.1, 0.2, 0.3, 0.3};
    shape.fillMode = ShapeOverlayFillMode::image;
    shape.fillAssetId = "asset-1";
    TextBlock text;
    text.id = "text-1";
    text.text = "Headline";
    MediaOverlay media;
    media.id = "media-1";
    media.assetId = "asset-1";
    media.frame = UnitRect{0.5, 0.5, 0.2, 0.2};
    IconOverlay icon;
    icon.id = "icon-1";
    // The edit runs before the objects go into the component, so a test can change one field and
    // keep the others equal to the base. With no argument the function is empty, tests false and
    // is skipped; calling it would throw.
    if (edit)
        edit(shape, text, media, icon);
    return CanvasComponent{"c",
                           "Card",
                           {CanvasComponentObject(shape), CanvasComponentObject(text),
                            CanvasComponentObject(media), CanvasComponentObject(icon)},
                           std::nullopt};
}

} // namespace

TEST(ComponentThumbnailImageCache, KeyChangesWithEveryDrawnObjectField)
{
    const Project project = projectWithImage();
    const ManagedFileMap managed = files(QByteArray(1000, 'x'));
    // Project, size and files are fixed here, so a difference between two keys can come from the
    // component alone.
    const auto key = [&](const CanvasComponent& component) {
        return cacheKey(component, project, {88, 66}, managed);
    };
    const QString base = key(mixedComponent());
    // Built apart, so the objects share no data: equal components give the same key.
    EXPECT_EQ(key(mixedComponent()), base);
    CanvasComponent renamed = mixedComponent();
    // The component's name is not part of the picture, so a renamed component keeps its cached
    // thumbnail.
    renamed.name = "Other name";
    EXPECT_EQ(key(renamed), base);

    using Edit = std::function<void(ShapeOverlay&, TextBlock&, MediaOverlay&, IconOverlay&)>;
    // Some steps are small: the width goes from 0.3 to 0.31, and the text differs in its last
    // letter only. A key that rounded coarsely or cut the text short would fail here.
    const std::pair<const char*, Edit> edits[] = {
        {"shape frame", [](auto& s, auto&, auto&, auto&) { s.frame.width = 0.31; }},
        {"shape rotation", [](auto& s, auto&, auto&, auto&) { s.rotationDegrees = 1; }},
        {"shape colour", [](auto& s, auto&, auto&, auto&) { s.fillColorHex = "#000000"; }},
        {"shape fill",
         [](auto& s, auto&, auto&, auto&) { s.fillMode = ShapeOverlayFillMode::color; }},
        {"shape hidden", [](auto& s, auto&, auto&, auto&) { s.isVisible = false; }},
        {"text", [](auto&, auto& t, auto&, auto&) { t.text = "Headlinf"; }},
        {"text font", [](auto&, auto& t, auto&, auto&) { t.style.fontName = "Serif"; }},
        {"text size", [](auto&, auto& t, auto&, auto&) { t.style.fontSize = 48.5; }},
        {"text colour", [](auto&, auto& t, auto&, auto&) { t.style.colorHex = "#111112"; }},
        {"text opacity", [](auto&, auto& t, auto&, auto&) { t.opacity = 0.5; }},
        {"text order", [](auto&, auto& t, auto&, auto&) { t.zIndex = 3; }},
        {"media asset", [](auto&, auto&, auto& m, auto&) { m.assetId = "asset-2"; }},
        {"media kind", [](auto&, auto&, auto& m, auto&) { m.kind = MediaOverlayKind::gif; }},
        {"icon symbol", [](auto&, auto&, auto&, auto& i) { i.symbolName = "heart"; }},
        {"icon colour", [](auto&, auto&, auto&, auto& i) { i.colorHex = "#FF0000"; }},
    };
    for (const auto& [name, edit] : edits) {
        const QString edited = key(mixedComponent(edit));
        EXPECT_NE(edited, base) << name;
        // Asked again after the original, the edited version is not answered from memory.
        EXPECT_EQ(key(mixedComponent()), base) << name;
        EXPECT_EQ(key(mixedComponent(edit)), edited) << name;
    }

    // Swapping the first two objects keeps the same set, so this fails if the key ignores order.
    // Dropping the last one shows that the number of objects counts too.
    CanvasComponent reordered = mixedComponent();
    reordered.objects.swapItemsAt(0, 1);
    CanvasComponent shorter = mixedComponent();
    shorter.objects.removeLast();
    EXPECT_NE(key(reordered), base);
    EXPECT_NE(key(shorter), base);
    // The same objects under another id share a key.
    CanvasComponent copy = mixedComponent();
    copy.id = "copy";
    EXPECT_EQ(key(copy), base);
}

TEST(ComponentThumbnailImageCache, LoaderRendersMissesInTheBackgroundOnce)
{
    ManualPreviewScheduler scheduler;
    Cache cache(kMaximumPixels);
    ComponentThumbnailLoader loader(scheduler, cache);
    Project project = ProjectEnvelope::emptyProject("Test").state.project;
    ShapeOverlay shape;
    shape.id = "s";
    const CanvasComponent component{"c", "Card", {CanvasComponentObject(shape)}, std::nullopt};

    // Two views ask for the same new image: one render, and both are told.
    int firstReady = 0;
    int secondReady = 0;
    // An unset result means the image is not there yet. The first call queues the render, and the
    // later ones join it, which is why a single background task is expected after three calls.
    EXPECT_FALSE(loader.image(component, project, {}, [&] { ++firstReady; }));
    EXPECT_FALSE(loader.image(component, project, {}, [&] { ++secondReady; }));
    // An empty callback is allowed: the caller asks for the image but wants no notice.
    EXPECT_FALSE(loader.image(component, project, {}, {}));
    EXPECT_EQ(scheduler.background.size(), 1u);
    // Both steps are needed. The first runs the render, the second delivers its result to the main
    // side, and the counters are checked only after that.
    scheduler.runAllBackground();
    scheduler.deliverMain();
    EXPECT_EQ(firstReady, 1);
    EXPECT_EQ(secondReady, 1);
    const auto image = loader.image(component, project, {}, {});
    ASSERT_TRUE(image);
    // The calls name no thumbnail size, so 88 by 66 is the loader's own choice.
    EXPECT_EQ(image->size(), QSize(88, 66));
    EXPECT_TRUE(scheduler.background.empty());

    // A component without objects has nothing to draw: the loader returns no image and queues no
    // work, so asking repeatedly costs nothing.
    const CanvasComponent empty{"e", "Empty", {}, std::nullopt};
    EXPECT_FALSE(loader.image(empty, project, {}, {}));
    EXPECT_TRUE(scheduler.background.empty());
}
