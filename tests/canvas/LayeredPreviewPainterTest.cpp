/*
 * Checks a layered slide painter both by the pixels it leaves in an image and by its counters of
 * rebuilt layers and frames. The fixture gives one hand-driven scheduler to the asset store and
 * the backdrop store, so decodes and backdrop renders wait until a test settles them. A first draw
 * thus requests results and shows the state without them, and a draw after settling shows the
 * finished slide. Object frames are fractions of the slide, so sampled pixels follow from frame
 * times image size. The counters run on across one painter's draws, so the order of draws within a
 * test matters.
 */
#include "canvas/LayeredPreviewPainter.h"

#include <QImage>
#include <QPainter>
#include <QTransform>

#include <gtest/gtest.h>

#include "ManualPreviewScheduler.h"
#include "canvas/EditTextBackdropStore.h"
#include "canvas/PreviewAssetStore.h"
#include "rendering/CollagePresetRegistry.h"

namespace {

// Each asset decodes to one flat colour: "photo" red, "green" and "blue" as named.
QColor assetColour(const Asset& asset)
{
    if (asset.id == QStringLiteral("green"))
        return QColor(0, 255, 0);
    if (asset.id == QStringLiteral("blue"))
        return QColor(0, 0, 255);
    if (asset.id == QStringLiteral("yellow"))
        return QColor(255, 255, 0);
    // The fallback: "photo" and any id not named above decode to red.
    return QColor(255, 0, 0);
}

// Member order matters: the scheduler comes first because both stores take it, and the store comes
// before the painter that receives it. Destruction runs in reverse, so the painter goes before the
// store.
struct Fixture
{
    std::shared_ptr<ManualPreviewScheduler> scheduler = std::make_shared<ManualPreviewScheduler>();
    PreviewAssetStore store{960,
                            [](const Asset& asset, qint64, const ManagedFileMap&) {
                                // 40 by 50 has the 4:5 shape of the default 100 by 125 drawing, so
                                // the photo fits the slide exactly. The requested size and the
                                // managed files are ignored, so tests supply no file bytes.
                                QImage image(40, 50, QImage::Format_ARGB32_Premultiplied);
                                image.fill(assetColour(asset));
                                return image;
                            },
                            scheduler};
    // Stands for the slide without its text: flat green.
    LayeredPreviewPainter painter{
        store,
        std::make_unique<EditTextBackdropStore>(
            [](const EditTextBackdropStore::Request& request) -> Expected<QImage, RenderingError> {
                QImage image(request.pixelSize, QImage::Format_ARGB32_Premultiplied);
                image.fill(QColor(0, 255, 0));
                return image;
            },
            scheduler)};
    Project project;

    Fixture()
    {
        // Keeps sharpening out of the exact colour comparisons.
        project.sharpening = 0;
        // All four share one path and differ by id alone, which is what the decoder picks the
        // colour from. The collage test indexes this list by area, so its order must match the
        // order of the cells there.
        for (const char* id : {"photo", "green", "blue", "yellow"})
            project.assets.append(Asset::make(QString::fromLatin1(id),
                                              AssetSource::managedFile("Assets/p.png"),
                                              MediaType::image));
    }

    // Runs nothing on the scheduler, so the image shows just what has been delivered so far. Tests
    // that look at the state before a decode rely on this.
    QImage draw(const Slide& slide, QSizeF size = QSizeF(100, 125))
    {
        QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        painter.paint(p, slide, project, size, 1, 1);
        return image;
    }
    // Drawn once, the decodes and renders it asked for delivered, and drawn again.
    QImage settled(const Slide& slide, QSizeF size = QSizeF(100, 125))
    {
        // The result is dropped; this pass is there to queue the requests that settle() then runs.
        draw(slide, size);
        scheduler->settle();
        return draw(slide, size);
    }
};

int countPixels(const QImage& image, QRect area, const std::function<bool(QColor)>& test)
{
    int count = 0;
    // QRect's bottom and right are the last pixels inside it, hence <=: a top of 125 and a height
    // of 50 give rows 125 to 174. The area must lie within the image.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (test(image.pixelColor(x, y)))
                ++count;
    return count;
}

Slide photoSlide()
{
    Slide slide;
    slide.id = "s";
    slide.layout = SlideLayout::singleImage;
    slide.assetId = "photo";
    // Blue differs from both the red photo and the white placeholder, so a background showing
    // through would be noticed.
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
    // White, not the slide's own blue.
    EXPECT_EQ(first.pixelColor(50, 60), QColor(255, 255, 255));
    f.scheduler->settle();
    const QImage second = f.draw(slide);
    EXPECT_EQ(second.pixelColor(50, 60), QColor(255, 0, 0));
    // One build with the placeholder and one with the decoded photo.
    EXPECT_EQ(f.painter.baseLayerBuildCount(), 2);
}

TEST(LayeredPreviewPainterTest, ObjectChangesKeepTheBaseLayerAndFollowTheOrder)
{
    Fixture f;
    Slide slide = photoSlide();
    // On 100 by 125 pixels "a" covers x 20 to 60 and y 25 to 75, "b" x 30 to 70 and y 37.5 to
    // 87.5. So (45, 55) lies in both and (25, 30) in "a" alone.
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

    // "b" now starts at x 50, which leaves (45, 55) to "a" alone.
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
    // Without the photo nothing covers the background at (5, 5), and no decode has to be awaited.
    slide.assetId.reset();
    image = f.draw(slide);
    EXPECT_EQ(f.painter.baseLayerBuildCount(), builds + 1);
    EXPECT_EQ(image.pixelColor(5, 5), QColor(255, 255, 0));
}

TEST(LayeredPreviewPainterTest, LayoutCopySplitsTheObjectsAtTheFirstVisibleText)
{
    Fixture f;
    Slide slide;
    slide.id = "s";
    slide.layout = SlideLayout::cover;
    slide.overlay = 0;
    slide.background = SlideBackground::solid("#808080");
    slide.title = QStringLiteral("HEADLINE WORDS");
    // A black shape over the whole copy area, then a hidden text, a visible one far away.
    TextBlock hidden;
    hidden.id = "hidden";
    hidden.text = "x";
    hidden.isVisible = false;
    hidden.frame = {0, 0, 0.1, 0.1};
    // Copies the corner frame too: at most 54 by 67.5 pixels of 540 by 675, well clear of the copy
    // area. Its text has the background's grey, 128 per channel, which the white test rejects.
    TextBlock visible = hidden;
    visible.id = "visible";
    visible.isVisible = true;
    visible.style.colorHex = "#808080";
    slide.shapeOverlays = {square("cover", "#000000", {0, 0.5, 1, 0.5})};
    slide.textBlocks = {hidden, visible};
    // The hidden text comes first on purpose: if it counted as the split point, the shape would
    // land above the title and the first check would fail.
    slide.canvasObjectOrder = {
        CanvasObjectReference{CanvasObjectReferenceKind::textBlock, "hidden"},
        CanvasObjectReference{CanvasObjectReferenceKind::shapeOverlay, "cover"},
        CanvasObjectReference{CanvasObjectReferenceKind::textBlock, "visible"}};
    const QRect copyArea(40, 420, 460, 180);
    auto white = [](QColor c) { return c.red() > 200 && c.green() > 200; };
    // Below the first visible text: the white title lies on the black shape.
    EXPECT_GT(countPixels(f.settled(slide, {540, 675}), copyArea, white), 50);

    // From the first visible text on: the shape covers the title.
    slide.canvasObjectOrder = {
        CanvasObjectReference{CanvasObjectReferenceKind::textBlock, "hidden"},
        CanvasObjectReference{CanvasObjectReferenceKind::textBlock, "visible"},
        CanvasObjectReference{CanvasObjectReferenceKind::shapeOverlay, "cover"}};
    EXPECT_EQ(countPixels(f.settled(slide, {540, 675}), copyArea, white), 0);
}

TEST(LayeredPreviewPainterTest, CollageCellsFollowTheAreaOrderWithPolaroidPads)
{
    Fixture f;
    Slide slide;
    slide.id = "s";
    slide.layout = SlideLayout::collage;
    slide.collagePreset = QStringLiteral("polaroid-stack");
    slide.background = SlideBackground::solid("#000000");
    const QSizeF size(400, 500);
    const CollagePresetRegistry& registry = CollagePresetRegistry::shared();
    const QList<CollageArea> areas =
        registry.areas(slide.collagePreset, registry.layoutID(slide.collagePreset, 1), size);
    const QStringList assets{"photo", "green", "blue", "yellow"};
    // Areas, cells and assets are matched by index below, so unequal lists must stop the test
    // here.
    ASSERT_EQ(areas.size(), assets.size());
    for (qsizetype i = 0; i < areas.size(); ++i) {
        CollageCell cell;
        cell.id = QStringLiteral("c%1").arg(i);
        cell.assetId = assets[i];
        slide.cells.append(cell);
    }
    // Undoes the area's rotation about its centre, so a slide point can be tested against the
    // unrotated rectangles.
    auto toLocal = [](const CollageArea& area) {
        QTransform t;
        t.translate(area.rect.center().x(), area.rect.center().y());
        t.rotate(area.rotationDegrees);
        t.translate(-area.rect.center().x(), -area.rect.center().y());
        return t.inverted();
    };
    auto card = [](const CollageArea& area) {
        return CollagePresetRegistry::polaroidCardRect(area.rect, CollageVerticalAxis::topDown);
    };
    const QImage image = f.settled(slide, size);
    // Where two pictures overlap, the one of the higher area shows, whatever the list order.
    int overlaps = 0;
    int pads = 0;
    // Samples a grid of 70 rows by 56 columns rather than every pixel.
    for (int y = 10; y < 500; y += 7)
        for (int x = 10; x < 400; x += 7) {
            // The middle of the pixel, not its corner.
            const QPointF at(x + 0.5, y + 0.5);
            std::optional<qsizetype> top;
            int pictures = 0;
            for (qsizetype i = 0; i < areas.size(); ++i) {
                const QPointF local = toLocal(areas[i]).map(at);
                if (areas[i].rect.adjusted(2, 2, -2, -2).contains(local))
                    ++pictures;
                // The card is grown by 2 here but shrunk by 2 in the checks below. A point near
                // the edge of the topmost card is thus claimed by that card and then skipped, so
                // blended edge pixels are never compared. On equal zIndex the later area wins.
                if (card(areas[i]).adjusted(-2, -2, 2, 2).contains(local) &&
                    (!top || areas[i].zIndex >= areas[*top].zIndex))
                    top = i;
            }
            if (!top)
                continue;
            const QPointF local = toLocal(areas[*top]).map(at);
            const bool onPicture = areas[*top].rect.adjusted(2, 2, -2, -2).contains(local);
            // Outside the picture yet inside the card, with 2 pixels of margin on both sides: the
            // white border.
            const bool onPad = !areas[*top].rect.adjusted(-2, -2, 2, 2).contains(local) &&
                               card(areas[*top]).adjusted(2, 2, -2, -2).contains(local);
            if (onPicture && pictures >= 2) {
                ++overlaps;
                EXPECT_EQ(image.pixelColor(x, y), assetColour(f.project.assets[*top]))
                    << x << "," << y;
            } else if (onPad) {
                ++pads;
                EXPECT_EQ(image.pixelColor(x, y), QColor(255, 255, 255)) << x << "," << y;
            }
        }
    // Without these minimums the loop could pass having compared nothing.
    EXPECT_GT(overlaps, 5);
    EXPECT_GT(pads, 20);
}

TEST(LayeredPreviewPainterTest, HeartStrokeLiesOutsideItsFill)
{
    Fixture f;
    Slide slide;
    slide.id = "s";
    slide.background = SlideBackground::solid("#FFFFFF");
    ShapeOverlay heart = square("h", "#FF0000", {0.2, 0.2, 0.6, 0.6});
    heart.kind = ShapeOverlayKind::heart;
    slide.shapeOverlays = {heart};
    slide.normalizeCanvasObjectOrder();
    const QSizeF size(200, 200);
    auto red = [](QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; };
    auto blue = [](QColor c) { return c.blue() > 200 && c.red() < 60 && c.green() < 60; };
    const QRect all(0, 0, 200, 200);
    const int filled = countPixels(f.settled(slide, size), all, red);
    // The baseline for the 2 percent comparison below, so it has to be a real area.
    ASSERT_GT(filled, 1000);

    slide.shapeOverlays[0].strokeColorHex = QStringLiteral("#0000FF");
    slide.shapeOverlays[0].strokeWidth = 0.04;
    const QImage stroked = f.settled(slide, size);
    // The outline adds a band around the heart and takes nothing of the fill.
    EXPECT_GT(countPixels(stroked, all, blue), 300);
    // A stroke centred on the edge would cover part of the fill and lower this count. The
    // tolerance leaves room for edge pixels that now blend with blue instead of white.
    EXPECT_NEAR(countPixels(stroked, all, red), filled, filled * 0.02);
}

TEST(LayeredPreviewPainterTest, LooksShowThroughTheQuickApproximation)
{
    Fixture f;
    Slide slide = photoSlide();
    slide.imageLook.brightness = 90;
    // Red is already full at 255, while green and blue rise from 0 to 128; the photo without its
    // look would give (255, 0, 0).
    EXPECT_EQ(f.settled(slide).pixelColor(50, 60), QColor(255, 128, 128));
}

TEST(LayeredPreviewPainterTest, FrostedTextShowsTheBackdropRender)
{
    Fixture f;
    Slide slide;
    slide.id = "s";
    slide.background = SlideBackground::solid("#000000");
    TextBlock glass;
    glass.id = "glass";
    glass.text = "Frosted";
    glass.effect = TextEffect::frostedGlass;
    glass.frame = {0.1, 0.4, 0.8, 0.2};
    slide.textBlocks = {glass};
    slide.normalizeCanvasObjectOrder();
    const QSizeF size(300, 300);
    auto greenish = [](QColor c) { return c.green() > c.red() + 40 && c.green() > c.blue() + 40; };
    // Lies inside the text's frame, which spans x 30 to 270 and y 120 to 180 on this slide.
    const QRect plate(60, 125, 180, 50);
    // Before the backdrop arrives the glass has no picture behind it.
    EXPECT_EQ(countPixels(f.draw(slide, size), plate, greenish), 0);
    f.scheduler->settle();
    EXPECT_FALSE(f.painter.backdropStore().image().isNull());
    EXPECT_GT(countPixels(f.draw(slide, size), plate, greenish), 100);
    // Typing into the frosted text renders no new backdrop.
    const int renders = f.painter.backdropStore().renderCount();
    slide.textBlocks[0].text = "Frosted more";
    // Draw and settle both run, so a backdrop request caused by the new text would have been
    // carried out and counted.
    f.draw(slide, size);
    f.scheduler->settle();
    EXPECT_EQ(f.painter.backdropStore().renderCount(), renders);
}

namespace {

// At most `tolerance` apart in every channel: the layers round their blending once more.
int differingPixels(const QImage& a, const QImage& b, int tolerance = 2)
{
    if (a.size() != b.size())
        return a.width() * a.height() + 1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > tolerance ||
                std::abs(qGreen(p) - qGreen(q)) > tolerance ||
                std::abs(qBlue(p) - qBlue(q)) > tolerance ||
                std::abs(qAlpha(p) - qAlpha(q)) > tolerance)
                ++count;
        }
    return count;
}

} // namespace

// Edits of one object redraw it between layers of the others; every frame looks as a painter
// that never saw the earlier ones draws it.
TEST(LayeredPreviewPainterTest, AnEditOfOneObjectRedrawsOnlyIt)
{
    Fixture f;
    // Has its own stores and counters, so the reference drawings leave the counts of `f` alone.
    Fixture fresh;
    Slide slide = photoSlide();
    // "edited" overlaps both neighbours, and "above" is half transparent, so a wrong layer below
    // or above it changes the blended pixels.
    slide.shapeOverlays = {square("below", "#00FF00", {0.1, 0.1, 0.5, 0.5}),
                           square("edited", "#000000", {0.3, 0.3, 0.4, 0.4}),
                           square("above", "#FFFF00", {0.5, 0.5, 0.4, 0.3})};
    slide.shapeOverlays[2].opacity = 0.5;
    TextBlock text;
    text.id = "text";
    text.text = "Top";
    text.frame = {0.1, 0.75, 0.8, 0.2};
    slide.textBlocks = {text};
    const auto shapeRef = [](const char* id) {
        return CanvasObjectReference{CanvasObjectReferenceKind::shapeOverlay, id};
    };
    const CanvasObjectReference textRef{CanvasObjectReferenceKind::textBlock, "text"};
    slide.canvasObjectOrder = {shapeRef("below"), shapeRef("edited"), shapeRef("above"), textRef};
    const Slide original = slide;
    f.settled(slide);
    // Read after settling, so the photo's arrival is not counted as a later rebuild.
    const int frames = f.painter.frameBuildCount();
    const auto expectLooksFresh = [&](const Slide& shown) {
        // `f` draws once without settling, so each edit must look right at once; `fresh` settles
        // because it has its own photo to decode.
        EXPECT_EQ(differingPixels(f.draw(shown), fresh.settled(shown)), 0);
    };

    // Moved half-transparent under the one above, and changed again: the layers are built once.
    slide.shapeOverlays[1].frame.x = 0.45;
    expectLooksFresh(slide);
    slide.shapeOverlays[1].fillColorHex = "#FF00FF";
    slide.shapeOverlays[1].opacity = 0.6;
    expectLooksFresh(slide);
    EXPECT_EQ(f.painter.frameBuildCount(), frames);
    EXPECT_EQ(f.painter.objectRedrawCount(), 2);
    EXPECT_EQ(f.painter.objectLayerBuildCount(), 1);

    // Undone: the object's old place shows again.
    expectLooksFresh(original);
    EXPECT_EQ(f.painter.objectLayerBuildCount(), 1);

    // Layers made ahead for a newly selected object serve its first edit; asked for again, or
    // for a frame that is not the one shown, nothing is drawn.
    const CanvasObjectReference above = shapeRef("above");
    // `original` is the frame drawn last, which these calls depend on.
    f.painter.prepareObjectLayers(above, original, f.project, QSizeF(100, 125), 1, 1);
    EXPECT_EQ(f.painter.objectLayerBuildCount(), 2);
    f.painter.prepareObjectLayers(above, original, f.project, QSizeF(100, 125), 1, 1);
    // `slide` still holds the moved and recoloured shape, so it is not the frame shown; the next
    // call fails on size instead.
    f.painter.prepareObjectLayers(shapeRef("below"), slide, f.project, QSizeF(100, 125), 1, 1);
    f.painter.prepareObjectLayers(shapeRef("below"), original, f.project, QSizeF(50, 60), 1, 1);
    EXPECT_EQ(f.painter.objectLayerBuildCount(), 2);
    Slide nudged = original;
    nudged.shapeOverlays[2].frame.x = 0.52;
    expectLooksFresh(nudged);
    EXPECT_EQ(f.painter.objectLayerBuildCount(), 2);
    // Makes `original` the shown frame again, as the next call needs.
    expectLooksFresh(original);
    f.painter.prepareObjectLayers(shapeRef("edited"), original, f.project, QSizeF(100, 125), 1, 1);
    // "edited" had layers at the first count, but those made for "above" have since taken their
    // place, so they are built again.
    EXPECT_EQ(f.painter.objectLayerBuildCount(), 3);

    // Another object edited: its own layers. The text above it is redrawn alone as well.
    slide = original;
    slide.shapeOverlays[0].isVisible = false;
    expectLooksFresh(slide);
    slide.textBlocks[0].text = "Top line";
    expectLooksFresh(slide);
    // Three so far, one for hiding "below" and one for the new text.
    EXPECT_EQ(f.painter.objectLayerBuildCount(), 5);
    EXPECT_EQ(f.painter.frameBuildCount(), frames);

    // Two objects at once, a new order, or the slide itself: composed anew.
    const auto expectComposed = [&](const Slide& shown, int line) {
        const int before = f.painter.frameBuildCount();
        expectLooksFresh(shown);
        EXPECT_EQ(f.painter.frameBuildCount(), before + 1) << "line " << line;
    };
    slide.shapeOverlays[1].frame.y = 0.1;
    slide.shapeOverlays[2].frame.y = 0.1;
    expectComposed(slide, __LINE__);
    slide.canvasObjectOrder = {shapeRef("above"), shapeRef("below"), shapeRef("edited"), textRef};
    expectComposed(slide, __LINE__);
    slide.background = SlideBackground::solid("#FFFFFF");
    slide.assetId.reset();
    expectComposed(slide, __LINE__);
}
