// After every kind of edit a user makes on a looked slide, the canvas settles on the export's
// own picture drawn at the canvas's size.
#include <QImage>

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

#include "../rendering/PhotoFixtures.h"
#include "ManualPreviewScheduler.h"
#include "canvas/EditLookRenderStore.h"
#include "canvas/EditTextBackdropStore.h"
#include "canvas/LayeredPreviewPainter.h"
#include "canvas/PreviewAssetStore.h"
#include "rendering/ManagedAssetImageResolver.h"
#include "rendering/SlideRenderer.h"

namespace {

// Both sizes are 4:5, so one scale factor maps the export to the canvas: 432 / 1080 = 0.4, and
// 1350 × 0.4 = 540.
const QSize kExport(1080, 1350);
const QSizeF kCanvas(432, 540);

// Held by value, so a plain copy is a full snapshot; the undo step relies on that.
struct Scene
{
    ManagedFileMap files;
    Project project;
    Slide slide;
};

// A phone's photo stored sideways with the tag that turns it upright.
Asset addPhoto(Scene& scene, const QString& id, int hueShift)
{
    const QString path = QStringLiteral("Assets/%1.jpg").arg(id);
    QImage picture = PhotoFixtures::phoneStylePicture({1200, 900});
    // The shift picks a flip, not a colour: 1 mirrors left to right, 2 top to bottom, 3 both. That
    // keeps the four collage cells different from each other.
    if (hueShift != 0)
        picture = picture.mirrored(hueShift % 2 == 1, hueShift >= 2);
    // Orientation 6 means a quarter turn on display, so the 1200 × 900 pixels stored here show as
    // 900 × 1200, the size the asset is registered with.
    scene.files.insert(
        path, PhotoFixtures::withExifOrientation(PhotoFixtures::encoded(picture, "jpeg", 92), 6));
    Asset asset = Asset::make(id, AssetSource::managedFile(path), MediaType::image,
                              id + QStringLiteral(".jpg"), 900, 1200);
    scene.project.assets.append(asset);
    return asset;
}

Scene baseScene()
{
    Scene scene;
    scene.project.resolution = {kExport.width(), kExport.height()};
    scene.project.border.width = 0;
    scene.project.sharpening = 0;
    scene.slide.id = QStringLiteral("s");
    scene.slide.background = SlideBackground::solid(QStringLiteral("#FFFFFF"));
    TextBlock title;
    title.id = QStringLiteral("t");
    title.text = QStringLiteral("SUMMER");
    title.style.fontSize = 110;
    title.style.fontWeight = 800;
    title.style.colorHex = QStringLiteral("#FFFFFF");
    title.frame = {0.08, 0.08, 0.84, 0.2};
    scene.slide.textBlocks = {title};
    ShapeOverlay card;
    card.id = QStringLiteral("card");
    card.kind = ShapeOverlayKind::roundedRectangle;
    card.fillColorHex = QStringLiteral("#F4D35E");
    card.cornerRadius = 0.3;
    card.frame = {0.2, 0.62, 0.6, 0.18};
    scene.slide.shapeOverlays = {card};
    // Runs after both the text and the card are in place, so that the order is worked out from the
    // finished lists.
    scene.slide.normalizeCanvasObjectOrder();
    return scene;
}

// A full-bleed photo under a creative effect and grain, which reach the objects too.
Scene photoScene()
{
    Scene scene = baseScene();
    scene.slide.layout = SlideLayout::singleImage;
    scene.slide.assetId = addPhoto(scene, QStringLiteral("photo"), 0).id;
    scene.slide.imageLook.creativeEffect =
        CreativeEffect::freshlySelected(QStringLiteral("analog-heat"));
    scene.slide.imageLook.grainAmount = 35;
    return scene;
}

// A collage whose every cell has a look and grain of its own.
Scene collageScene()
{
    Scene scene = baseScene();
    scene.slide.layout = SlideLayout::collage;
    scene.slide.collagePreset = QStringLiteral("classic-2x2");
    for (int i = 0; i < 4; ++i) {
        CollageCell cell;
        cell.id = QStringLiteral("cell-%1").arg(i);
        cell.assetId = addPhoto(scene, QStringLiteral("cell%1").arg(i), i).id;
        // Gives 30, 10, -10 and -30, so the cells run from positive to negative and a mixed-up
        // cell would show.
        cell.imageLook.temperature = 30 - 20 * i;
        cell.imageLook.vignette = 35;
        cell.imageLook.grainAmount = 40;
        scene.slide.cells.append(cell);
    }
    return scene;
}

// One scheduler is shared by the store and both of the painter's helper stores, so a single settle
// call drives them all. The members' order matters: the scheduler is built first because the
// others take it, and the store comes before the painter that is given it.
struct Canvas
{
    std::shared_ptr<ManualPreviewScheduler> scheduler = std::make_shared<ManualPreviewScheduler>();
    PreviewAssetStore store{2048, {}, scheduler};
    LayeredPreviewPainter painter{
        store,
        std::make_unique<EditTextBackdropStore>(EditTextBackdropStore::Renderer(), scheduler),
        std::make_unique<EditLookRenderStore>(EditLookRenderStore::Renderer(), scheduler)};

    explicit Canvas(const Scene& scene)
    {
        store.updateManagedFiles(scene.files);
        painter.setManagedFiles(scene.files);
    }
    // The frame once every decode and render the edit started has arrived.
    QImage settled(const Scene& scene, double ratio)
    {
        // Work that arrives after one frame can let the next frame ask for more, such as a look
        // render that needs a decoded photo first. Drawing and settling in turn lets such chains
        // run out before the frame that is returned.
        for (int round = 0; round < 4; ++round) {
            painter.frame(scene.slide, scene.project, kCanvas, 1, ratio);
            scheduler->settle();
        }
        QImage image = painter.frame(scene.slide, scene.project, kCanvas, 1, ratio);
        // Both sides of a comparison end up as plain RGB32 pixels, without a device pixel ratio on
        // this one.
        image.setDevicePixelRatio(1);
        return image.convertToFormat(QImage::Format_RGB32);
    }
};

QImage finalAtCanvasSize(const Scene& scene, double ratio)
{
    // Lays the slide out at export size and scales the result: 0.4 at ratio 1 gives 432 × 540, and
    // 0.6 at ratio 1.5 gives 648 × 810. A failed render is reported here and returns a null image.
    const SlideRenderer renderer(std::make_shared<ManagedAssetImageResolver>(scene.files));
    const auto image =
        renderer.renderPanel(scene.slide, scene.project,
                             {QSizeF(kExport), kCanvas.width() * ratio / kExport.width()}, 0, 1);
    EXPECT_TRUE(image);
    return image ? image->convertToFormat(QImage::Format_RGB32) : QImage();
}

int largestDifference(const QImage& a, const QImage& b)
{
    // A size mismatch counts as the largest possible difference, so it fails the comparison and no
    // pixel is read outside the smaller image.
    if (a.size() != b.size())
        return 255;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

// The mean of the channels' differences, in levels.
double meanDifference(const QImage& a, const QImage& b)
{
    // The null check also keeps the division below from running with zero pixels.
    if (a.size() != b.size() || a.isNull())
        return 255;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

// The edit changes the slide in place; the name only labels a failure.
struct Edit
{
    const char* name;
    std::function<void(Slide&)> apply;
};

// The order matters: the first three entries touch only objects, and the object test below picks
// them by index. The last one changes a look.
const Edit kEdits[] = {
    {"nudge", [](Slide& s) { s.shapeOverlays[0].frame.x += 0.01; }},
    {"drag step", [](Slide& s) { s.shapeOverlays[0].frame.y -= 0.04; }},
    {"typed letter", [](Slide& s) { s.textBlocks[0].text += QStringLiteral("S"); }},
    {"look slider step",
     [](Slide& s) {
         // The photo slide has no cells, so its own look is changed. In the collage, the second
         // cell's temperature goes from 10 to 18.
         if (s.cells.isEmpty())
             s.imageLook.grainAmount += 5;
         else
             s.cells[1].imageLook.temperature += 8;
     }},
};

} // namespace

TEST(CanvasLookEdit, EveryEditSettlesOnTheFinalRenderAtTheCanvasSize)
{
    for (const auto& [sceneName, make] :
         {std::pair{"photo", &photoScene}, std::pair{"collage", &collageScene}}) {
        for (const double ratio : {1.0, 1.5}) {
            const Scene original = make();
            Canvas canvas(original);
            // Settling the unedited slide first means that the edits meet a canvas already holding
            // older pictures, which is when a stale one could be shown.
            canvas.settled(original, ratio);
            Scene scene = original;
            // Captures the scene by reference, so each call compares the slide as it is by then.
            // Edits add up: the drag step starts from the nudged card.
            const auto check = [&](const char* edit) {
                SCOPED_TRACE(testing::Message() << sceneName << " at " << ratio << ", " << edit);
                const QImage final = finalAtCanvasSize(scene, ratio);
                // Two levels per channel are allowed at the worst pixel, so one small wrong spot
                // fails where an average would hide it.
                EXPECT_LE(largestDifference(canvas.settled(scene, ratio), final), 2);
            };
            for (const Edit& edit : kEdits) {
                edit.apply(scene.slide);
                check(edit.name);
            }
            // The canvas is kept, not rebuilt, so it has to leave the edited pictures and come
            // back to the first one.
            scene = original; // undo back to the start
            check("undo");
        }
    }
}

TEST(CanvasLookEdit, AnObjectEditUnderTheLooksShowsInItsOwnFrameCloseToTheFinalRender)
{
    // Before the edit's own render arrives, the frame of the edit already shows it, drawn from
    // the last render: near the final picture, and never the picture before the edit.
    for (const double ratio : {1.0, 1.5}) {
        Scene scene = photoScene();
        Canvas canvas(scene);
        QImage before = canvas.settled(scene, ratio);
        for (const Edit& edit : {kEdits[0], kEdits[1], kEdits[2]}) {
            SCOPED_TRACE(testing::Message() << ratio << ", " << edit.name);
            edit.apply(scene.slide);
            // Drawn once without settling the scheduler, so the edit's own render cannot have
            // arrived yet. It has to come before the settled call below, which would replace this
            // interim picture.
            QImage first = canvas.painter.frame(scene.slide, scene.project, kCanvas, 1, ratio);
            first.setDevicePixelRatio(1);
            first = first.convertToFormat(QImage::Format_RGB32);
            EXPECT_FALSE(canvas.painter.showsFinalPicture(scene.slide));
            const QImage final = finalAtCanvasSize(scene, ratio);
            // The picture from before the edit sets the scale: if it is off by 3 levels on
            // average, the interim frame must be off by less than 1. An unchanged frame would
            // score the same as the old picture and fail.
            const double shown = meanDifference(first, final);
            const double stale = meanDifference(before, final);
            // Off mostly where the looks spread across the moved edges (glow and grain).
            EXPECT_LT(shown, stale / 3);
            // The settled frame becomes the old picture for the next edit, so each edit is
            // measured against the state just before it.
            before = canvas.settled(scene, ratio);
            EXPECT_TRUE(canvas.painter.showsFinalPicture(scene.slide));
            EXPECT_LE(largestDifference(before, final), 2);
        }
    }
}
