#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTransform>

#include <gtest/gtest.h>

#include "MediaFixtures.h"
#include "PhotoFixtures.h"
#include "rendering/AnimatedAssetFrameResolver.h"
#include "rendering/AssetImageDecoding.h"
#include "rendering/DefaultAssetImageResolver.h"
#include "rendering/GifFrameDelays.h"
#include "rendering/ManagedAssetImageResolver.h"

namespace {

using MediaFixtures::animatedGif;
using MediaFixtures::dataURL;
using MediaFixtures::png;

Asset asset(const QString& id, AssetSource source, MediaType type = MediaType::image)
{
    return Asset::make(id, std::move(source), type);
}

QRgb firstPixel(const AssetImageResult& result)
{
    EXPECT_TRUE(result.hasValue());
    if (!result || !*result)
        return 0;
    return (*result)->pixel(0, 0);
}

std::optional<RenderingError::Reason> failure(const AssetImageResult& result)
{
    if (result)
        return std::nullopt;
    return result.error().reason;
}

TEST(AssetImageResolution, DecodesDataURLsAndRefusesBadOnes)
{
    const DefaultAssetImageResolver resolver;
    const QByteArray red = png(QSize(2, 2), Qt::red);
    // The header's media type is not trusted: the bytes decide.
    EXPECT_EQ(firstPixel(resolver.image(
                  asset("a", AssetSource::embeddedDataURL(dataURL(red, "text/plain"))))),
              qRgb(255, 0, 0));

    using Reason = RenderingError::Reason;
    const struct
    {
        const char* name;
        QString url;
        Reason reason;
    } cases[] = {
        {"no comma", "data:image/png;base64", Reason::invalidDataURL},
        {"no base64 marker", "data:image/png," + QString::fromLatin1(red.toBase64()),
         Reason::invalidDataURL},
        {"white space in the payload", "data:image/png;base64,iVBO Rw0K", Reason::invalidDataURL},
        {"not Base64", "data:image/png;base64,*&^%", Reason::invalidDataURL},
        // Valid Base64 of bytes that are no image: the intake refuses them before decoding.
        {"not an image", dataURL("hello, world"), Reason::mediaIntakeRejected},
        {"truncated image", dataURL(red.left(40)), Reason::imageDamaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failure(resolver.image(asset(c.name, AssetSource::embeddedDataURL(c.url)))),
                  c.reason);
    }

    const auto screened =
        resolver.image(asset("x", AssetSource::embeddedDataURL(dataURL("hello"))));
    ASSERT_FALSE(screened);
    ASSERT_TRUE(screened.error().intakeError);
    EXPECT_EQ(screened.error().intakeError->reason, MediaIntakeError::Reason::invalidSignature);

    // An oversized payload is refused from its length, before any decoding.
    MediaIntakePolicy tiny = MediaIntakePolicy::projectAsset();
    tiny.maxBytes = 10;
    const auto large = AssetImageDecoding::dataURLBytes(dataURL(red), tiny);
    ASSERT_FALSE(large);
    EXPECT_EQ(large.error().intakeError->reason, MediaIntakeError::Reason::payloadTooLarge);
}

TEST(AssetImageResolution, ReadsOnlyWhatBelongsToTheDocument)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("blue.png");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(png(QSize(2, 2), Qt::blue));
    file.close();

    const DefaultAssetImageResolver still;
    EXPECT_EQ(firstPixel(still.image(asset("f", AssetSource::fileReference(path)))),
              qRgb(0, 0, 255));
    // Never against the working directory, never a managed path taken as a file on disk.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    const auto relative = still.image(asset("r", AssetSource::fileReference("blue.png")));
    const auto managedOnDisk = still.image(asset("m", AssetSource::managedFile(path)));
    QDir::setCurrent(previous);
    ASSERT_FALSE(relative);
    EXPECT_EQ(relative.error().intakeError->reason, MediaIntakeError::Reason::relativeFilePath);
    ASSERT_TRUE(managedOnDisk);
    EXPECT_FALSE(*managedOnDisk);

    const ManagedAssetImageResolver managed({{"Assets/a.png", png(QSize(2, 2), Qt::green)}});
    EXPECT_EQ(firstPixel(managed.image(asset("m", AssetSource::managedFile("Assets/a.png")))),
              qRgb(0, 255, 0));
    for (const Asset& nothing :
         {asset("missing", AssetSource::managedFile("Assets/none.png")),
          asset("remote", AssetSource::remoteURL("https://example.com/a.png")),
          asset("video", AssetSource::embeddedDataURL(dataURL(png(QSize(2, 2), Qt::red))),
                MediaType::video)}) {
        const auto result = managed.image(nothing);
        ASSERT_TRUE(result) << nothing.id.toStdString();
        EXPECT_FALSE(*result) << nothing.id.toStdString();
    }
    const ManagedAssetImageResolver notImage({{"Assets/a.png", QByteArray("not an image")}});
    EXPECT_EQ(failure(notImage.image(asset("m", AssetSource::managedFile("Assets/a.png")))),
              RenderingError::Reason::mediaIntakeRejected);
}

TEST(AssetImageResolution, DocumentsNeverShareCacheEntriesByAccident)
{
    // Same id, same path, same byte count, different pixels.
    QByteArray redBytes = png(QSize(2, 2), Qt::red);
    QByteArray blueBytes = png(QSize(2, 2), Qt::blue);
    ASSERT_EQ(redBytes.size(), blueBytes.size());
    const Asset shared = asset("asset-1", AssetSource::managedFile("Assets/photo.png"));
    const ManagedAssetImageResolver first({{"Assets/photo.png", redBytes}});
    const ManagedAssetImageResolver second({{"Assets/photo.png", blueBytes}});
    EXPECT_EQ(firstPixel(first.image(shared)), qRgb(255, 0, 0));
    EXPECT_EQ(firstPixel(second.image(shared)), qRgb(0, 0, 255));
    EXPECT_EQ(ManagedAssetImageResolver::imageCache().storage.count() >= 2, true);

    // Data URLs of one length that agree in their first and last 96 characters.
    const QString head = "data:image/png;base64," + QString(96, u'A');
    const Asset a = asset("same", AssetSource::embeddedDataURL(head + "BBBB" + QString(96, u'C')));
    const Asset b = asset("same", AssetSource::embeddedDataURL(head + "DDDD" + QString(96, u'C')));
    EXPECT_NE(DefaultAssetImageResolver::cacheKey(a), DefaultAssetImageResolver::cacheKey(b));
}

TEST(AnimatedFrames, ReadsGifDelays)
{
    const QList<std::optional<int>> raw = GifFrameDelays::rawDelays(animatedGif({0, 1, 50, -1}));
    EXPECT_EQ(raw, (QList<std::optional<int>>{0, 1, 50, std::nullopt}));
    QList<double> seconds;
    for (const auto& delay : raw)
        seconds.append(GifFrameDelays::frameDuration(delay));
    EXPECT_EQ(seconds, (QList<double>{0.02, 0.02, 0.5, 0.1}));
    EXPECT_TRUE(GifFrameDelays::rawDelays(QByteArray("GIF89a\x02")).isEmpty());
}

TEST(AnimatedFrames, PicksTheFrameShowingAtATime)
{
    auto decoded = AnimatedAssetFrames::decode(animatedGif({10, 10, 10}));
    ASSERT_TRUE(decoded);
    AnimatedAssetFrames& frames = **decoded;
    ASSERT_EQ(frames.frameCount(), 3);
    EXPECT_TRUE(frames.isAnimated());
    const struct
    {
        double time;
        QRgb color;
    } cases[] = {{0.05, qRgb(255, 0, 0)},
                 {0.15, qRgb(0, 255, 0)},
                 {0.25, qRgb(0, 0, 255)},
                 {0.35, qRgb(255, 0, 0)},
                 {-0.05, qRgb(255, 0, 0)}};
    for (const auto& c : cases) {
        const std::optional<QImage> image = frames.image(c.time);
        ASSERT_TRUE(image) << c.time;
        EXPECT_EQ(image->pixel(1, 1), c.color) << c.time;
    }
}

TEST(AnimatedFrames, DecodesLazilyInsideABoundedWindow)
{
    // A window of one frame: every frame is still served, in any order, while never more
    // than one frame's pixels are kept.
    auto decoded = AnimatedAssetFrames::decode(animatedGif({10, 10, 10, 10}), 4);
    ASSERT_TRUE(decoded);
    AnimatedAssetFrames& frames = **decoded;
    EXPECT_LE(frames.pixelsKept(), 4);
    const QRgb colors[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(0, 0, 0)};
    for (int index : {2, 3, 0, 1, 3, 1}) {
        const std::optional<QImage> image = frames.frame(index);
        ASSERT_TRUE(image) << index;
        EXPECT_EQ(image->pixel(0, 0), colors[index]) << index;
        EXPECT_LE(frames.pixelsKept(), 4);
    }
}

TEST(AnimatedFrames, ResolverKeepsAnimationsAndFallsBack)
{
    struct CountingFallback : AssetImageResolving
    {
        mutable int calls = 0;
        AssetImageResult image(const Asset&) const override
        {
            ++calls;
            QImage marker(1, 1, QImage::Format_ARGB32_Premultiplied);
            marker.fill(Qt::magenta);
            return std::optional<QImage>(marker);
        }
    };
    auto fallback = std::make_shared<CountingFallback>();
    const AnimatedAssetFrameResolver resolver(
        {{"Assets/a.gif", animatedGif({10, 10})},
         {"Assets/still.png", png(QSize(2, 2), Qt::green)},
         {"Assets/bad.gif", QByteArray("GIF89a but nothing else")}},
        fallback);

    const Asset gif = asset("g", AssetSource::managedFile("Assets/a.gif"));
    EXPECT_TRUE(resolver.hasAnimatedFrames(gif));
    EXPECT_EQ(*resolver.frames(gif), *resolver.frames(gif)); // decoded once, then kept
    EXPECT_EQ(firstPixel(resolver.image(gif, 0.15)), qRgb(0, 255, 0));

    // An animation larger than the whole cache is still kept while in use.
    const AnimatedAssetFrameResolver small({{"Assets/a.gif", animatedGif({10, 10})}}, fallback, 1);
    EXPECT_EQ(*small.frames(gif), *small.frames(gif));

    const Asset bad = asset("b", AssetSource::managedFile("Assets/bad.gif"));
    EXPECT_FALSE(resolver.hasAnimatedFrames(bad));
    EXPECT_EQ(failure(resolver.image(bad, 0)), RenderingError::Reason::mediaIntakeRejected);
    EXPECT_EQ(fallback->calls, 0);

    // A still picture takes the still decode (upright, in sRGB, refused when damaged).
    const Asset still = asset("s", AssetSource::managedFile("Assets/still.png"));
    EXPECT_FALSE(resolver.hasAnimatedFrames(still));
    EXPECT_EQ(firstPixel(resolver.image(still, 12.5)), QColor(Qt::magenta).rgb());
    EXPECT_EQ(fallback->calls, 1);

    EXPECT_EQ(firstPixel(resolver.image(
                  asset("v", AssetSource::managedFile("Assets/a.gif"), MediaType::video), 0)),
              QColor(Qt::magenta).rgb());
    EXPECT_EQ(
        firstPixel(resolver.image(asset("m", AssetSource::managedFile("Assets/gone.gif")), 0)),
        QColor(Qt::magenta).rgb());
    EXPECT_EQ(fallback->calls, 3);
}

// A frame stored on its side in Display P3, as a phone writes it: upright it is the colour with a
// white corner at the top left.
QImage storedFrame(QRgb colour)
{
    QImage upright(48, 32, QImage::Format_RGB32);
    upright.fill(colour);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            upright.setPixel(x, y, qRgb(255, 255, 255));
    // Orientation 6 turns the stored picture a quarter clockwise.
    const QImage stored = upright.transformed(QTransform().rotate(270));
    cmsHPROFILE p3 = PhotoFixtures::displayP3();
    const std::vector<quint8> wide = PhotoFixtures::fromSRGB(stored, p3, false);
    cmsCloseProfile(p3);
    QImage frame(stored.size(), QImage::Format_RGB32);
    for (int y = 0; y < frame.height(); ++y)
        std::memcpy(frame.scanLine(y), wide.data() + size_t(y) * size_t(frame.width()) * 4,
                    size_t(frame.width()) * 4);
    return frame;
}

int worstDifference(const QImage& image, QRgb expected)
{
    int worst = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb got = image.pixel(x, y);
            if (x < 8 && y < 8)
                continue;
            worst = std::max({worst, std::abs(qRed(got) - qRed(expected)),
                              std::abs(qGreen(got) - qGreen(expected)),
                              std::abs(qBlue(got) - qBlue(expected))});
        }
    return worst;
}

// The MP4 plays an animation's frames as Edit and Final show the picture: upright by its EXIF
// orientation and converted to sRGB from its profile.
TEST(AnimatedFrames, FramesAreTurnedAndConvertedAsTheStillPictureIs)
{
    const QRgb red = qRgb(220, 29, 29);
    const QRgb green = qRgb(40, 170, 60);
    const QByteArray webp = PhotoFixtures::animatedWebp(
        {storedFrame(red), storedFrame(green)}, 100,
        PhotoFixtures::savedProfile(PhotoFixtures::displayP3()),
        QByteArray("Exif\0\0", 6) + PhotoFixtures::exifOrientationBlock(6));
    const ManagedFileMap files{{"Assets/clip.webp", webp}};
    const Asset clip = asset("c", AssetSource::managedFile("Assets/clip.webp"));
    const AnimatedAssetFrameResolver video(files, nullptr);
    ASSERT_TRUE(video.hasAnimatedFrames(clip));

    const AssetImageResult still = ManagedAssetImageResolver(files).image(clip);
    ASSERT_TRUE(still && *still);
    const AssetImageResult first = video.image(clip, 0.05);
    ASSERT_TRUE(first && *first);
    EXPECT_EQ(**first, **still);

    const AssetImageResult second = video.image(clip, 0.15);
    ASSERT_TRUE(second && *second);
    for (const auto& [frame, colour] : {std::pair{**first, red}, std::pair{**second, green}}) {
        ASSERT_EQ(frame.size(), QSize(48, 32));
        EXPECT_EQ(frame.pixel(2, 2), qRgb(255, 255, 255));
        EXPECT_LE(worstDifference(frame, colour), 2);
    }
}

} // namespace
