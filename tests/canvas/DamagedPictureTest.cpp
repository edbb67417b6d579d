// A picture whose data are damaged, opened in a project: the preview says so on the canvas in
// the picture's place, and never tries it again on every paint.
#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include <gtest/gtest.h>

#include "ManualPreviewScheduler.h"
#include "canvas/DamagedPicturePlaceholder.h"
#include "canvas/EditTextBackdropStore.h"
#include "canvas/LayeredPreviewPainter.h"
#include "canvas/PreviewAssetStore.h"

namespace {

// A photo-like picture (a gradient with noise, as a camera's) saved by Qt, then cut in half.
QByteArray halfOf(const char* format)
{
    QImage image(640, 480, QImage::Format_RGB32);
    // A fixed seed makes the noise, and with it the test picture, the same on each run.
    quint32 state = 7;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Unsigned arithmetic wraps at 32 bits, which this generator relies on. The shift
            // below keeps the top four bits, so n runs from 0 to 15.
            state = state * 1664525u + 1013904223u;
            const int n = int(state >> 28);
            // No channel can pass 255: at x 639, y 479 and n 15 the sums are 40 + 159 + 15 = 214,
            // 90 + 119 + 15 = 224 and 175.
            image.setPixel(x, y, qRgb(40 + x / 4 + n, 90 + y / 4 + n, 160 + n));
        }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.write(image);
    // The first half keeps the file header, so the format can still be recognised, but the pixel
    // data end too early.
    return bytes.left(bytes.size() / 2);
}

Asset photo(const QString& path)
{
    return Asset::make(QStringLiteral("photo"), AssetSource::managedFile(path), MediaType::image,
                       {}, 640, 480);
}

} // namespace

TEST(DamagedPicture, ThePreviewStoreKnowsItIsDamagedAndTheCanvasSaysSo)
{
    for (const char* format : {"jpeg", "png"}) {
        SCOPED_TRACE(format);
        const QString path = QStringLiteral("Assets/photo.") + QString::fromLatin1(format);
        const ManagedFileMap files{{path, halfOf(format)}};
        const Asset asset = photo(path);

        auto scheduler = std::make_shared<ManualPreviewScheduler>();
        PreviewAssetStore store(960, std::shared_ptr<PreviewTaskScheduler>(scheduler), {});
        int notices = 0;
        store.addChangeObserver([&] { ++notices; });
        store.updateManagedFiles(files);
        // The first request finds nothing and starts the load; the failure is known only once the
        // scheduler has settled.
        EXPECT_TRUE(store.image(asset).isNull());
        scheduler->settle();
        const std::optional<RenderingError> failure = store.failure(asset);
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->reason, RenderingError::Reason::imageDamaged);
        EXPECT_GT(notices, 0);
        // Asked again while drawing, it is not decoded again.
        EXPECT_TRUE(store.image(asset).isNull());
        // Nothing is in flight after the second request, so the store answered from the failure it
        // remembers.
        EXPECT_EQ(store.loadingCount(), 0);

        LayeredPreviewPainter painter(
            store,
            std::make_unique<EditTextBackdropStore>(
                [](const EditTextBackdropStore::Request&) -> Expected<QImage, RenderingError> {
                    // The slide below is given no text, so the backdrop can be a null image.
                    return QImage();
                },
                scheduler));
        painter.setManagedFiles(files);
        Project project;
        project.sharpening = 0;
        project.assets = {asset};
        Slide slide;
        slide.layout = SlideLayout::singleImage;
        slide.assetId = asset.id;
        slide.background = SlideBackground::solid(QStringLiteral("#FFFFFF"));
        // The frame has the 4:5 shape of a 1080 by 1350 canvas, at a scale of 0.4.
        QImage frame(432, 540, QImage::Format_ARGB32_Premultiplied);
        frame.fill(Qt::transparent);
        {
            // The inner scope ends the painter before the pixels are read.
            QPainter p(&frame);
            painter.paint(p, slide, project, QSizeF(432, 540), 1, 1);
        }
        // The dark card fills the picture's place, its white label across the middle.
        const QRgb corner = frame.pixel(20, 20);
        // The slide's background is white, so a dark pixel this near the corner has to come from
        // the card.
        EXPECT_LT(qGray(corner), 80);
        // The window is 232 by 40 pixels, centred on the frame's middle at (216, 270). The
        // comparison adds 1 for each light pixel, and the low bar of 100 leaves room for different
        // fonts.
        int white = 0;
        for (int y = 250; y < 290; ++y)
            for (int x = 100; x < 332; ++x)
                white += qGray(frame.pixel(x, y)) > 200;
        EXPECT_GT(white, 100);
    }
}

TEST(DamagedPicture, ThePlaceholderTakesThePicturesProportions)
{
    const Asset wide = Asset::make(QStringLiteral("a"), AssetSource::managedFile("Assets/a.jpg"),
                                   MediaType::image, {}, 4000, 1000);
    // The limit goes to the width and the height follows: 960 * 1000 / 4000 = 240.
    EXPECT_EQ(DamagedPicturePlaceholder::image(wide, 960).size(), QSize(960, 240));
    const Asset unknown = Asset::make(QStringLiteral("b"), AssetSource::managedFile("Assets/b.jpg"),
                                      MediaType::image);
    // Without a stored size there is no ratio to follow, so the placeholder is 4:3: 400 * 3 / 4 =
    // 300.
    EXPECT_EQ(DamagedPicturePlaceholder::image(unknown, 400).size(), QSize(400, 300));
}
