/*
 * Checks the picture shown behind frosted glass text: the key that tells when it is out of date,
 * the rule for which slides need one, and the store that renders it. The key tests change one
 * input and compare keys. The store tests replace the renderer with a stub and use a manual
 * scheduler, so a request only shows its image after the background work has run and been
 * delivered. The last test also calls the real renderer directly.
 */
#include "canvas/EditTextBackdropStore.h"

#include <QImage>

#include <gtest/gtest.h>

#include "ManualPreviewScheduler.h"
#include "model/StableHash.h"

namespace {

Slide frostedSlide()
{
    Slide slide;
    slide.id = QStringLiteral("s1");
    slide.background = SlideBackground::solid(QStringLiteral("#336699"));
    TextBlock text;
    text.id = QStringLiteral("t1");
    text.text = QStringLiteral("Glass");
    text.effect = TextEffect::frostedGlass;
    text.frame = {0.1, 0.1, 0.8, 0.2};
    slide.textBlocks = {text};
    // The order is worked out from the objects in the slide, so this follows the text block.
    slide.normalizeCanvasObjectOrder();
    return slide;
}

Project project()
{
    Project p;
    p.id = QStringLiteral("p1");
    p.sharpening = 0;
    return p;
}

// The defaults are a 4:5 canvas with one panel and no files, so a test names only what it varies.
QString keyOf(const Project& p, const Slide& s, QSizeF size = {540, 675}, qint64 panels = 1,
              const ManagedFileMap& files = {})
{
    return EditTextBackdropFingerprint::key(p, s, files, size, panels);
}

// A store whose renderer records each request and returns a red image of the size asked for.
// Members are built in the order they are declared, and the store's initialiser uses the
// scheduler, so the store has to stay last. The renderer captures this, so a Fixture must not be
// copied or moved.
struct Fixture
{
    std::shared_ptr<ManualPreviewScheduler> scheduler = std::make_shared<ManualPreviewScheduler>();
    QList<EditTextBackdropStore::Request> requests;
    EditTextBackdropStore store{
        [this](const EditTextBackdropStore::Request& request) -> Expected<QImage, RenderingError> {
            requests.append(request);
            QImage image(request.pixelSize, QImage::Format_ARGB32);
            image.fill(Qt::red);
            return image;
        },
        scheduler};

    void render(const Project& p, const Slide& s, QSizeF size = {540, 675}, qint64 panels = 1)
    {
        // The key is built from the same project, slide, size and panel count as the request, so
        // the two agree.
        store.render(p, s, {}, size, panels, keyOf(p, s, size, panels));
    }
};

} // namespace

TEST(EditTextBackdropFingerprintTest, KeyCoversWhatTheBackdropShows)
{
    const Project p = project();
    Slide slide = frostedSlide();
    const QString base = keyOf(p, slide);
    const QStringList parts = base.split(QStringLiteral("::"));
    ASSERT_EQ(parts.size(), 6);
    EXPECT_EQ(parts[0], "frosted-backdrop");
    EXPECT_EQ(parts[1], "540x675");
    EXPECT_EQ(parts[2], "panels:1");
    // No managed files: the hash of the empty text, the FNV-1a offset basis.
    EXPECT_EQ(parts[5], "cbf29ce484222325");
    // Zero, infinite and NaN sizes all read 0x0, so a canvas that has no usable size yet still
    // gets a well-formed key.
    EXPECT_EQ(keyOf(p, slide, {0, 0}).split(QStringLiteral("::"))[1], "0x0");
    EXPECT_EQ(keyOf(p, slide, {qInf(), qQNaN()}).split(QStringLiteral("::"))[1], "0x0");
    // Sizes are rounded to whole points: 540.5 becomes 541 and 674.4 becomes 674.
    EXPECT_EQ(keyOf(p, slide, {540.5, 674.4}).split(QStringLiteral("::"))[1], "541x674");

    // Text, borders and the slide's watermark mode leave the key alone.
    Slide typed = slide;
    // Text and its position change constantly during editing. Keeping them out of the key lets one
    // backdrop serve all those changes.
    typed.textBlocks[0].text = QStringLiteral("Glass, moved");
    typed.textBlocks[0].frame.x = 0.3;
    typed.border = BorderSettings{};
    Project bordered = p;
    bordered.border.width = 40;
    bordered.border.cornerRadius = 20;
    EXPECT_EQ(keyOf(bordered, typed), base);

    // What lies under the text, the sharpening and the watermark do change it.
    Slide recoloured = slide;
    recoloured.background = SlideBackground::solid(QStringLiteral("#000000"));
    EXPECT_NE(keyOf(p, recoloured), base);
    Project sharpened = p;
    sharpened.sharpening = 0.5;
    EXPECT_NE(keyOf(sharpened, slide), base);
    Project watermarked = p;
    // Flipped rather than set, so the test holds whichever way the default stands.
    watermarked.watermark.isEnabled = !p.watermark.isEnabled;
    EXPECT_NE(keyOf(watermarked, slide), base);
    ManagedFileMap files{{QStringLiteral("Assets/a.png"), QByteArray("1234")}};
    EXPECT_NE(keyOf(p, slide, {540, 675}, 1, files), base);
}

TEST(EditTextBackdropFingerprintTest, OnlyVisibleFrostedTextNeedsABackdrop)
{
    Slide slide = frostedSlide();
    EXPECT_TRUE(EditTextBackdropFingerprint::needsBackdrop(slide));
    slide.textBlocks[0].isVisible = false;
    EXPECT_FALSE(EditTextBackdropFingerprint::needsBackdrop(slide));
    // Without visible frosted text the key carries only a fixed word and the slide's id, so other
    // changes to such a slide do not alter it.
    EXPECT_EQ(keyOf(project(), slide), "no-frosted-glass|s1");

    // Rich text counts as well: the plain block is still hidden, so only this one asks for a
    // backdrop.
    RichTextBlock rich;
    rich.id = QStringLiteral("r1");
    rich.effect = TextEffect::frostedGlass;
    slide.richTextBlocks = {rich};
    EXPECT_TRUE(EditTextBackdropFingerprint::needsBackdrop(slide));

    // The backdrop slide is what lies beneath the glass. If the text stayed in it, the letters
    // would show up blurred behind themselves.
    const Slide backdrop = EditTextBackdropFingerprint::backdropSlide(slide);
    EXPECT_TRUE(backdrop.textBlocks.isEmpty());
    EXPECT_TRUE(backdrop.richTextBlocks.isEmpty());
    EXPECT_EQ(backdrop.watermarkMode, WatermarkMode::hidden);
    EXPECT_FALSE(backdrop.border.has_value());
}

TEST(EditTextBackdropStoreTest, RendersOncePerKeyAndOnlyTheCurrentKeyLands)
{
    Fixture f;
    const Project p = project();
    Slide slide = frostedSlide();
    f.render(p, slide);
    f.render(p, slide); // running for this key already
    f.scheduler->settle();
    ASSERT_EQ(f.store.renderCount(), 1);
    EXPECT_EQ(f.requests[0].pixelSize, QSize(540, 675));
    EXPECT_FALSE(f.store.image().isNull());
    f.render(p, slide); // shown already
    EXPECT_EQ(f.store.renderCount(), 1);

    // Three quick keys: one runs, the latest waits, the middle one never renders.
    const QImage shown = f.store.image();
    for (const char* colour : {"#000001", "#000002", "#000003"}) {
        slide.background = SlideBackground::solid(QString::fromLatin1(colour));
        f.render(p, slide);
    }
    // Only the first colour is running. The second was waiting until the third took its place, so
    // no second task is queued.
    ASSERT_EQ(f.scheduler->background.size(), 1u);
    f.scheduler->runAllBackground();
    f.scheduler->deliverMain();
    // The first of them finished for a key no longer current: nothing new is shown.
    EXPECT_EQ(f.store.image().cacheKey(), shown.cacheKey());
    // Delivering the outdated result freed the store to start the waiting request, which is the
    // one that runs here.
    f.scheduler->settle();
    // Three renders in all: the original blue, then #000001 and #000003.
    EXPECT_EQ(f.store.renderCount(), 3);
    EXPECT_EQ(f.requests.last().slide.background, slide.background);
    // The stub images all look alike, so cacheKey tells them apart: it differs between separately
    // made images and stays equal for copies that share their data.
    EXPECT_NE(f.store.image().cacheKey(), shown.cacheKey());
    EXPECT_EQ(f.store.renderedKey(), keyOf(p, slide));

    // A slide without frosted text clears the image at once.
    slide.textBlocks[0].effect = TextEffect::none;
    // No scheduler step follows, so clearing happens within the call itself.
    f.render(p, slide);
    EXPECT_TRUE(f.store.image().isNull());
    EXPECT_EQ(f.store.renderedKey(), "no-frosted-glass|s1");
}

TEST(EditTextBackdropStoreTest, StripsAndFailures)
{
    auto scheduler = std::make_shared<ManualPreviewScheduler>();
    bool fail = true;
    EditTextBackdropStore store(
        [&](const EditTextBackdropStore::Request&) -> Expected<QImage, RenderingError> {
            if (fail)
                return Unexpected(RenderingError::contextCreationFailed());
            return QImage(2, 2, QImage::Format_ARGB32);
        },
        scheduler);
    const Project p = project();
    const Slide slide = frostedSlide();
    store.render(p, slide, {}, {540, 675}, 1, keyOf(p, slide));
    scheduler->settle();
    // A failed render leaves the store without an image, and the call itself reports nothing.
    EXPECT_TRUE(store.image().isNull());

    // The real render: a slide of three panels on 1000 points makes a strip of 3 × 333.
    EditTextBackdropStore::Request request{
        keyOf(p, slide, {1000, 400}, 3), p, slide, {}, QSize(1000, 400), 3};
    const auto strip = EditTextBackdropStore::renderBackdrop(request);
    ASSERT_TRUE(strip);
    // Each panel gets a whole number of pixels: 1000 / 3 rounds down to 333, and 3 * 333 = 999,
    // one less than the width asked for.
    EXPECT_EQ(strip->size(), QSize(999, 400));
    // The same request with one panel and a single pixel, the smallest size that can still give an
    // image.
    request.panelCount = 1;
    request.pixelSize = QSize(1, 1);
    const auto single = EditTextBackdropStore::renderBackdrop(request);
    ASSERT_TRUE(single);
    EXPECT_EQ(single->size(), QSize(1, 1));
}
