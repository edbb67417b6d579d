/*
 * Builds whole benchmark projects in memory, pairing a Project with the bytes of the media files
 * it refers to. Of the two factories, one takes its size, frame rate and slide count from a
 * scenario, the other is fixed at collages of phone-sized photos. Both choose the output settings
 * first, then register the assets, then append slides that name those assets by id. Assets, files
 * and slides are tied together by matching strings and modulo counts, so ids, paths and loop
 * bounds have to change together. The slides follow from their index alone, with no random source.
 */
#include "tools/bench/BenchmarkScenarioProject.h"

#include <QImage>
#include <QPainter>

#include "tools/bench/BenchmarkSupport.h"
#include "tools/bench/LargePhotoFiles.h"

namespace {

// The gradient is painted over the whole image first, because a new QImage holds uninitialised
// pixels. The seed turns both hues and shifts the blocks: seed 1 runs from hue 29 to hue 11, seed
// 2 from 58 to 22.
QByteArray photoJpeg(int seed, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor::fromHsv(seed * 29 % 360, 200, 230));
    gradient.setColorAt(1, QColor::fromHsv(seed * 11 % 360, 120, 90));
    painter.fillRect(image.rect(), gradient);
    // Block size follows the picture, so 405 by 507 gives blocks of 25 by 16. Starts wrap at the
    // full width and height, so a block near the right or bottom edge is cut off: with seed 0,
    // block 4 starts at x 388 and would end at 413.
    for (int i = 0; i < 60; ++i)
        painter.fillRect((i * 97 + seed * 13) % width, (i * 61 + seed * 7) % height, width / 16,
                         height / 30, QColor::fromHsv((i * 37 + seed) % 360, 180, 200));
    painter.end();
    return BenchmarkSupport::encodedImage(image, "JPEG");
}

// A disc 240 pixels wide in a 300 pixel square, which leaves a margin of 30 on each side. PNG
// keeps the alpha of that margin, where JPEG has no alpha channel.
QByteArray stickerPng()
{
    QImage image(300, 300, QImage::Format_ARGB32);
    // Without this fill the margin would show whatever the new image's memory held.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(255, 200, 40));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(30, 30, 240, 240));
    painter.end();
    return BenchmarkSupport::encodedImage(image, "PNG");
}

// `path` must equal the key under which the caller stores the bytes in managedFiles.
Asset managedAsset(const QString& id, const QString& path)
{
    return Asset::make(id, AssetSource::managedFile(path), MediaType::image);
}

// Slides pick an entry with index % 6, a literal that has to match the length of this array; with
// fewer entries the lookup would read past its end.
const SlideTransition kTransitions[] = {SlideTransition::fade,       SlideTransition::pushLeft,
                                        SlideTransition::wipeUp,     SlideTransition::dissolve,
                                        SlideTransition::circleOpen, SlideTransition::smoothLeft};

// Everything varies by index alone: the layout repeats every three slides, the photos and
// transitions every six. The photo ids assume that assets "photo-0" to "photo-5" exist, and the
// overlay one named "sticker".
Slide scenarioSlide(int index)
{
    Slide slide;
    slide.id = QStringLiteral("slide-%1").arg(index, 2, 10, QLatin1Char('0'));
    slide.title = QStringLiteral("Slide %1").arg(index + 1);
    slide.background = SlideBackground::solid(QStringLiteral("#101820"));
    // Slides 2, 5, 8 and so on are collages; the others show a single photo with a look.
    if (index % 3 == 2) {
        slide.layout = SlideLayout::collage;
        slide.collagePreset = QStringLiteral("classic-2x2");
        // Fractions of the canvas: each cell spans 0.44, so the outer margins and the gaps between
        // cells are all 0.04 (0.04 to 0.48, then 0.52 to 0.96).
        const UnitRect frames[] = {{0.04, 0.04, 0.44, 0.44},
                                   {0.52, 0.04, 0.44, 0.44},
                                   {0.04, 0.52, 0.44, 0.44},
                                   {0.52, 0.52, 0.44, 0.44}};
        for (int c = 0; c < 4; ++c) {
            CollageCell cell;
            cell.id = QStringLiteral("cell-%1-%2").arg(index).arg(c);
            // Neighbouring cells take consecutive photos and wrap after the sixth: slide 5 shows
            // photos 5, 0, 1 and 2.
            cell.assetId = QStringLiteral("photo-%1").arg((index + c) % 6);
            cell.frame = frames[c];
            slide.cells.append(cell);
        }
    } else {
        slide.layout = SlideLayout::singleImage;
        slide.assetId = QStringLiteral("photo-%1").arg(index % 6);
        slide.imageLook.filterPreset = QStringLiteral("x-pro-ii");
        slide.imageLook.filterIntensity = 70;
        slide.imageLook.vignette = 15;
        slide.imageLook.grainAmount = 20;
    }
    // One heavy headline and two lighter lines. Their tops are at 0.1, 0.22 and 0.34, each 0.1
    // high, so the last ends at 0.44, above the rich text that starts at 0.5.
    for (int i = 0; i < 3; ++i) {
        TextBlock block;
        block.id = QStringLiteral("text-%1-%2").arg(index).arg(i);
        block.text = i == 0 ? QStringLiteral("Ideas for a calmer morning, part %1").arg(index + 1)
                            : QStringLiteral("Supporting line %1 with a few more words").arg(i);
        block.frame = UnitRect{0.08, 0.1 + 0.12 * i, 0.84, 0.1};
        block.style.fontSize = i == 0 ? 60 : 32;
        block.style.fontWeight = i == 0 ? 800 : 500;
        block.style.colorHex = QStringLiteral("#FFFFFF");
        slide.textBlocks.append(block);
    }
    RichTextBlock rich;
    rich.id = QStringLiteral("rich-%1").arg(index);
    rich.text = QStringLiteral("Save this post and share it with a friend");
    rich.frame = UnitRect{0.08, 0.5, 0.6, 0.12};
    // The run is appended first and then filled in through last(). Its range covers the word
    // "Save", which alone gets the heavier weight.
    rich.runs.append(RichTextRun{});
    rich.runs.last().range = {0, 4};
    rich.runs.last().style.fontWeight = 900;
    slide.richTextBlocks.append(rich);
    const ShapeOverlayKind kinds[] = {ShapeOverlayKind::roundedRectangle, ShapeOverlayKind::star};
    for (int i = 0; i < 2; ++i) {
        ShapeOverlay shape;
        shape.id = QStringLiteral("shape-%1-%2").arg(index).arg(i);
        shape.kind = kinds[i];
        shape.frame = UnitRect{0.06 + 0.3 * i, 0.8, 0.2, 0.12};
        shape.fillColorHex = QStringLiteral("#FF5A36");
        shape.shadow = ShapeShadow{QStringLiteral("#000000"), 0.3, 0.01, 0.004, 0.006};
        slide.shapeOverlays.append(shape);
    }
    IconOverlay icon;
    icon.id = QStringLiteral("icon-%1").arg(index);
    icon.symbolName = QStringLiteral("heart");
    icon.frame = UnitRect{0.78, 0.06, 0.14, 0.11};
    icon.colorHex = QStringLiteral("#FFFFFF");
    slide.iconOverlays.append(icon);
    MediaOverlay sticker;
    sticker.id = QStringLiteral("sticker-%1").arg(index);
    sticker.assetId = QStringLiteral("sticker");
    sticker.kind = MediaOverlayKind::sticker;
    sticker.frame = UnitRect{0.72, 0.64, 0.2, 0.16};
    slide.mediaOverlays.append(sticker);
    slide.timing.transition = kTransitions[index % 6];
    // Comes after the last append, so that the texts, shapes, icon and sticker are all on the
    // slide when their order is settled.
    slide.normalizeCanvasObjectOrder();
    return slide;
}

} // namespace

// `quick` overrides the scenario's size, frame rate and slide count, and also wins over
// `shortSlides`. The photo size is derived from the resolution, so the resolution has to be set
// before the photos are made.
BenchmarkScenarioProject
BenchmarkScenarioProject::make(const PerformanceBenchmarkScenario& scenario, bool quick,
                               bool shortSlides)
{
    BenchmarkScenarioProject result;
    Project& project = result.project;
    project = Project::empty(QStringLiteral("Benchmark %1").arg(rawValue(scenario.id)));
    // Three is the smallest count that still includes a collage, since index 2 is the first one.
    const qint64 slides = quick ? 3 : scenario.slideCount;
    project.resolution =
        quick ? ExportResolution{270, 338} : ExportResolution{scenario.width, scenario.height};
    project.video.frameRate = quick ? 10 : scenario.frameRate;
    // With `quick` a slide lasts 0.5 s at 10 frames per second, or 5 frames. Otherwise
    // `shortSlides` cuts 3 s to 0.25 s, a twelfth of the slide time.
    project.video.slideDuration = quick ? 0.5 : shortSlides ? 0.25 : 3;
    project.video.usesSlideTransitions = true;
    project.video.entryTransition = SlideTransition::fade;
    project.video.exitTransition = SlideTransition::fade;
    project.video.kenBurns = KenBurnsSettings{true, KenBurnsMotion::auto_, 1.08};
    // Photos are half as large again as the output in each direction: 270 by 338 gives 405 by 507.
    const int photoWidth = int(project.resolution.width * 3 / 2);
    const int photoHeight = int(project.resolution.height * 3 / 2);
    // The count matches the % 6 in scenarioSlide; with fewer photos some slides would name an
    // asset that does not exist.
    for (int i = 0; i < 6; ++i) {
        const QString path = QStringLiteral("Assets/originals/photo-%1.jpg").arg(i);
        result.managedFiles.insert(path, photoJpeg(i, photoWidth, photoHeight));
        project.assets.append(managedAsset(QStringLiteral("photo-%1").arg(i), path));
    }
    result.managedFiles.insert(QStringLiteral("Assets/originals/sticker.png"), stickerPng());
    project.assets.append(
        managedAsset(QStringLiteral("sticker"), QStringLiteral("Assets/originals/sticker.png")));
    for (qint64 i = 0; i < slides; ++i)
        project.slides.append(scenarioSlide(int(i)));
    return result;
}

// Sizes and counts are fixed here, and only the slide duration depends on the argument. Unlike the
// scenario slides, these carry no shapes, icons or stickers, so the work lies in large photos and
// per-cell looks.
BenchmarkScenarioProject BenchmarkScenarioProject::lookedCollages(bool shortSlides)
{
    BenchmarkScenarioProject result;
    Project& project = result.project;
    project = Project::empty(QStringLiteral("Looked collages"));
    project.resolution = ExportResolution{1080, 1350};
    project.video.frameRate = 30;
    project.video.slideDuration = shortSlides ? 0.25 : 3;
    project.video.usesSlideTransitions = true;
    project.video.entryTransition = SlideTransition::fade;
    project.video.exitTransition = SlideTransition::fade;
    project.video.kenBurns = KenBurnsSettings{true, KenBurnsMotion::auto_, 1.08};
    // One encode of a phone's 12-megapixel photo; the shots differ in their Exif.
    const QByteArray photo = LargePhotoFiles::cameraJpeg({4000, 3000}, 3);
    // Ten assets, as the % 10 in the slide loop expects. Each has its own path and bytes, although
    // they all start from the same encoded picture.
    for (int i = 0; i < 10; ++i) {
        const QString path = QStringLiteral("Assets/originals/phone-%1.jpg").arg(i);
        result.managedFiles.insert(path, LargePhotoFiles::withCameraExif(photo, i + 1));
        // Held upright: the Exif turns the stored 4000 by 3000 picture to 3000 by 4000.
        project.assets.append(Asset::make(QStringLiteral("phone-%1").arg(i),
                                          AssetSource::managedFile(path), MediaType::image,
                                          QStringLiteral("phone-%1.jpg").arg(i), 3000, 4000));
    }
    const QString presets[] = {QStringLiteral("classic-2x2"), QStringLiteral("mirror-market"),
                               QStringLiteral("hero-top")};
    // Runs parallel to `presets`: entry i is the number of cells made for preset i, so both arrays
    // and the % 3 below change together.
    const int cellCounts[] = {4, 6, 4};
    for (int index = 0; index < 20; ++index) {
        Slide slide;
        slide.id = QStringLiteral("slide-%1").arg(index, 2, 10, QLatin1Char('0'));
        slide.background = SlideBackground::solid(QStringLiteral("#101820"));
        slide.timing.transition = kTransitions[index % 6];
        ImageLook look;
        look.filterPreset = QStringLiteral("x-pro-ii");
        look.filterIntensity = 70;
        look.vignette = 15;
        look.grainAmount = 30;
        // Slides 3, 7, 11, 15 and 19 are single photos, leaving 15 collages. The preset still
        // follows the slide index, not a count of collages.
        if (index % 4 == 3) {
            slide.layout = SlideLayout::singleImage;
            slide.assetId = QStringLiteral("phone-%1").arg(index % 10);
            slide.imageLook = look;
        } else {
            slide.layout = SlideLayout::collage;
            slide.collagePreset = presets[index % 3];
            // Photos wrap after the tenth: slide 16 has six cells, showing phones 6, 7, 8, 9, 0
            // and 1. The cells' frames are not set here.
            for (int c = 0; c < cellCounts[index % 3]; ++c) {
                CollageCell cell;
                cell.id = QStringLiteral("cell-%1-%2").arg(index).arg(c);
                cell.assetId = QStringLiteral("phone-%1").arg((index + c) % 10);
                cell.imageLook = look;
                // Gives -8, 0 and 8 in turn, so that cells side by side differ in their look. It
                // has to follow the copy of `look`, which would overwrite it.
                cell.imageLook.temperature = 8 * (c % 3) - 8;
                slide.cells.append(cell);
            }
        }
        for (int i = 0; i < 2; ++i) {
            TextBlock block;
            block.id = QStringLiteral("text-%1-%2").arg(index).arg(i);
            block.text = i == 0 ? QStringLiteral("Weekend notes, part %1").arg(index + 1)
                                : QStringLiteral("Swipe for the rest of the trip");
            block.frame = UnitRect{0.08, 0.06 + 0.1 * i, 0.84, 0.09};
            block.style.fontSize = i == 0 ? 60 : 34;
            block.style.colorHex = QStringLiteral("#FFFFFF");
            slide.textBlocks.append(block);
        }
        slide.normalizeCanvasObjectOrder();
        project.slides.append(slide);
    }
    return result;
}
