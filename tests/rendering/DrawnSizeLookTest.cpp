#include <QImage>

#include <cmath>
#include <gtest/gtest.h>

#include "PhotoFixtures.h"
#include "SlideRendererFixtures.h"
#include "rendering/ImageLookRenderer.h"
#include "rendering/ManagedAssetImageResolver.h"
#include "rendering/SlideRenderer.h"

// Looks and grain run on the pixels a picture is drawn at, from a decode no larger than needed.

using namespace SlideRendererFixtures;

namespace {

// A phone's photo stored sideways (1600 by 1200) with the tag that turns it upright.
const QSize kStored(1600, 1200);
const QString kPath = QStringLiteral("Assets/phone.jpg");

Asset phoneAsset(const QString& id)
{
    Asset asset;
    asset.id = id;
    asset.source = AssetSource::managedFile(kPath);
    asset.width = kStored.height();
    asset.height = kStored.width();
    return asset;
}

const QByteArray& phoneBytes()
{
    static const QByteArray bytes = PhotoFixtures::phoneStyleJpeg(kStored, 6);
    return bytes;
}

ImageLook warmGrainyLook()
{
    ImageLook look;
    look.temperature = 40;
    look.vignette = 30;
    look.grainAmount = 45;
    look.grainSize = 40;
    look.grainRoughness = 50;
    return look;
}

Project collageProject(const Asset& asset)
{
    Slide slide = plainSlide("collage", SlideLayout::collage);
    slide.collagePreset = QStringLiteral("classic-2x2");
    for (int i = 0; i < 4; ++i) {
        CollageCell cell;
        cell.id = QStringLiteral("cell-%1").arg(i);
        cell.assetId = asset.id;
        cell.imageLook = warmGrainyLook();
        slide.cells.append(cell);
    }
    Project project = projectWith({slide});
    project.assets = {asset};
    return project;
}

double meanDifference(const QImage& a, const QImage& b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

} // namespace

TEST(DrawnSizeLook, ResolverDecodesNoLargerThanTheDrawnSizeNeeds)
{
    ManagedAssetImageResolver::imageCache().storage.removeAll();
    const ManagedAssetImageResolver resolver({{kPath, phoneBytes()}});
    const Asset asset = phoneAsset("phone");
    // From the smallest up: a larger decode kept would serve the smaller requests.
    struct Case
    {
        qint64 longSide;
        QSize expected;
    } const cases[] = {
        {100, {192, 256}},    // never below 256
        {300, {384, 512}},    // the next power of two
        {1600, {1200, 1600}}, // as large as the photo: the whole picture
        {0, {1200, 1600}},    // no size asked: the whole picture
    };
    for (const Case& c : cases) {
        const AssetImageResult image = resolver.imageForLongSide(asset, c.longSide);
        ASSERT_TRUE(image && *image) << c.longSide;
        EXPECT_EQ((*image)->size(), c.expected) << c.longSide;
        // Kept: the same request hands over the same picture.
        EXPECT_EQ((*resolver.imageForLongSide(asset, c.longSide))->cacheKey(),
                  (*image)->cacheKey());
    }
    // A smaller size asked after a larger one was decoded takes that one, decoding nothing.
    ManagedAssetImageResolver::imageCache().storage.removeAll();
    const QImage medium = **resolver.imageForLongSide(asset, 300);
    EXPECT_EQ((*resolver.imageForLongSide(asset, 100))->cacheKey(), medium.cacheKey());
    EXPECT_EQ(ManagedAssetImageResolver::imageCache().storage.count(), 1);
    // Turned upright as the whole decode is, the same picture at the smaller size.
    const QImage small = **resolver.imageForLongSide(asset, 300);
    const QImage whole = **resolver.image(asset);
    EXPECT_LT(meanDifference(small, whole.scaled(small.size(), Qt::IgnoreAspectRatio,
                                                 Qt::SmoothTransformation)),
              3.0);
}

// An export's pixels do not depend on what a view decoded before it: its resolver decodes the
// size asked, whatever larger decode is kept.
TEST(DrawnSizeLook, ExactDecodesGiveTheSamePixelsWhateverIsKept)
{
    const ManagedFileMap files{{kPath, phoneBytes()}};
    const Asset asset = phoneAsset("phone");
    const ManagedAssetImageResolver exporting(files, {},
                                              ManagedAssetImageResolver::Reuse::exactDecodes);
    ManagedAssetImageResolver::imageCache().storage.removeAll();
    const QImage cold = **exporting.imageForLongSide(asset, 100);
    ManagedAssetImageResolver::imageCache().storage.removeAll();
    const ManagedAssetImageResolver viewing(files);
    ASSERT_TRUE(viewing.imageForLongSide(asset, 300) && viewing.image(asset));
    const QImage warm = **exporting.imageForLongSide(asset, 100);
    EXPECT_EQ(warm.size(), QSize(192, 256));
    EXPECT_EQ(warm, cold);
}

TEST(DrawnSizeLook, CollageCellsTakeTheirLookAtTheDrawnSize)
{
    RenderedLookCache::shared().storage.removeAll();
    ManagedAssetImageResolver::imageCache().storage.removeAll();
    const QSizeF panel(216, 270);
    const Project project = collageProject(phoneAsset("phone"));
    const SlideRenderer small(
        std::make_shared<ManagedAssetImageResolver>(ManagedFileMap{{kPath, phoneBytes()}}));
    const auto first = small.renderPanel(project.slides[0], project, {panel, 1}, 0, 1);
    ASSERT_TRUE(first);
    // Four looked cells cost about the panel's pixels, not four photos' worth.
    EXPECT_LE(RenderedLookCache::shared().storage.totalCost(),
              qint64(panel.width() * panel.height()));
    EXPECT_LT(ManagedAssetImageResolver::imageCache().storage.totalCost(), 400'000);
    // A second render finds every cell kept and draws the same pixels.
    const qint64 looked = RenderedLookCache::shared().storage.totalCost();
    const auto again = small.renderPanel(project.slides[0], project, {panel, 1}, 0, 1);
    ASSERT_TRUE(again);
    EXPECT_EQ(RenderedLookCache::shared().storage.totalCost(), looked);
    EXPECT_EQ(*again, *first);

    // The same slide drawn twice as large and scaled down keeps the look: tone and grain alike.
    const auto large = small.renderPanel(project.slides[0], project, {panel, 2}, 0, 1);
    ASSERT_TRUE(large);
    const QImage halved =
        large->scaled(first->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_LT(meanDifference(halved, *first), 6.0);
}

TEST(DrawnSizeLook, OnePictureKeepsALookedEntryPerDrawnSize)
{
    RenderedLookCache::shared().storage.removeAll();
    const QImage photo = PhotoFixtures::phoneStylePicture({800, 600})
                             .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const ImageLook look = warmGrainyLook();
    const QImage a = ImageLookRenderer::imageApplyingLookAtSize(look, photo, {200, 150}, "k", true);
    const QImage b = ImageLookRenderer::imageApplyingLookAtSize(look, photo, {80, 60}, "k", true);
    EXPECT_EQ(a.size(), QSize(200, 150));
    EXPECT_EQ(b.size(), QSize(80, 60));
    EXPECT_EQ(
        ImageLookRenderer::imageApplyingLookAtSize(look, photo, {200, 150}, "k", true).cacheKey(),
        a.cacheKey());
    EXPECT_EQ(
        ImageLookRenderer::imageApplyingLookAtSize(look, photo, {80, 60}, "k", true).cacheKey(),
        b.cacheKey());
    // Not smaller than the picture: the look runs on the picture itself.
    EXPECT_EQ(ImageLookRenderer::imageApplyingLookAtSize(look, photo, {800, 600}, "k", true).size(),
              photo.size());
}
