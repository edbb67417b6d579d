// What the edit canvas shows against what the export draws: looks once an edit settles, and
// text line breaks at every canvas size and device pixel ratio.
#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>

#include "ManualPreviewScheduler.h"
#include "canvas/CanvasHitTestResolver.h"
#include "canvas/EditLookRenderStore.h"
#include "canvas/EditTextBackdropStore.h"
#include "canvas/LayeredPreviewPainter.h"
#include "canvas/PreviewAssetStore.h"
#include "canvas/TextBlockPreviewTypography.h"
#include "rendering/ManagedAssetImageResolver.h"
#include "rendering/SlideRenderer.h"

namespace {

// The pixel size of the export, the photo and the project. Its 4:5 shape is that of the 432 by 540
// canvas below, 0.4 of it each way, so scaling between the two stretches nothing even with the
// aspect ratio ignored.
const QSize kExport(1080, 1350);

// A sky darkening towards the top over a darker ground, with sensor-like noise, as a JPEG.
QByteArray skyPhoto()
{
    QImage image(kExport, QImage::Format_RGB32);
    // The fixed seed gives the same photo on each run, so measured errors can be compared between
    // runs. The unsigned arithmetic wraps at 32 bits, as the generator needs.
    quint32 state = 12345;
    const auto noise = [&state] {
        state = state * 1664525u + 1013904223u;
        // The top eight bits modulo 13 give 0 to 12, shifted to -6 to 6.
        return int(state >> 24) % 13 - 6;
    };
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Runs from 0 in the top row to just under 1; with 1350 rows the ground starts at row 945.
        const double t = double(y) / image.height();
        for (int x = 0; x < image.width(); ++x) {
            int r, g, b;
            if (t < 0.7) {
                // Stretches the sky's share of the height to 0 to 1, so the colour goes from (70,
                // 125, 205) at the top to nearly (190, 215, 240) at the horizon.
                const double k = t / 0.7;
                r = int(70 + 120 * k);
                g = int(125 + 90 * k);
                b = int(205 + 35 * k);
            } else {
                r = 78;
                g = 92 + int(20 * std::sin(x / 37.0));
                b = 52;
            }
            // One draw serves all three channels, so the noise changes brightness and hardly hue.
            const int n = noise();
            line[x] = qRgb(std::clamp(r + n, 0, 255), std::clamp(g + n, 0, 255),
                           std::clamp(b + n, 0, 255));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 92);
    return bytes;
}

// One slide with its project and files. It is a plain value: the tests copy it and change the copy
// to stand for an edit, while the first scene stays as rendered.
struct Scene
{
    ManagedFileMap files;
    Project project;
    Slide slide;

    Scene()
    {
        project.resolution = {kExport.width(), kExport.height()};
        // Without border and sharpening, neither step can add to the differences the tests
        // measure.
        project.border.width = 0;
        project.sharpening = 0;
        slide.id = QStringLiteral("s");
        slide.layout = SlideLayout::singleImage;
        slide.background = SlideBackground::solid(QStringLiteral("#FFFFFF"));
    }

    // Must run before a Canvas is built from the scene, since the Canvas takes over the files in
    // its constructor. The three links have to agree: the slide names the asset id, the asset
    // names the path, and the path is the key in the file map.
    void addPhoto()
    {
        files.insert(QStringLiteral("Assets/sky.jpg"), skyPhoto());
        project.assets.append(Asset::make(
            QStringLiteral("sky"), AssetSource::managedFile(QStringLiteral("Assets/sky.jpg")),
            MediaType::image, QStringLiteral("sky.jpg"), kExport.width(), kExport.height()));
        slide.assetId = QStringLiteral("sky");
    }

    // Renders from scratch on each call, so a changed copy of a scene gets its own reference
    // picture. A failed render is recorded as a test failure and gives a null image.
    QImage exported() const
    {
        const SlideRenderer renderer(std::make_shared<ManagedAssetImageResolver>(files));
        auto panels = renderer.renderSlide(
            slide, project, RenderOptions::forExport(kExport.width(), kExport.height()));
        // EXPECT does not leave the function, so the return has to cope with missing panels
        // itself.
        EXPECT_TRUE(panels && !panels->isEmpty());
        return panels && !panels->isEmpty() ? panels->front().image : QImage();
    }
};

// The canvas as a window shows it: a painter over the store, every job run on request.
struct Canvas
{
    // Comes first because members are built in order and both the store and the painter's own
    // stores are given it. Sharing one scheduler lets a single call drive all their jobs.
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
    // Takes the size in points and returns plain pixels: 432 by 540 at ratio 1.5 is a picture of
    // 648 by 810. The ratio is reset to 1 so that later scaling and pixel access count pixels, and
    // the copy keeps earlier frames independent of later ones.
    QImage frame(const Scene& scene, QSizeF size, double ratio)
    {
        QImage image = painter.frame(scene.slide, scene.project, size, 1, ratio);
        image.setDevicePixelRatio(1);
        return image.copy();
    }
    // Every decode delivered, but no edit allowed to settle.
    QImage moving(const Scene& scene, QSizeF size, double ratio)
    {
        // Drawn for its requests, not its picture: it makes the painter ask for what it needs, the
        // next lines deliver that, and the last frame draws with it.
        frame(scene, size, ratio);
        scheduler->runAllBackground();
        scheduler->deliverMain();
        scheduler->advance(std::chrono::milliseconds(20)); // the store's change notice
        return frame(scene, size, ratio);
    }
    QImage settled(const Scene& scene, QSizeF size, double ratio)
    {
        // Brings the decodes in first, so the settled render starts from the loaded photo; the
        // frame after settling then picks that render up.
        moving(scene, size, ratio);
        scheduler->settle();
        return frame(scene, size, ratio);
    }
};

// Mean difference per colour channel on the 0 to 255 scale: a single pixel off by 10, 20 and 30
// gives 60 / 3 = 20. Size and divisor come from the first picture, so the second must be at least
// as large. Empty pictures give NaN, which fails the comparisons.
double meanAbsoluteError(const QImage& a, const QImage& b)
{
    // The row loop reads pixels as QRgb, which needs 32-bit pixels whatever format the picture
    // came in.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int column = 0; column < x.width(); ++column)
            sum += std::abs(qRed(p[column]) - qRed(q[column])) +
                   std::abs(qGreen(p[column]) - qGreen(q[column])) +
                   std::abs(qBlue(p[column]) - qBlue(q[column]));
    }
    return sum / (3.0 * x.width() * x.height());
}

struct GreyStatistics
{
    double mean = 0;
    double deviation = 0;
};

// Grey level of the sky band near the top, where the vignette and the grain both show.
GreyStatistics skyStatistics(const QImage& image)
{
    // In export pixels, so pictures must pass through atExportSize first. Rows 120 to 279 lie well
    // above the ground at 945.
    const QRect sky(360, 120, 360, 160);
    double sum = 0, squares = 0;
    const int count = sky.width() * sky.height();
    // The bottom and right of a QRect are its last row and column inside, hence the inclusive
    // bounds; they visit exactly the counted pixels.
    for (int y = sky.top(); y <= sky.bottom(); ++y)
        for (int x = sky.left(); x <= sky.right(); ++x) {
            const double v = qGray(image.pixel(x, y));
            sum += v;
            squares += v * v;
        }
    const double mean = sum / count;
    // Mean of the squares less the square of the mean: greys 100 and 104 give 10408 - 10404 = 4, a
    // deviation of 2. Rounding can push an even area slightly below zero, where the root would be
    // NaN, so it is held at 0.
    return {mean, std::sqrt(std::max(squares / count - mean * mean, 0.0))};
}

// Brings canvas pictures of every ratio to one size, so they can be compared pixel by pixel with
// the export and share its rectangles.
QImage atExportSize(const QImage& image)
{
    return image.scaled(kExport, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEST(CanvasFidelity, SettledLookMatchesTheExportAtEveryRatio)
{
    Scene scene;
    scene.addPhoto();
    scene.slide.imageLook.filterPreset = QStringLiteral("aden");
    scene.slide.imageLook.filterIntensity = 100;
    scene.slide.imageLook.vignette = 41;
    scene.slide.imageLook.grainAmount = 60;
    const QImage exported = scene.exported();
    // Stops here when the export failed, as the error figures below would mean nothing.
    ASSERT_EQ(exported.size(), kExport);
    const GreyStatistics exportSky = skyStatistics(exported);

    for (const double ratio : {1.0, 1.5}) {
        SCOPED_TRACE(ratio);
        // A new canvas for each ratio starts the build count at zero and carries no render over
        // from the previous ratio.
        Canvas canvas(scene);
        const QSizeF size(432, 540);
        const QImage moving = atExportSize(canvas.moving(scene, size, ratio));
        // Shows that the picture just taken is the approximation and not already a settled render.
        EXPECT_EQ(canvas.painter.settledLookBuildCount(), 0);
        const QImage settled = atExportSize(canvas.settled(scene, size, ratio));
        // The helper draws the same scene several more times, yet only one build results:
        // unchanged frames do not ask for another.
        EXPECT_EQ(canvas.painter.settledLookBuildCount(), 1);
        const double movingError = meanAbsoluteError(moving, exported);
        const double settledError = meanAbsoluteError(settled, exported);
        const GreyStatistics movingSky = skyStatistics(moving);
        const GreyStatistics settledSky = skyStatistics(settled);
        std::printf("ratio %.1f: mean error approximation %.2f, settled %.2f; sky grey mean/sd "
                    "export %.1f/%.2f, approximation %.1f/%.2f, settled %.1f/%.2f\n",
                    ratio, movingError, settledError, exportSky.mean, exportSky.deviation,
                    movingSky.mean, movingSky.deviation, settledSky.mean, settledSky.deviation);
        // Measured 4.46 at ratio 1 and 3.48 at 1.5, nearly all of it grain, drawn at the export's
        // size and scaled down with the panel (the approximation: 21.5 and 21.1).
        // The grain runs on the canvas's own pixels, so it matches the export's in tone and
        // strength, not pixel for pixel: measured 6.30 at both ratios.
        EXPECT_LT(settledError, 7.0);
        // Checks the tone by its mean; the deviation, which shows the grain's strength, is only
        // printed.
        EXPECT_NEAR(settledSky.mean, exportSky.mean, 3.0);

        // A look edit keeps the last render until its own arrives: no approximation between.
        Scene edited = scene;
        edited.slide.imageLook.vignette = 80;
        // Exactly zero: the frame drawn right after the edit is pixel for pixel the old settled
        // one, although the vignette is already 80 in the model.
        EXPECT_EQ(meanAbsoluteError(atExportSize(canvas.frame(edited, size, ratio)), settled), 0);
        canvas.scheduler->settle();
        const QImage resettled = atExportSize(canvas.frame(edited, size, ratio));
        EXPECT_EQ(canvas.painter.settledLookBuildCount(), 3);
        // Without this, a canvas stuck on the old render would pass the checks above; the stronger
        // vignette has to be visible.
        EXPECT_GT(meanAbsoluteError(resettled, settled), 0.5);
    }
}

TEST(CanvasFidelity, SettledCreativeEffectAndGrainReachTextAndCardsAsInTheExport)
{
    // The effect warms the whole panel in the export: the black title and the white card too.
    Scene scene;
    scene.addPhoto();
    scene.slide.imageLook.creativeEffect =
        CreativeEffect::freshlySelected(QStringLiteral("analog-heat"));
    scene.slide.imageLook.grainAmount = 40;
    TextBlock title;
    title.id = QStringLiteral("t");
    title.text = QStringLiteral("WARM TITLE");
    title.style.fontSize = 120;
    title.style.fontWeight = 900;
    title.style.colorHex = QStringLiteral("#000000");
    // Frames are fractions of the slide: this one covers about x 86 to 994 and y 108 to 378 in
    // export pixels, so titleBox below lies inside it.
    title.frame = {0.08, 0.08, 0.84, 0.2};
    scene.slide.textBlocks = {title};
    ShapeOverlay card;
    card.id = QStringLiteral("card");
    card.kind = ShapeOverlayKind::roundedRectangle;
    card.fillColorHex = QStringLiteral("#FFFFFF");
    // About x 162 to 918 and y 742 to 1147, with cardBox inside and clear of the rounded edges.
    card.frame = {0.15, 0.55, 0.7, 0.3};
    scene.slide.shapeOverlays = {card};
    // Called once both the text and the card are in place, so that the order covers the two of
    // them.
    scene.slide.normalizeCanvasObjectOrder();
    const QImage exported = scene.exported();
    ASSERT_EQ(exported.size(), kExport);
    const QRect titleBox(130, 120, 820, 240);
    const QRect cardBox(200, 780, 680, 360);

    for (const double ratio : {1.0, 1.5}) {
        SCOPED_TRACE(ratio);
        Canvas canvas(scene);
        const QSizeF size(432, 540);
        const QImage moving = atExportSize(canvas.moving(scene, size, ratio));
        const QImage settled = atExportSize(canvas.settled(scene, size, ratio));
        // Cuts the same box from both pictures, so an error in the title or card is not diluted by
        // the rest of the slide.
        const auto errorIn = [&](const QImage& image, QRect box) {
            return meanAbsoluteError(image.copy(box), exported.copy(box));
        };
        std::printf("ratio %.1f: title error approximation %.2f, settled %.2f; card %.2f, %.2f; "
                    "whole %.2f, %.2f\n",
                    ratio, errorIn(moving, titleBox), errorIn(settled, titleBox),
                    errorIn(moving, cardBox), errorIn(settled, cardBox),
                    meanAbsoluteError(moving, exported), meanAbsoluteError(settled, exported));
        // Measured 6.48 and 5.69 over the title, 1.36 and 1.34 over the card, 4.48 and 4.36 in
        // all, the grain running on the canvas's own pixels; with the effect on the picture
        // alone 15.3, 3.53 and 6.3.
        EXPECT_LT(errorIn(settled, titleBox), 7.5);
        EXPECT_LT(errorIn(settled, cardBox), 2.5);
        EXPECT_LT(meanAbsoluteError(settled, exported), 5.0);

        // A moved card shows at once, drawn from the last render rather than through another
        // approximation (nothing flashes), and nearer the moved export than the last render.
        Scene moved = scene;
        // From 0.55 to 0.6 moves the card down 67.5 export pixels.
        moved.slide.shapeOverlays[0].frame.y = 0.6;
        const QImage unsettled = atExportSize(canvas.frame(moved, size, ratio));
        const QImage movedExport = moved.exported();
        // The old settled picture still has the card in its former place, so its error is the cost
        // of not reacting at all; the immediate frame has to beat it.
        EXPECT_LT(meanAbsoluteError(unsettled, movedExport),
                  meanAbsoluteError(settled, movedExport));
        EXPECT_LT(meanAbsoluteError(unsettled, movedExport), 5.0);
        canvas.scheduler->settle();
        const QImage resettled = atExportSize(canvas.frame(moved, size, ratio));
        EXPECT_LT(meanAbsoluteError(resettled, movedExport), 5.0);
    }
}

TEST(CanvasFidelity, LayoutCopySitsWhereTheExportPutsItAtEveryRatio)
{
    struct Case
    {
        SlideLayout layout;
        const char* title;
    };
    const Case cases[] = {
        {SlideLayout::cover, "One line"},
        {SlideLayout::cover, "Summer reading list for slow weekends"},
        {SlideLayout::credits, "Thanks"},
        {SlideLayout::credits, "Photography and words by the whole team"},
        {SlideLayout::title, "Editorial"},
        // Right to left, from the right edge of the column, and emoji sequences whole.
        {SlideLayout::cover, "\u0645\u0631\u062D\u0628\u0627 2026 Brelvo"},
        {SlideLayout::credits, "\u05E9\u05DC\u05D5\u05DD \U0001F44D\U0001F3FD"},
        {SlideLayout::cover, "Pride \U0001F3F3\uFE0F\u200D\U0001F308 and \U0001F1EB\U0001F1F7"},
        {SlideLayout::title, "\u0645\u0631\u062D\u0628\u0627 1\uFE0F\u20E3"},
    };
    // The rows and columns holding ink of the title (red) or of the caption (green).
    const auto inkBox = [](const QImage& image, bool title) {
        // Starts empty and grows by one pixel at a time, so with no ink found it stays empty.
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                // The title's full red leads green by 223, while the background gives -16 and the
                // caption -223. The limit of 110 therefore lies near half coverage, and faint
                // antialiased edges do not widen the box.
                const int lead = title ? qRed(p) - qGreen(p) : qGreen(p) - qRed(p);
                if (lead > 110)
                    box |= QRect(x, y, 1, 1);
            }
        return box;
    };
    for (const Case& c : cases) {
        Scene scene;
        scene.slide.layout = c.layout;
        scene.slide.background = SlideBackground::solid(QStringLiteral("#203040"));
        scene.slide.title = QString::fromUtf8(c.title);
        scene.slide.caption = QStringLiteral("Swipe for more");
        scene.slide.titleColor = QStringLiteral("#FF2020");
        scene.slide.captionColor = QStringLiteral("#20FF20");
        const QImage exported = scene.exported();
        for (const double ratio : {1.0, 1.5}) {
            SCOPED_TRACE(QStringLiteral("%1 \"%2\" at ratio %3")
                             .arg(rawValue(c.layout), scene.slide.title)
                             .arg(ratio)
                             .toStdString());
            Canvas canvas(scene);
            // The scene has no files to decode, so the first frame is compared directly.
            const QImage drawn = canvas.frame(scene, QSizeF(432, 540), ratio);
            // The export is scaled down to the canvas here, so the tolerance of 1 below is one
            // canvas pixel, or 2.5 export pixels at ratio 1.
            const QImage reference =
                exported.scaled(drawn.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            for (const bool title : {true, false}) {
                SCOPED_TRACE(title ? "title" : "caption");
                const QRect drawnInk = inkBox(drawn, title);
                const QRect referenceInk = inkBox(reference, title);
                ASSERT_FALSE(referenceInk.isEmpty());
                EXPECT_NEAR(drawnInk.top(), referenceInk.top(), 1);
                EXPECT_NEAR(drawnInk.bottom(), referenceInk.bottom(), 1);
                EXPECT_NEAR(drawnInk.left(), referenceInk.left(), 1);
                EXPECT_NEAR(drawnInk.right(), referenceInk.right(), 1);
            }
        }
    }
}

TEST(CanvasFidelity, TextBreaksItsLinesAsTheExportAtEveryRatio)
{
    // Model sizes are units of a 1080-wide slide; the tight one just fits on one line there.
    const QString tight = QStringLiteral("3 Connect Subscribe for weekly tips to the next step");
    // Size and weight match those of the blocks tested below; otherwise the width found here would
    // not be the tight one for them.
    TextBlock probe;
    probe.text = tight;
    probe.style.fontSize = 30;
    probe.style.fontWeight = 500;
    probe.style.colorHex = QStringLiteral("#111111");
    double low = 0.2, high = 1.0; // one line at high, more at low
    const double oneLine =
        TextBlockPreviewTypography::layout(probe, high * kExport.width(), kExport.width())
            .lineFragmentSize.height();
    // Each pass halves the interval; 30 passes shrink 0.8 to less than a billionth. A taller
    // result means the text wrapped, so the middle becomes the new low; otherwise it becomes high,
    // which thus keeps a width that holds one line.
    for (int i = 0; i < 30; ++i) {
        const double mid = (low + high) / 2;
        const double height =
            TextBlockPreviewTypography::layout(probe, mid * kExport.width(), kExport.width())
                .lineFragmentSize.height();
        (height > oneLine ? low : high) = mid;
    }
    struct Case
    {
        QString text;
        double size;
        double width;
    };
    // The first case adds 0.001, about one unit of 1080, to the narrowest single-line width. A
    // canvas that measures the text slightly wider than the export would break it there.
    const QList<Case> cases = {
        {tight, 30, high + 0.001},
        {tight, 22, 0.5},
        {QStringLiteral("Small print stays small and wraps where the export wraps it"), 18, 0.45},
        {QStringLiteral("Swipe for the next idea"), 64, 0.62},
    };
    for (const Case& c : cases) {
        Scene scene;
        TextBlock block;
        block.id = QStringLiteral("t");
        block.text = c.text;
        block.style.fontSize = c.size;
        block.style.fontWeight = 500;
        block.style.colorHex = QStringLiteral("#111111");
        block.frame = {0.08, 0.3, c.width, 0.3};
        scene.slide.textBlocks = {block};
        scene.slide.normalizeCanvasObjectOrder();
        const QImage exported = scene.exported();
        QRectF firstBox;
        // Ratio 1.0 has to stay first, because its selection box is the reference for the others.
        for (const double ratio : {1.0, 1.5, 2.0}) {
            SCOPED_TRACE(QStringLiteral("%1 at %2 px, ratio %3")
                             .arg(c.text)
                             .arg(c.size)
                             .arg(ratio)
                             .toStdString());
            // A larger scale factor shows the same screen's canvas in fewer, denser points.
            Canvas canvas(scene);
            // 432 by 540 points become 288 by 360 at 1.5 and 216 by 270 at 2, so the picture has
            // 432 by 540 pixels each time.
            const QSizeF size = QSizeF(432, 540) / ratio;
            const QImage drawn = canvas.frame(scene, size, ratio);
            const QImage reference =
                exported.scaled(drawn.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            // Lists each row with dark text once, from top to bottom, so the first and last
            // entries are the edges of the ink and the count leaves out the gaps between lines.
            const auto inkRows = [](const QImage& image) {
                QList<int> rows;
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x)
                        if (qGray(image.pixel(x, y)) < 200) {
                            rows.append(y);
                            break;
                        }
                return rows;
            };
            const QList<int> drawnRows = inkRows(drawn);
            const QList<int> referenceRows = inkRows(reference);
            ASSERT_FALSE(referenceRows.isEmpty());
            ASSERT_FALSE(drawnRows.isEmpty());
            // A line broken elsewhere moves the last line's ink by a whole line.
            EXPECT_NEAR(drawnRows.first(), referenceRows.first(), 2);
            EXPECT_NEAR(drawnRows.last(), referenceRows.last(), 2);
            // Counting inked rows also notices a change between the first and last line, which the
            // two edge checks cannot see.
            EXPECT_NEAR(drawnRows.size(), referenceRows.size(), 4);

            // The selection box measures the text as it is drawn: the same device pixels at
            // every ratio, and its last line where the drawn one is.
            CanvasHitTestResolver resolver;
            resolver.setExportProject(scene.project);
            const QRectF box = resolver.textGeometry(block, scene.slide, size).selectionRect;
            // The geometry comes in points of the smaller canvas; multiplying by the ratio gives
            // device pixels, comparable with the drawn rows.
            const QRectF pixels(box.topLeft() * ratio, box.size() * ratio);
            if (ratio == 1.0)
                firstBox = pixels;
            EXPECT_NEAR(pixels.top(), firstBox.top(), 1);
            EXPECT_NEAR(pixels.bottom(), firstBox.bottom(), 1);
            // Model size scaled to the 432 pixel canvas: size 30 becomes 12 pixels, times the line
            // height factor. The ratio plays no part, as the pixel width is the same each time.
            const double lineHeight = c.size * 432 / kExport.width() * block.style.lineHeight;
            // The box may end a little below the ink, but one line too many or too few would put
            // it about a whole line off, beyond the 0.6 allowed.
            EXPECT_NEAR(pixels.bottom(), drawnRows.last(), 0.6 * lineHeight);
        }
    }
}
