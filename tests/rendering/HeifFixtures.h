#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QTransform>

#include <cstring>
#include <libheif/heif.h>

// Phone photos written by libheif's own encoders (x265 for HEIC, aom for AVIF), for the tests,
// the fuzz seeds and the benchmarks alike.
namespace HeifFixtures {

enum class Codec { heic, avif };

struct HeifPicture
{
    QImage upright;      // the picture as it is seen
    int orientation = 1; // EXIF numbering: 6 is stored turned, to be turned a quarter clockwise
    QByteArray icc;      // attached to the coded image when set
    bool fullChroma = false;
};

// The picture as the sensor stored it for `orientation` (only 1, 3, 6 and 8 here).
inline QImage stored(const QImage& upright, int orientation)
{
    switch (orientation) {
    case 3:
        return upright.transformed(QTransform().rotate(180));
    case 6:
        return upright.transformed(QTransform().rotate(-90));
    case 8:
        return upright.transformed(QTransform().rotate(90));
    default:
        return upright;
    }
}

inline heif_image* heifImage(const QImage& picture, const QByteArray& icc)
{
    const bool alpha = picture.hasAlphaChannel();
    const QImage pixels =
        picture.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    heif_image* image = nullptr;
    heif_image_create(pixels.width(), pixels.height(), heif_colorspace_RGB,
                      alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, &image);
    heif_image_add_plane(image, heif_channel_interleaved, pixels.width(), pixels.height(), 8);
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    const int rowBytes = pixels.width() * (alpha ? 4 : 3);
    for (int y = 0; y < pixels.height(); ++y)
        std::memcpy(plane + qsizetype(y) * stride, pixels.constScanLine(y), size_t(rowBytes));
    if (!icc.isEmpty())
        heif_image_set_raw_color_profile(image, "prof", icc.constData(), size_t(icc.size()));
    return image;
}

// The pictures coded into one file; the first is the primary one unless `primary` names
// another (a burst whose chosen frame is not the first).
inline QByteArray written(Codec codec, const QList<HeifPicture>& pictures, int primary = 0)
{
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    QByteArray bytes;
    if (heif_context_get_encoder_for_format(
            context, codec == Codec::heic ? heif_compression_HEVC : heif_compression_AV1, &encoder)
            .code == heif_error_Ok) {
        heif_encoder_set_lossy_quality(encoder, 96);
        bool failed = false;
        for (qsizetype i = 0; i < pictures.size() && !failed; ++i) {
            const HeifPicture& picture = pictures[i];
            heif_encoder_set_parameter_string(encoder, "chroma",
                                              picture.fullChroma ? "444" : "420");
            heif_image* image =
                heifImage(stored(picture.upright, picture.orientation), picture.icc);
            heif_encoding_options* options = heif_encoding_options_alloc();
            options->image_orientation = heif_orientation(picture.orientation);
            heif_image_handle* handle = nullptr;
            failed = heif_context_encode_image(context, image, encoder, options, &handle).code !=
                     heif_error_Ok;
            if (!failed && i == primary)
                heif_context_set_primary_image(context, handle);
            heif_image_handle_release(handle);
            heif_encoding_options_free(options);
            heif_image_release(image);
        }
        heif_encoder_release(encoder);
        heif_writer writer{1, [](heif_context*, const void* data, size_t size, void* target) {
                               static_cast<QByteArray*>(target)->append(
                                   static_cast<const char*>(data), qsizetype(size));
                               return heif_error{heif_error_Ok, heif_suberror_Unspecified, ""};
                           }};
        if (!failed)
            heif_context_write(context, &writer, &bytes);
    }
    heif_context_free(context);
    return bytes;
}

inline QByteArray written(Codec codec, const HeifPicture& picture)
{
    return written(codec, QList<HeifPicture>{picture});
}

// Four flat quadrants of distinct colours, so that a turn or a mirror shows in any corner.
inline QImage quadrants(int width = 64, int height = 48, bool alpha = false)
{
    QImage image(width, height, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    const QColor colors[] = {QColor(200, 40, 40), QColor(40, 180, 60), QColor(50, 60, 200),
                             QColor(220, 200, 60)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            QColor color = colors[(y >= height / 2 ? 2 : 0) + (x >= width / 2 ? 1 : 0)];
            if (alpha)
                color.setAlpha(x < width / 2 ? 255 : 128);
            image.setPixelColor(x, y, color);
        }
    }
    return image;
}

} // namespace HeifFixtures
