/*
 * Builds a fixed three-slide project in memory, together with the bytes of the images it uses.
 * CanvasReferenceProject::make creates the photos and stickers first, storing each one's bytes and
 * its asset record under the same path, then adds the slides from their builder functions. Slides
 * and assets are linked by id strings such as "photo-0" alone, so renaming an id on one side
 * breaks the link without a compile error. Shapes, stickers, the photo look and the image bytes
 * come from ReferenceSlideFixture, so a change there changes this project too.
 */
#include "CanvasReferenceProject.h"

#include "ReferenceSlideFixture.h"

namespace {

// The name is the path's last segment: "Assets/originals/photo-0.jpg" gives "photo-0.jpg". The
// pixel size is taken from the caller, not read from the image, so it has to agree with the stored
// bytes.
Asset managedAsset(const QString& id, const QString& path, qint64 width, qint64 height)
{
    return Asset::make(id, AssetSource::managedFile(path), MediaType::image, path.section(u'/', -1),
                       width, height);
}

TextBlock text(const QString& id, const QString& body, UnitRect frame, double size,
               TextEffect effect)
{
    TextBlock block;
    block.id = id;
    block.text = body;
    block.frame = frame;
    block.style.fontSize = size;
    block.style.fontWeight = 800;
    block.style.colorHex = QStringLiteral("#FFFFFF");
    block.effect = effect;
    return block;
}

Slide photoSlide()
{
    Slide slide;
    slide.id = QStringLiteral("slide-photo");
    slide.title = QStringLiteral("Photo");
    slide.layout = SlideLayout::singleImage;
    slide.assetId = QStringLiteral("photo-0");
    slide.background = SlideBackground::solid(QStringLiteral("#101820"));
    slide.imageLook = ReferenceSlideFixture::referenceLook();
    slide.textBlocks = {
        text("title", "Six ideas for a calmer morning", {0.08, 0.08, 0.84, 0.2}, 72,
             TextEffect::softShadow),
        text("glass", "Frosted glass caption", {0.1, 0.34, 0.8, 0.1}, 40, TextEffect::frostedGlass),
        text("neon", "Neon line", {0.1, 0.48, 0.8, 0.08}, 44, TextEffect::neon),
    };
    slide.shapeOverlays = ReferenceSlideFixture::referenceShapes();
    for (ShapeOverlay& shape : slide.shapeOverlays) {
        shape.strokeColorHex = QStringLiteral("#FFFFFF");
        shape.strokeWidth = 0.006;
    }
    IconOverlay icon;
    icon.id = QStringLiteral("icon");
    icon.frame = UnitRect{0.78, 0.6, 0.14, 0.14};
    icon.colorHex = QStringLiteral("#FFFFFF");
    slide.iconOverlays.append(icon);
    slide.mediaOverlays = ReferenceSlideFixture::referenceStickers(0.1);
    // Comes after the last object is added, so that the ordering takes in all of them.
    slide.normalizeCanvasObjectOrder();
    return slide;
}

Slide collageSlide()
{
    Slide slide;
    slide.id = QStringLiteral("slide-collage");
    slide.title = QStringLiteral("Collage");
    slide.layout = SlideLayout::collage;
    slide.collagePreset = QStringLiteral("classic-2x2");
    slide.background = SlideBackground::solid(QStringLiteral("#F4F1EA"));
    for (int i = 0; i < 4; ++i) {
        CollageCell cell;
        cell.id = QStringLiteral("cell-%1").arg(i);
        cell.assetId = QStringLiteral("photo-%1").arg(i % 3);
        // Fills the grid row by row through integer division: i = 2 gives (0, 0.5) and i = 3 gives
        // (0.5, 0.5). With three photos for four cells, the last cell shows photo-0 again.
        cell.frame = UnitRect{0.5 * (i % 2), 0.5 * (i / 2), 0.5, 0.5};
        slide.cells.append(cell);
    }
    slide.textBlocks = {
        text("collage-title", "Weekend", {0.1, 0.44, 0.8, 0.12}, 64, TextEffect::sticker)};
    slide.normalizeCanvasObjectOrder();
    return slide;
}

// Has no text blocks or overlays, so unlike the other two it needs no object ordering.
Slide splitSlide()
{
    Slide slide;
    slide.id = QStringLiteral("slide-split");
    slide.title = QStringLiteral("A long view across two panels");
    slide.caption = QStringLiteral("Swipe to see the rest");
    slide.layout = SlideLayout::splitFocus;
    slide.span = 2;
    slide.assetId = QStringLiteral("photo-1");
    slide.background = SlideBackground::solid(QStringLiteral("#000000"));
    slide.overlay = 0.2;
    return slide;
}

} // namespace

CanvasReferenceProject CanvasReferenceProject::make()
{
    CanvasReferenceProject reference;
    Project& project = reference.project;
    project.id = QStringLiteral("project-canvas-reference");
    project.title = QStringLiteral("Canvas reference");
    project.sharpening = 0;
    project.border.width = 24;
    project.border.colorHex = QStringLiteral("#FFFFFF");
    project.border.cornerRadius = 36;
    for (int i = 0; i < 3; ++i) {
        const QString path = QStringLiteral("Assets/originals/photo-%1.jpg").arg(i);
        reference.managedFiles.insert(path, ReferenceSlideFixture::photoJpeg(i));
        project.assets.append(managedAsset(QStringLiteral("photo-%1").arg(i), path, 1600, 2000));
    }
    for (int i = 0; i < 2; ++i) {
        const QString path = QStringLiteral("Assets/originals/sticker-%1.png").arg(i);
        reference.managedFiles.insert(path, ReferenceSlideFixture::stickerPng(i));
        project.assets.append(managedAsset(QStringLiteral("sticker-%1").arg(i), path, 400, 400));
    }
    // The photo slide must stay first, because the canvas benchmark takes slide 0 as its
    // reference.
    project.slides = QList<Slide>{photoSlide(), collageSlide(), splitSlide()};
    return reference;
}
