#include "canvas/ComponentThumbnailImageCache.h"

#include <gtest/gtest.h>

#include "model/ComponentThumbnailLayout.h"
#include "model/ProjectEnvelope.h"
#include "model/StableHash.h"
#include "tests/canvas/ManualPreviewScheduler.h"

using namespace ComponentThumbnailImageCache;

namespace {

CanvasComponent shapeComponent(double x = 0.1)
{
    ShapeOverlay shape;
    shape.id = "shape-1";
    shape.frame = UnitRect{x, 0.2, 0.3, 0.3};
    shape.fillMode = ShapeOverlayFillMode::image;
    shape.fillAssetId = "asset-1";
    return CanvasComponent{"c", "Card", {CanvasComponentObject(shape)}, std::nullopt};
}

Project projectWithImage()
{
    Project project = ProjectEnvelope::emptyProject("Test").state.project;
    project.assets = {
        Asset::make("asset-1", AssetSource::managedFile("Assets/a.png"), MediaType::image,
                    QString("a.png"), 10, 10),
        Asset::make("asset-2", AssetSource::managedFile("Assets/b.png"), MediaType::image)};
    return project;
}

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
    EXPECT_TRUE(key.endsWith("::88x66::1080x1350"));

    QByteArray middle = bytes;
    middle[500] = 'y';
    QByteArray head = bytes;
    head[0] = 'y';
    QByteArray tail = bytes;
    tail[999] = 'y';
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

TEST(ComponentThumbnailImageCache, LoaderRendersMissesInTheBackgroundOnce)
{
    ManualPreviewScheduler scheduler;
    Cache cache(kMaximumPixels);
    ComponentThumbnailLoader loader(scheduler, cache);
    Project project = ProjectEnvelope::emptyProject("Test").state.project;
    ShapeOverlay shape;
    shape.id = "s";
    const CanvasComponent component{"c", "Card", {CanvasComponentObject(shape)}, std::nullopt};

    int ready = 0;
    EXPECT_FALSE(loader.image(component, project, {}, [&] { ++ready; }));
    EXPECT_FALSE(loader.image(component, project, {}, [&] { ++ready; }));
    EXPECT_EQ(scheduler.background.size(), 1u);
    scheduler.runAllBackground();
    scheduler.deliverMain();
    EXPECT_EQ(ready, 1);
    const auto image = loader.image(component, project, {}, {});
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(88, 66));
    EXPECT_TRUE(scheduler.background.empty());

    const CanvasComponent empty{"e", "Empty", {}, std::nullopt};
    EXPECT_FALSE(loader.image(empty, project, {}, {}));
    EXPECT_TRUE(scheduler.background.empty());
}
