// The whole picture path of a photo: EXIF orientation, the embedded colour profile (or the one
// a PNG's gamma chunks describe), the decode at full and preview size, and the conversion to
// sRGB. A decoded picture has both sides at least 1, a preview fits its bound, and the profile
// converts pictures of every format Qt's readers hand over without reading past their rows.
#include <QImage>

#include "model/ImageOrientation.h"
#include "model/MediaIntakePolicy.h"
#include "rendering/AssetImageDecoding.h"
#include "rendering/ColorProfileConverter.h"
#include "rendering/EmbeddedColorProfile.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

constexpr int kPreviewSide = 48;

// The project's own gate with a smaller pixel ceiling, so the fuzzer spends its time on
// the readers rather than on filling large pictures.
const MediaIntakePolicy& policy()
{
    static const MediaIntakePolicy small = [] {
        MediaIntakePolicy policy = MediaIntakePolicy::projectAsset();
        policy.maxPixels = 1 << 20;
        return policy;
    }();
    return small;
}

// A few pictures of each pixel format the decoders produce, with stripes the profile can move.
QImage sample(QImage::Format format)
{
    QImage image(7, 3, format);
    if (image.isNull())
        return image;
    if (image.format() == QImage::Format_Indexed8) {
        image.setColorTable({qRgb(0, 0, 0), qRgba(200, 40, 10, 128), qRgb(255, 255, 255)});
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, uint((x + y) % 3));
        return image;
    }
    if (image.format() == QImage::Format_Mono) {
        image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, uint((x + y) % 2));
        return image;
    }
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, QColor(x * 36, y * 120, 200 - x * 20, 255 - x * 30));
    return image;
}

void convertEveryFormat(const QByteArray& profile)
{
    for (const QImage::Format format :
         {QImage::Format_Mono, QImage::Format_Indexed8, QImage::Format_Grayscale8,
          QImage::Format_Grayscale16, QImage::Format_RGB888, QImage::Format_RGB32,
          QImage::Format_ARGB32_Premultiplied, QImage::Format_RGBA64_Premultiplied,
          QImage::Format_RGBX64, QImage::Format_RGBA32FPx4}) {
        const QImage picture = sample(format);
        const QImage converted = ColorProfileConverter::convertedToSRGB(picture, profile);
        FUZZ_REQUIRE(converted.size() == picture.size());
    }
    // Four-byte inks, as the JPEG and TIFF readers hand them over.
    QImage rows(5, 2, QImage::Format_RGB32);
    const uchar inks[5 * 2 * 4] = {0,   0,  0,   0, 255, 255, 255, 255, 10, 200, 30, 0,  128, 0,
                                   0,   64, 0,   0, 255, 0,   1,   2,   3,  4,   90, 90, 90,  90,
                                   255, 0,  255, 0, 7,   70,  170, 250, 33, 66,  99, 132};
    for (const bool inverted : {false, true}) {
        ColorProfileConverter::convertCMYKRows(inks, 5 * 4, inverted, profile, rows);
        FUZZ_REQUIRE(rows.size() == QSize(5, 2));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = Fuzz::bytes(data, size);
    const int orientation = ImageOrientation::read(bytes);
    FUZZ_REQUIRE(orientation >= 1 && orientation <= 8);

    const QByteArray profile = EmbeddedColorProfile::read(bytes);
    FUZZ_REQUIRE(
        profile.isEmpty() ||
        (profile.size() >= 132 && profile.size() <= EmbeddedColorProfile::kMaximumProfileBytes));
    if (!profile.isEmpty())
        convertEveryFormat(profile);

    if (const auto full = AssetImageDecoding::decodeStillImage(bytes, policy())) {
        FUZZ_REQUIRE(full->width() >= 1 && full->height() >= 1);
        FUZZ_REQUIRE(full->format() == QImage::Format_ARGB32_Premultiplied);
    }
    if (const auto preview =
            AssetImageDecoding::decodeStillImageThumbnail(bytes, policy(), kPreviewSide)) {
        FUZZ_REQUIRE(preview->width() >= 1 && preview->height() >= 1);
        FUZZ_REQUIRE(preview->width() <= kPreviewSide && preview->height() <= kPreviewSide);
    }
    return 0;
}
