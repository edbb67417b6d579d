#include "canvas/LayeredPreviewPainter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "ManualPreviewScheduler.h"
#include "canvas/PreviewAssetStore.h"

namespace {

struct Fixture
{
    std::shared_ptr<ManualPreviewScheduler> scheduler = std::make_shared<ManualPreviewScheduler>();
    PreviewAssetStore store{960,
                            [](const Asset&, qint64, const ManagedFileMap&) {
                                QImage image(40, 50, QImage::Format_ARGB32_Premultiplied);
                                image.fill(QColor(255, 0, 0));
                                return image;
                            },
                            scheduler};
    LayeredPreviewPainter painter{store};
    Project project;

    Fixture()
    {
        project.sharpening = 0;
        project.assets = {
            Asset::make("photo", AssetSource::managedFile("Assets/p.png"), MediaType::image)};
    }

    QImage draw(const Slide& slide)
    {
        QImage image(100, 125, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        painter.paint(p, slide, project, QSizeF(100, 125), 1, 1);
        return image;
    }
};

Slide photoSlide()
{
    Slide slide;
    slide.id = "s";
    slide.layout = SlideLayout::singleImage;
    slide.assetId = "photo";
    slide.background = SlideBackground::solid("#0000FF");
    return slide;
}

ShapeOverlay square(const QString& id, const QString& colour, UnitRect frame)
{
    ShapeOverlay shape;
    shape.id = id;
    shape.kind = ShapeOverlayKind::rectangle;
    shape.fillColorHex = colour;
    shape.frame = frame;
    return shape;
}

} // namespace

TEST(LayeredPreviewPainterTest, PhotoArrivesAfterTheStoreAnnouncesIt)
{
    Fixture f;
    const Slide slide = photoSlide();
    // Still decoding: the control background stands in for the picture.
    const QImage first = f.draw(slide);
    EXPECT_EQ(first.pixelColor(50, 60), QColor(255, 255, 255));
    f.scheduler->settle();
    const QImage second = f.draw(slide);
    EXPECT_EQ(second.pixelColor(50, 60), QColor(255, 0, 0));
    EXPECT_EQ(f.painter.baseLayerBuildCount(), 2);
}

TEST(LayeredPreviewPainterTest, ObjectChangesKeepTheBaseLayerAndFollowTheOrder)
{
    Fixture f;
    Slide slide = photoSlide();
    slide.shapeOverlays = {square("a", "#00FF00", {0.2, 0.2, 0.4, 0.4}),
                           square("b", "#000000", {0.3, 0.3, 0.4, 0.4})};
    slide.normalizeCanvasObjectOrder();
    f.draw(slide);
    f.scheduler->settle();
    QImage image = f.draw(slide);
    const int builds = f.painter.baseLayerBuildCount();
    // The later object lies on top where the two overlap.
    EXPECT_EQ(image.pixelColor(45, 55), QColor(0, 0, 0));
    EXPECT_EQ(image.pixelColor(25, 30), QColor(0, 255, 0));

    slide.shapeOverlays[1].frame.x = 0.5;
    image = f.draw(slide);
    EXPECT_EQ(f.painter.baseLayerBuildCount(), builds);
    EXPECT_EQ(image.pixelColor(45, 55), QColor(0, 255, 0));

    // An unchanged slide is drawn from the composed frame.
    const int frames = f.painter.frameBuildCount();
    f.draw(slide);
    EXPECT_EQ(f.painter.frameBuildCount(), frames);

    // A change under the objects builds the base again.
    slide.background = SlideBackground::solid("#FFFF00");
    slide.assetId.reset();
    image = f.draw(slide);
    EXPECT_EQ(f.painter.baseLayerBuildCount(), builds + 1);
    EXPECT_EQ(image.pixelColor(5, 5), QColor(255, 255, 0));
}
