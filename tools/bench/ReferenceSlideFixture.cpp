/*
 * Builds a repeatable project of synthetic slides together with the encoded pictures they show.
 * Pictures are drawn from a seed, stored under managed paths, and tied to the slides by asset ids:
 * slide i shows "photo-i", while both stickers are shared by every slide. The ids are spelled out
 * separately where slides and assets are made, so they must change together. The resolver is
 * created last, from the completed file map.
 */
#include "ReferenceSlideFixture.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include "tools/bench/BenchmarkSupport.h"

namespace ReferenceSlideFixture {

QByteArray photoJpeg(int seed)
{
    // The same 4:5 shape as the 1080x1350 slide, but larger.
    QImage image(1600, 2000, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 1600, 2000);
    gradient.setColorAt(0, QColor::fromHsv(seed * 29 % 360, 200, 230));
    gradient.setColorAt(1, QColor::fromHsv(seed * 11 % 360, 120, 90));
    painter.fillRect(image.rect(), gradient);
    // The remainders scatter the blocks yet keep them inside: the furthest right edge is 1499 + 90
    // = 1589 of 1600, the lowest 1899 + 60 = 1959 of 2000.
    for (int i = 0; i < 60; ++i)
        painter.fillRect((i * 97 + seed * 13) % 1500, (i * 61 + seed * 7) % 1900, 90, 60,
                         QColor::fromHsv((i * 37 + seed) % 360, 180, 200));
    // Painting has to be finished before the image is encoded.
    painter.end();
    return BenchmarkSupport::encodedImage(image, "JPEG");
}

QByteArray stickerPng(int seed)
{
    QImage image(400, 400, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, and the area around the circle must be transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor::fromHsv(seed * 53 % 360, 200, 240));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(40, 40, 320, 320));
    painter.end();
    return BenchmarkSupport::encodedImage(image, "PNG");
}

Asset managedAsset(const QString& id, const QString& path)
{
    Asset asset;
    asset.id = id;
    asset.source = AssetSource::managedFile(path);
    return asset;
}

ImageLook referenceLook()
{
    ImageLook look;
    look.filterPreset = QStringLiteral("x-pro-ii");
    look.filterIntensity = 80;
    look.vignette = 20;
    look.grainAmount = 25;
    return look;
}

QList<ShapeOverlay> referenceShapes()
{
    const ShapeOverlayKind kinds[] = {ShapeOverlayKind::roundedRectangle, ShapeOverlayKind::circle,
                                      ShapeOverlayKind::star, ShapeOverlayKind::heart};
    QList<ShapeOverlay> shapes;
    for (int i = 0; i < 4; ++i) {
        ShapeOverlay shape;
        shape.id = QStringLiteral("shape-%1").arg(i);
        shape.kind = kinds[i];
        // Fractions of the slide: left edges at 0.05, 0.28, 0.51 and 0.74, so the last shape ends
        // at 0.92.
        shape.frame = UnitRect{0.05 + 0.23 * i, 0.82, 0.18, 0.12};
        shape.fillColorHex = QStringLiteral("#FF5A36");
        shape.shadow = ShapeShadow{QStringLiteral("#000000"), 0.3, 0.01, 0.004, 0.006};
        shapes.append(shape);
    }
    return shapes;
}

QList<MediaOverlay> referenceStickers(double x)
{
    QList<MediaOverlay> stickers;
    for (int i = 0; i < 2; ++i) {
        MediaOverlay overlay;
        overlay.id = QStringLiteral("media-%1").arg(i);
        // Must match the ids makeFixture gives its two sticker assets.
        overlay.assetId = QStringLiteral("sticker-%1").arg(i);
        overlay.kind = MediaOverlayKind::sticker;
        // The second sticker ends at x + 0.34, so x may be at most 0.66 for both to stay on the
        // slide. With 0.6 it ends at 0.94.
        overlay.frame = UnitRect{x + 0.18 * i, 0.62, 0.16, 0.13};
        stickers.append(overlay);
    }
    return stickers;
}

Slide benchmarkSlide(int index, bool withLook)
{
    Slide slide;
    slide.id = QStringLiteral("slide-%1").arg(index);
    slide.layout = SlideLayout::singleImage;
    slide.assetId = QStringLiteral("photo-%1").arg(index);
    slide.background = SlideBackground::solid(QStringLiteral("#101820"));
    if (withLook)
        slide.imageLook = referenceLook();
    for (int i = 0; i < 6; ++i) {
        TextBlock block;
        block.id = QStringLiteral("text-%1").arg(i);
        block.text = i == 0 ? QStringLiteral("Six ideas for a calmer morning routine")
                            : QStringLiteral("Line %1 of supporting copy for this slide").arg(i);
        // The sixth block spans 0.73 to 0.83 in height, so it slightly overlaps the shapes
        // starting at 0.82 and the stickers ending at 0.75.
        block.frame = UnitRect{0.08, 0.08 + 0.13 * i, 0.84, 0.1};
        block.style.fontSize = i == 0 ? 64 : 34;
        block.style.fontWeight = i == 0 ? 800 : 500;
        block.style.colorHex = QStringLiteral("#FFFFFF");
        slide.textBlocks.append(block);
    }
    slide.shapeOverlays = referenceShapes();
    slide.mediaOverlays = referenceStickers(0.6);
    // Comes after the text, shapes and stickers are all in place, since it works on the slide's
    // finished set of objects.
    slide.normalizeCanvasObjectOrder();
    return slide;
}

// With zero slides the project still gets its two sticker assets, but callers that take the first
// slide need at least one.
Fixture makeFixture(int slides, bool withLook)
{
    Fixture fixture;
    ManagedFileMap& files = fixture.files;
    for (int i = 0; i < slides; ++i) {
        const QString photo = QStringLiteral("Assets/photo-%1.jpg").arg(i);
        files.insert(photo, photoJpeg(i));
        fixture.project.assets.append(managedAsset(QStringLiteral("photo-%1").arg(i), photo));
        fixture.project.slides.append(benchmarkSlide(i, withLook));
    }
    // Outside the slide loop, because the sticker files don't grow with the number of slides.
    for (int i = 0; i < 2; ++i) {
        const QString sticker = QStringLiteral("Assets/sticker-%1.png").arg(i);
        files.insert(sticker, stickerPng(i));
        fixture.project.assets.append(managedAsset(QStringLiteral("sticker-%1").arg(i), sticker));
    }
    fixture.resolver = std::make_shared<ManagedAssetImageResolver>(files);
    return fixture;
}

} // namespace ReferenceSlideFixture
