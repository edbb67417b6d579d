#include <QBuffer>
#include <QPainter>

#include <atomic>
#include <gtest/gtest.h>

#include "MediaFixtures.h"
#include "SlideRendererFixtures.h"
#include "rendering/KeptPictureLayers.h"
#include "rendering/SlideRenderer.h"

using namespace SlideRendererFixtures;

namespace {

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kGreen = qRgb(0, 255, 0);

Asset imageAsset(const QString& id, const QByteArray& png)
{
    Asset asset;
    asset.id = id;
    asset.source = AssetSource::embeddedDataURL(MediaFixtures::dataURL(png));
    return asset;
}

// Red, green and blue thirds, side by side.
QByteArray stripesPNG()
{
    QImage image(300, 100, QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 100, 100, Qt::red);
    painter.fillRect(100, 0, 100, 100, Qt::green);
    painter.fillRect(200, 0, 100, 100, Qt::blue);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return bytes;
}

ShapeOverlay greyShape(const QString& id, UnitRect frame)
{
    ShapeOverlay shape;
    shape.id = id;
    shape.kind = ShapeOverlayKind::rectangle;
    shape.frame = frame;
    shape.fillColorHex = QStringLiteral("#646464");
    return shape;
}

} // namespace

TEST(SlideRendererPicture, SingleImageFillsAndDarkensByItsOverlay)
{
    Slide slide = plainSlide("s");
    slide.assetId = QStringLiteral("photo");
    slide.overlay = 0.5;
    Project project = projectWith({slide});
    project.assets = {imageAsset("photo", MediaFixtures::png({20, 20}, Qt::white))};
    const auto image = SlideRenderer().renderPanel(slide, project, {{100, 50}, 1}, 0, 1);
    ASSERT_TRUE(image.hasValue());
    EXPECT_TRUE(near(image->pixel(50, 25), qRgb(128, 128, 128)));
    EXPECT_TRUE(near(image->pixel(0, 0), qRgb(128, 128, 128)));
}

TEST(SlideRendererPicture, ResolverErrorsEndTheRender)
{
    Slide slide = plainSlide("s");
    slide.assetId = QStringLiteral("broken");
    Project project = projectWith({slide});
    Asset broken;
    broken.id = QStringLiteral("broken");
    broken.source = AssetSource::embeddedDataURL(QStringLiteral("data:image/png,nobase64"));
    project.assets = {broken};
    const auto frames = SlideRenderer().renderCarouselFrames(project, {{50, 50}, 1});
    ASSERT_FALSE(frames.hasValue());
    EXPECT_EQ(frames.error(), RenderingError::invalidDataURL());
}

TEST(SlideRendererPicture, ADamagedObjectPictureEndsTheRenderInsteadOfBeingLeftOut)
{
    // A photo cut in half, as a media overlay and as a shape's fill: the export refuses the
    // slide with the reason rather than drawing it without the picture.
    QImage photo(200, 160, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x, y, (x * y) % 255));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "jpeg", 90);
    const Asset cut = imageAsset("cut", jpeg.left(jpeg.size() / 2));
    const Asset whole = imageAsset("whole", jpeg);

    for (const bool asShape : {false, true}) {
        SCOPED_TRACE(asShape ? "shape fill" : "media overlay");
        for (const Asset* asset : {&whole, &cut}) {
            Slide slide = plainSlide("s");
            if (asShape) {
                ShapeOverlay shape = greyShape("shape", {0.1, 0.1, 0.5, 0.5});
                shape.fillMode = ShapeOverlayFillMode::image;
                shape.fillAssetId = asset->id;
                slide.shapeOverlays = {shape};
            } else {
                MediaOverlay overlay;
                overlay.id = QStringLiteral("overlay");
                overlay.assetId = asset->id;
                overlay.frame = {0.1, 0.1, 0.5, 0.5};
                slide.mediaOverlays = {overlay};
            }
            slide.canvasObjectOrder = {};
            Project project = projectWith({slide});
            project.assets = {*asset};
            const auto image = SlideRenderer().renderPanel(slide, project, {{100, 100}, 1}, 0, 1);
            if (asset == &whole) {
                EXPECT_TRUE(image.hasValue());
            } else {
                ASSERT_FALSE(image.hasValue());
                EXPECT_EQ(image.error().reason, RenderingError::Reason::imageDamaged);
            }
        }
    }
}

namespace {

std::atomic<int> g_painterWarnings{0};

void countPainterWarnings(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (message.startsWith(QStringLiteral("QPainter::")))
        ++g_painterWarnings;
}

} // namespace

TEST(SlideRendererPicture, ADamagedSlidePictureEndsTheRenderWithThePainterBalanced)
{
    QImage photo(120, 90, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x * 2, y * 2, (x * y) % 255));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "jpeg", 90);
    Slide slide = plainSlide("s");
    slide.assetId = QStringLiteral("cut");
    Project project = projectWith({slide});
    project.assets = {imageAsset("cut", jpeg.left(jpeg.size() / 2))};

    g_painterWarnings = 0;
    const QtMessageHandler previous = qInstallMessageHandler(countPainterWarnings);
    const auto image = SlideRenderer().renderPanel(slide, project, {{100, 100}, 1}, 0, 1);
    qInstallMessageHandler(previous);
    ASSERT_FALSE(image.hasValue());
    EXPECT_EQ(image.error().reason, RenderingError::Reason::imageDamaged);
    EXPECT_EQ(g_painterWarnings, 0);
}

TEST(SlideRendererPicture, SplitFocusPanelsShowTheirThirdOfTheImage)
{
    Slide slide = plainSlide("split", SlideLayout::splitFocus);
    slide.span = 3;
    slide.assetId = QStringLiteral("wide");
    Project project = projectWith({slide});
    project.assets = {imageAsset("wide", stripesPNG())};
    const SlideRenderer renderer;
    const QRgb expected[] = {kRed, kGreen, kBlue};
    for (qint64 i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto panel = renderer.renderPanel(slide, project, {{100, 100}, 1}, i, 3);
        ASSERT_TRUE(panel.hasValue());
        EXPECT_TRUE(near(panel->pixel(50, 50), expected[i], 4));
    }
    const auto strip = renderer.renderPanoramaStrip(slide, project, {{100, 100}, 1}, 3);
    ASSERT_TRUE(strip.hasValue());
    EXPECT_TRUE(near(strip->pixel(250, 50), kBlue, 4));
}

TEST(SlideRendererPicture, CollageDrawsLowerZIndexUnderneath)
{
    QHash<QString, CollagePresetRegistry::AreaBuilder> builders;
    for (const bool redOnTop : {true, false}) {
        SCOPED_TRACE(redOnTop);
        builders.insert("classic-2x2", [redOnTop](const QSizeF&) {
            CollageArea first, second;
            first.rect = QRectF(10, 10, 60, 60);
            first.zIndex = redOnTop ? 1 : 0;
            second.rect = QRectF(40, 40, 60, 60);
            return QList<CollageArea>{first, second};
        });
        const SlideRenderer renderer(
            nullptr, CollagePresetRegistry(CollagePresetRegistry::defaultPresets(), builders));
        Slide slide = plainSlide("c", SlideLayout::collage);
        slide.collagePreset = QStringLiteral("classic-2x2");
        CollageCell red, blue;
        red.id = "red";
        red.assetId = QStringLiteral("r");
        blue.id = "blue";
        blue.assetId = QStringLiteral("b");
        slide.cells = {red, blue};
        Project project = projectWith({slide});
        project.assets = {imageAsset("r", MediaFixtures::png({8, 8}, Qt::red)),
                          imageAsset("b", MediaFixtures::png({8, 8}, Qt::blue))};
        const auto image = renderer.renderPanel(slide, project, {{110, 110}, 1}, 0, 1);
        ASSERT_TRUE(image.hasValue());
        EXPECT_TRUE(near(image->pixel(55, 55), redOnTop ? kRed : kBlue, 4));
        EXPECT_TRUE(near(image->pixel(20, 20), kRed, 4));
        EXPECT_TRUE(near(image->pixel(90, 90), kBlue, 4));
    }
}

TEST(SlideRendererPicture, ObjectsFromTheFirstVisibleTextAreNotSharpened)
{
    // Two grey shapes on a lighter background; sharpening leaves a bright halo beside an edge.
    // The text block between them in canvas order puts the second one after sharpening.
    Slide slide = plainSlide("s");
    slide.background = SlideBackground::solid(QStringLiteral("#A0A0A0"));
    slide.shapeOverlays = {greyShape("below", {0.1, 0.1, 0.3, 0.3}),
                           greyShape("above", {0.6, 0.1, 0.3, 0.3})};
    slide.textBlocks = {textBlock("t", "T", {0.1, 0.8, 0.2, 0.1})};
    slide.canvasObjectOrder = {{CanvasObjectReferenceKind::shapeOverlay, "below"},
                               {CanvasObjectReferenceKind::textBlock, "t"},
                               {CanvasObjectReferenceKind::shapeOverlay, "above"}};
    Project project = projectWith({slide});
    project.sharpening = 1;
    const auto image = SlideRenderer().renderPanel(slide, project, {{200, 200}, 1}, 0, 1);
    ASSERT_TRUE(image.hasValue());
    // One pixel left of each shape's left edge (x 20 and 120), mid-height.
    EXPECT_GT(qRed(image->pixel(19, 50)), 0xA0 + 4);
    EXPECT_TRUE(near(image->pixel(119, 50), qRgb(0xA0, 0xA0, 0xA0), 1));
    EXPECT_TRUE(near(image->pixel(150, 50), qRgb(0x64, 0x64, 0x64), 1));
}

TEST(SlideRendererPicture, BorderKeepsItsExactColourAfterSharpeningAndGrain)
{
    for (const double radius : {0.0, 12.0}) {
        SCOPED_TRACE(radius);
        Slide slide = plainSlide("s");
        slide.assetId = QStringLiteral("photo");
        slide.border = border(10, QStringLiteral("#FF0000"), radius);
        slide.imageLook.grainAmount = 100;
        Project project = projectWith({slide});
        project.sharpening = 1;
        project.assets = {imageAsset("photo", stripesPNG())};
        const auto image = SlideRenderer().renderPanel(slide, project, {{120, 80}, 2}, 0, 1);
        ASSERT_TRUE(image.hasValue());
        ASSERT_EQ(image->size(), QSize(240, 160));
        // Bands 20 pixels thick; every pixel of them exactly the border colour.
        for (int y = 0; y < 160; ++y)
            for (int x : {0, 5, 19, 220, 239})
                ASSERT_EQ(image->pixel(x, y), kRed) << x << "," << y;
        for (int x = 0; x < 240; ++x)
            for (int y : {0, 19, 140, 159})
                ASSERT_EQ(image->pixel(x, y), kRed) << x << "," << y;
        // Inside, the grain has moved the picture's pixels off their flat colours.
        int changed = 0;
        for (int x = 30; x < 70; ++x)
            changed += image->pixel(x, 80) != image->pixel(30, 80);
        EXPECT_GT(changed, 0);
    }
}

TEST(SlideRendererPicture, AKeptPictureLayerGivesTheSamePixelsAsDrawingThePictureAgain)
{
    // Framed and unframed, under sharpening, a creative effect and grain: renders from the kept
    // layer, before and after the objects move, are those drawn from scratch.
    for (const double width : {0.0, 10.0}) {
        SCOPED_TRACE(width);
        Slide slide = plainSlide("s");
        slide.assetId = QStringLiteral("photo");
        slide.border = border(width, QStringLiteral("#FF0000"), 8);
        slide.imageLook.grainAmount = 60;
        slide.imageLook.creativeEffect =
            CreativeEffect::freshlySelected(QStringLiteral("analog-heat"));
        slide.shapeOverlays = {greyShape("card", {0.1, 0.1, 0.3, 0.3})};
        slide.textBlocks = {textBlock("t", "T", {0.1, 0.7, 0.2, 0.2})};
        slide.normalizeCanvasObjectOrder();
        Project project = projectWith({slide});
        project.sharpening = 1;
        project.assets = {imageAsset("photo", stripesPNG())};
        const RenderOptions options{{120, 80}, 2};
        auto layers = std::make_shared<KeptPictureLayers>();
        layers->use(QStringLiteral("picture"));
        SlideRenderer kept;
        kept.setKeptPictureLayers(layers, QStringLiteral("picture"));
        for (const double x : {0.1, 0.5}) {
            slide.shapeOverlays[0].frame.x = x;
            const auto fresh = SlideRenderer().renderPanel(slide, project, options, 0, 1);
            const auto fromLayer = kept.renderPanel(slide, project, options, 0, 1);
            ASSERT_TRUE(fresh && fromLayer);
            EXPECT_TRUE(layers->holds(QStringLiteral("picture")));
            EXPECT_EQ(*fromLayer, *fresh) << x;
        }
        // Layers of another key are never drawn from: the picture is drawn again.
        layers->use(QStringLiteral("other picture"));
        project.assets = {imageAsset("photo", MediaFixtures::png({300, 100}, Qt::blue))};
        kept.setKeptPictureLayers(layers, QStringLiteral("other picture"));
        const auto fresh = SlideRenderer().renderPanel(slide, project, options, 0, 1);
        const auto fromLayer = kept.renderPanel(slide, project, options, 0, 1);
        ASSERT_TRUE(fresh && fromLayer);
        EXPECT_EQ(*fromLayer, *fresh);
    }
}
