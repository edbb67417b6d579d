#include "rendering/SlideOverlayDrawing.h"

#include <QHash>

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "rendering/ImageVisibleBounds.h"

namespace {

using namespace RenderTestSupport;

const QSizeF kCanvas(100, 100);

struct FixedImages : AssetImageResolving
{
    QHash<QString, QImage> images;
    AssetImageResult image(const Asset& asset) const override
    {
        if (!images.contains(asset.id))
            return Unexpected(RenderingError::imageDecodeFailed());
        return std::optional<QImage>(images.value(asset.id));
    }
};

struct FixedFrames : MediaOverlayFrameResolving
{
    QImage frame;
    bool hasAnimatedFrames(const Asset&) const override { return true; }
    AssetImageResult image(const Asset&, double) const override
    {
        return std::optional<QImage>(frame);
    }
};

QImage solid(QSize size, QColor color)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// A picture with a transparent margin around a red square.
QImage sticker()
{
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter(&image).fillRect(QRect(15, 15, 10, 10), Qt::red);
    return image;
}

Project projectWith(const QStringList& assetIds)
{
    Project project;
    for (const QString& id : assetIds)
        project.assets.append(
            Asset::make(id, AssetSource::managedFile("Assets/" + id), MediaType::image));
    return project;
}

MediaOverlay overlay(const QString& id, const QString& assetId, MediaOverlayKind kind)
{
    MediaOverlay o;
    o.id = id;
    o.assetId = assetId;
    o.kind = kind;
    o.frame = UnitRect{0, 0, 1, 1};
    return o;
}

ShapeOverlay shape(const QString& id, const QString& color, UnitRect frame = {0.25, 0.25, 0.5, 0.5})
{
    ShapeOverlay s;
    s.id = id;
    s.kind = ShapeOverlayKind::rectangle;
    s.frame = frame;
    s.fillColorHex = color;
    return s;
}

QImage drawShapes(const QList<ShapeOverlay>& shapes, const Project& project = {},
                  const AssetImageResolving& assets = FixedImages())
{
    return render(QSize(100, 100), [&](QPainter& p) {
        SlideOverlayDrawing::drawShapeOverlays(p, shapes, project, kCanvas, assets);
    });
}

TEST(ImageVisibleBounds, FindsAndCropsVisiblePixels)
{
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    EXPECT_FALSE(ImageVisibleBounds::visiblePixelBounds(image, 8));
    EXPECT_FALSE(ImageVisibleBounds::croppedImage(image, 8));
    image.setPixel(50, 50, qPremultiply(qRgba(0, 0, 0, 8))); // exactly the threshold: hidden
    image.setPixel(10, 20, qRgba(255, 0, 0, 255));
    EXPECT_EQ(ImageVisibleBounds::visiblePixelBounds(image, 8), QRect(10, 20, 1, 1));
    EXPECT_EQ(ImageVisibleBounds::croppedImage(image, 8)->size(), QSize(1, 1));
    const QImage full = solid(QSize(4, 4), Qt::red);
    EXPECT_EQ(ImageVisibleBounds::croppedImage(full, 8)->cacheKey(), full.cacheKey());
}

TEST(SlideOverlayDrawing, MediaOverlaysSkipWhatCannotBeDrawn)
{
    FixedImages assets;
    assets.images.insert("red", solid(QSize(10, 10), Qt::red));
    MediaOverlay hidden = overlay("1", "red", MediaOverlayKind::image);
    hidden.isVisible = false;
    const QImage nothing = render(QSize(100, 100), [&](QPainter& p) {
        SlideOverlayDrawing::drawMediaOverlays(
            p,
            {hidden, overlay("2", "missing", MediaOverlayKind::image),
             overlay("3", "unresolved", MediaOverlayKind::image)},
            projectWith({"red", "unresolved"}), kCanvas, assets);
    });
    EXPECT_TRUE(boundsWhere(nothing, isVisible).isEmpty());

    // A missing asset does not stop the overlays after it.
    MediaOverlay later = overlay("z", "red", MediaOverlayKind::image);
    later.zIndex = 5;
    const QImage drawn = render(QSize(100, 100), [&](QPainter& p) {
        SlideOverlayDrawing::drawMediaOverlays(
            p, {later, overlay("a", "missing", MediaOverlayKind::image)}, projectWith({"red"}),
            kCanvas, assets);
    });
    EXPECT_EQ(drawn.pixel(50, 50), qRgb(255, 0, 0));
}

TEST(SlideOverlayDrawing, MediaOverlaysFitStickersToTheirVisiblePixels)
{
    FixedImages assets;
    assets.images.insert("sticker", sticker());
    assets.images.insert("wide", solid(QSize(400, 200), Qt::blue));
    const Project project = projectWith({"sticker", "wide"});
    const auto draw = [&](const MediaOverlay& o) {
        return render(QSize(100, 100), [&](QPainter& p) {
            SlideOverlayDrawing::drawMediaOverlays(p, {o}, project, kCanvas, assets);
        });
    };
    // A sticker is trimmed before fitting, so its square fills the frame; an image is not.
    EXPECT_EQ(draw(overlay("s", "sticker", MediaOverlayKind::sticker)).pixel(5, 5),
              qRgb(255, 0, 0));
    const QImage image = draw(overlay("i", "sticker", MediaOverlayKind::image));
    EXPECT_EQ(qAlpha(image.pixel(5, 5)), 0);
    EXPECT_EQ(image.pixel(50, 50), qRgb(255, 0, 0));

    // 400 × 200 in a square frame: full width, half height, centred.
    EXPECT_EQ(boundsWhere(draw(overlay("w", "wide", MediaOverlayKind::image)), isBluish),
              QRect(0, 25, 100, 50));

    // A video frame comes from the frame resolver before the still image.
    FixedFrames frames;
    frames.frame = solid(QSize(10, 10), Qt::green);
    const QImage frame = render(QSize(100, 100), [&](QPainter& p) {
        SlideOverlayDrawing::drawMediaOverlays(p, {overlay("g", "sticker", MediaOverlayKind::gif)},
                                               project, kCanvas, assets, &frames, 1.5);
    });
    EXPECT_EQ(frame.pixel(50, 50), qRgb(0, 255, 0));
}

TEST(SlideOverlayDrawing, ShapesStackByZIndexThenIdAndSkipHidden)
{
    ShapeOverlay hidden = shape("c", "#00FF00");
    hidden.zIndex = 9;
    hidden.isVisible = false;
    const QImage image = drawShapes({shape("b", "#0000FF"), shape("a", "#FF0000"), hidden});
    EXPECT_EQ(image.pixel(50, 50), qRgb(0, 0, 255));
    EXPECT_EQ(drawShapes({shape("y", "not a colour")}).pixel(50, 50), qRgb(255, 204, 0));
}

TEST(SlideOverlayDrawing, BlurAndStrokeMarginsKeepEverythingVisible)
{
    ShapeOverlay blurred = shape("s", "#FF0000");
    blurred.blurRadius = 0.01;
    EXPECT_EQ(SlideOverlayDrawing::shapeMargin(blurred, QSizeF(1080, 1350)), 35);
    ShapeOverlay stroked = shape("s", "#FF0000");
    stroked.strokeColorHex = QStringLiteral("#000000");
    stroked.strokeWidth = 0.004;
    EXPECT_EQ(SlideOverlayDrawing::shapeMargin(stroked, QSizeF(1080, 1350)), 5);
    stroked.strokeColorHex = QStringLiteral("   ");
    EXPECT_EQ(SlideOverlayDrawing::shapeMargin(stroked, QSizeF(1080, 1350)), 0);

    // The blur spreads past the frame instead of being cut off at its edge.
    blurred.blurRadius = 0.04;
    const QImage soft = drawShapes({blurred});
    EXPECT_GT(qAlpha(soft.pixel(50, 21)), 0);
    EXPECT_LT(qAlpha(soft.pixel(50, 26)), 255);
    EXPECT_EQ(qAlpha(drawShapes({shape("s", "#FF0000")}).pixel(50, 23)), 0);
}

TEST(SlideOverlayDrawing, ShadowFallsAlongItsOffset)
{
    ShapeOverlay s = shape("s", "#FFFFFF", UnitRect{0.3, 0.3, 0.3, 0.3});
    s.shadow = ShapeShadow{QStringLiteral("#000000"), 1, 0.02, 0.1, 0.1};
    s.rotationDegrees = 45; // the offset stays along the canvas axes
    const QImage image = render(
        QSize(100, 100),
        [&](QPainter& p) {
            SlideOverlayDrawing::drawShapeOverlays(p, {s}, Project(), kCanvas, FixedImages());
        },
        Qt::white);
    EXPECT_LT(qRed(image.pixel(62, 62)), 200);           // below right: shadow
    EXPECT_EQ(image.pixel(28, 28), qRgb(255, 255, 255)); // above left: none
}

TEST(SlideOverlayDrawing, ImageFillsFollowFocusAndSkipGiphyMedia)
{
    QImage twoTone(10, 20, QImage::Format_ARGB32_Premultiplied);
    twoTone.fill(Qt::red);
    QPainter(&twoTone).fillRect(QRect(0, 10, 10, 10), Qt::blue);
    FixedImages assets;
    assets.images.insert("photo", twoTone);
    assets.images.insert("giphy", twoTone);
    Project project = projectWith({"photo", "giphy"});
    project.assets[1].giphyMetadata = GiphyAssetMetadata{};

    ShapeOverlay filled = shape("s", "#00FF00", UnitRect{0, 0, 1, 1});
    filled.fillMode = ShapeOverlayFillMode::image;
    filled.fillAssetId = QStringLiteral("photo");
    filled.fillCrop.focusY = 0; // the top of the picture shows
    EXPECT_EQ(drawShapes({filled}, project, assets).pixel(50, 50), qRgb(255, 0, 0));
    filled.fillCrop.focusY = 1;
    EXPECT_EQ(drawShapes({filled}, project, assets).pixel(50, 50), qRgb(0, 0, 255));
    filled.fillAssetId = QStringLiteral("giphy");
    EXPECT_EQ(drawShapes({filled}, project, assets).pixel(50, 50), qRgb(0, 255, 0));
}

TEST(SlideOverlayDrawing, OversizedCornerRadiusDrawsACircle)
{
    ShapeOverlay round = shape("r", "#FF0000", UnitRect{0, 0, 1, 1});
    round.kind = ShapeOverlayKind::roundedRectangle;
    round.cornerRadius = 3;
    const QImage image = drawShapes({round});
    EXPECT_EQ(qAlpha(image.pixel(8, 8)), 0);
    EXPECT_EQ(image.pixel(50, 2), qRgb(255, 0, 0));
}

TEST(SlideOverlayDrawing, HeartStrokeShowsOutsideTheFill)
{
    ShapeOverlay heart = shape("h", "#FF0000", UnitRect{0.2, 0.2, 0.6, 0.6});
    heart.kind = ShapeOverlayKind::heart;
    heart.strokeColorHex = QStringLiteral("#0000FF");
    heart.strokeWidth = 0.05;
    const QImage image = drawShapes({heart});
    EXPECT_EQ(image.pixel(35, 30), qRgb(255, 0, 0)); // inside the left lobe
    EXPECT_EQ(image.pixel(35, 18), qRgb(0, 0, 255)); // above the lobe, outside the frame
}

} // namespace

TEST(SlideOverlayDrawing, ReusedShapeImagesFollowEveryChange)
{
    // Drawn again, a shape and its shadow come from the cache; any change of what shapes the
    // pixels must show at once, a move must not redraw the wrong place.
    ShapeOverlay s = shape("cached", "#FF0000", UnitRect{0.2, 0.2, 0.3, 0.3});
    s.shadow = ShapeShadow{QStringLiteral("#0000FF"), 1, 0.02, 0.1, 0.1};
    const QImage first = drawShapes({s});
    EXPECT_EQ(drawShapes({s}), first);
    ShapeOverlay recoloured = s;
    recoloured.fillColorHex = "#00FF00";
    EXPECT_EQ(drawShapes({recoloured}).pixel(35, 35), qRgb(0, 255, 0));
    ShapeOverlay reshadowed = s;
    reshadowed.shadow.colorHex = "#00FF00";
    const QImage shadowed = drawShapes({reshadowed});
    EXPECT_GT(qGreen(shadowed.pixel(55, 55)), qBlue(shadowed.pixel(55, 55)));
    ShapeOverlay moved = s;
    moved.frame.x = 0.6;
    const QImage away = drawShapes({moved});
    EXPECT_EQ(qAlpha(away.pixel(35, 35)), 0);
    EXPECT_EQ(away.pixel(75, 35), qRgb(255, 0, 0));
}

TEST(SlideOverlayDrawing, UprightShapesLandOnTheirExactFrame)
{
    // Reused shape images are laid on the pixel grid with their fraction of a pixel drawn in:
    // an upright shape covers what a rectangle filled straight onto the slide covers, at any
    // sub-pixel position and scale, and two positions of one size never share pixels.
    struct Case
    {
        UnitRect frame;
        double scale;
    };
    const Case cases[] = {{{0.253, 0.25, 0.417, 0.333}, 1},
                          {{0.257, 0.25, 0.417, 0.333}, 1},
                          {{0.1, 0.614, 0.709, 0.2}, 1},
                          {{0.253, 0.25, 0.417, 0.333}, 1.7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.x << " " << c.frame.y << " at " << c.scale);
        const QSize pixels(int(100 * c.scale), int(100 * c.scale));
        const ShapeOverlay s = shape("exact", "#FF0000", c.frame);
        const QImage drawn = render(pixels, [&](QPainter& p) {
            p.scale(c.scale, c.scale);
            SlideOverlayDrawing::drawShapeOverlays(p, {s}, Project(), kCanvas, FixedImages());
        });
        const QImage filled = render(pixels, [&](QPainter& p) {
            p.scale(c.scale, c.scale);
            p.fillRect(
                QRectF(c.frame.x * 100, c.frame.y * 100, c.frame.width * 100, c.frame.height * 100),
                Qt::red);
        });
        int worst = 0;
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                worst = std::max(worst,
                                 std::abs(qAlpha(drawn.pixel(x, y)) - qAlpha(filled.pixel(x, y))));
        EXPECT_LE(worst, 4);
    }
}
