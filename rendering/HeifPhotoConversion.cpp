#include "rendering/HeifPhotoConversion.h"

#include <QBuffer>
#include <QColorSpace>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
// clang-format off
#include <jpeglib.h>
// clang-format on
#include <libheif/heif.h>

#include "model/BoundedFileRead.h"
#include "rendering/LocalImageCheck.h"

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("HeifPhotoConversion", text);
}

constexpr int kJpegQuality = 95;

struct ContextFree
{
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleFree
{
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct ImageFree
{
    void operator()(heif_image* image) const { heif_image_release(image); }
};
struct OptionsFree
{
    void operator()(heif_decoding_options* options) const { heif_decoding_options_free(options); }
};

QString damaged(const heif_error& error)
{
    const QString detail = QString::fromUtf8(error.message ? error.message : "").trimmed();
    return detail.isEmpty()
               ? tr("The photo is damaged: its data end early or do not decode whole. Copy it "
                    "again from the phone.")
               : tr("The photo is damaged (%1). Copy it again from the phone.").arg(detail);
}

quint32 bigEndian32(QByteArrayView bytes, qsizetype at)
{
    return quint32(quint8(bytes[at])) << 24 | quint32(quint8(bytes[at + 1])) << 16 |
           quint32(quint8(bytes[at + 2])) << 8 | quint32(quint8(bytes[at + 3]));
}

// Calls `visit(type, payload)` for each box in `bytes`; a box that runs past the end ends the
// walk, so damaged files only end it early.
template <class Visit> void forEachBox(QByteArrayView bytes, Visit visit)
{
    qsizetype at = 0;
    while (at + 8 <= bytes.size()) {
        quint64 size = bigEndian32(bytes, at);
        const QByteArrayView type = bytes.sliced(at + 4, 4);
        qsizetype header = 8;
        if (size == 1) {
            if (at + 16 > bytes.size())
                return;
            size = quint64(bigEndian32(bytes, at + 8)) << 32 | bigEndian32(bytes, at + 12);
            header = 16;
        } else if (size == 0) {
            size = quint64(bytes.size() - at);
        }
        if (size < quint64(header) || size > quint64(bytes.size() - at))
            return;
        visit(type, bytes.sliced(at + header, qsizetype(size) - header));
        at += qsizetype(size);
    }
}

// Whether the coded images keep full chroma: every HEVC and AV1 configuration in the file's
// item properties says 4:4:4 (iPhones write 4:2:0, editors exporting at best quality 4:4:4).
bool hasFullChroma(QByteArrayView file)
{
    int full = 0;
    int reduced = 0;
    forEachBox(file, [&](QByteArrayView type, QByteArrayView meta) {
        if (type != "meta" || meta.size() < 4)
            return;
        forEachBox(meta.sliced(4), [&](QByteArrayView type, QByteArrayView iprp) {
            if (type != "iprp")
                return;
            forEachBox(iprp, [&](QByteArrayView type, QByteArrayView ipco) {
                if (type != "ipco")
                    return;
                forEachBox(ipco, [&](QByteArrayView type, QByteArrayView config) {
                    if (type == "hvcC" && config.size() > 16)
                        ++((config[16] & 3) == 3 ? full : reduced);
                    else if (type == "av1C" && config.size() > 2)
                        ++((config[2] & 0x1C) == 0 ? full : reduced);
                });
            });
        });
    });
    return full > 0 && reduced == 0;
}

// The profile the photo's pixels are in: its ICC profile, else the one its colour description
// names; empty for sRGB and for descriptions without a profile of their own here.
QByteArray colorProfile(const heif_image_handle* handle)
{
    switch (heif_image_handle_get_color_profile_type(handle)) {
    case heif_color_profile_type_prof:
    case heif_color_profile_type_rICC: {
        QByteArray icc(qsizetype(heif_image_handle_get_raw_color_profile_size(handle)), 0);
        if (icc.isEmpty() ||
            heif_image_handle_get_raw_color_profile(handle, icc.data()).code != heif_error_Ok)
            return {};
        return icc;
    }
    case heif_color_profile_type_nclx: {
        heif_color_profile_nclx* nclx = nullptr;
        if (heif_image_handle_get_nclx_color_profile(handle, &nclx).code != heif_error_Ok || !nclx)
            return {};
        const bool displayP3 =
            nclx->color_primaries == heif_color_primaries_SMPTE_EG_432_1 &&
            (nclx->transfer_characteristics == heif_transfer_characteristic_IEC_61966_2_1 ||
             nclx->transfer_characteristics == heif_transfer_characteristic_unspecified);
        heif_nclx_color_profile_free(nclx);
        return displayP3 ? QColorSpace(QColorSpace::DisplayP3).iccProfile() : QByteArray();
    }
    default:
        return {};
    }
}

struct JpegErrors
{
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void exitOnError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

// libjpeg reports errors by longjmp: nothing in this function needs a destructor.
bool writeJpegRows(jpeg_compress_struct& info, JpegErrors& errors, const uint8_t* pixels,
                   int stride, int width, int height, bool fullChroma, const QByteArray& icc)
{
    if (setjmp(errors.jump))
        return false;
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, kJpegQuality, TRUE);
    info.optimize_coding = TRUE;
    if (fullChroma) {
        for (int c = 0; c < info.num_components; ++c) {
            info.comp_info[c].h_samp_factor = 1;
            info.comp_info[c].v_samp_factor = 1;
        }
    }
    jpeg_start_compress(&info, TRUE);
    if (!icc.isEmpty())
        jpeg_write_icc_profile(&info, reinterpret_cast<const JOCTET*>(icc.constData()),
                               unsigned(icc.size()));
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels + qsizetype(info.next_scanline) * stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

QByteArray jpegOf(const uint8_t* pixels, int stride, int width, int height, bool fullChroma,
                  const QByteArray& icc)
{
    jpeg_compress_struct info{};
    JpegErrors errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = exitOnError;
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&info, &out, &outSize);
    const bool written =
        writeJpegRows(info, errors, pixels, stride, width, height, fullChroma, icc);
    jpeg_destroy_compress(&info);
    QByteArray bytes;
    if (written && out)
        bytes = QByteArray(reinterpret_cast<const char*>(out), qsizetype(outSize));
    std::free(out);
    return bytes;
}

QByteArray pngOf(const uint8_t* pixels, int stride, int width, int height, const QByteArray& icc)
{
    QImage image(pixels, width, height, stride, QImage::Format_RGBA8888);
    if (!icc.isEmpty())
        image.setColorSpace(QColorSpace::fromIccProfile(icc));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        return {};
    return bytes;
}

void initialiseOnce()
{
    static const bool initialised = [] {
        heif_init(nullptr);
        return true;
    }();
    (void)initialised;
}

} // namespace

namespace HeifPhotoConversion {

bool isHeifOrAvif(QByteArrayView head)
{
    if (head.size() < 12 || head.sliced(4, 4) != "ftyp")
        return false;
    static const QByteArrayView kBrands[] = {"heic", "heix", "heim", "heis", "hevc",
                                             "hevx", "mif1", "msf1", "avif", "avis"};
    const QByteArrayView brand = head.sliced(8, 4);
    for (const QByteArrayView known : kBrands) {
        if (brand == known)
            return true;
    }
    return false;
}

Expected<ConvertedPhoto, QString> convert(const QByteArray& data, const MediaIntakePolicy& policy)
{
    if (data.isEmpty())
        return Unexpected(LocalImageCheck::refusalReason(MediaIntakeError::emptyData()));
    if (data.size() > policy.maxBytes)
        return Unexpected(LocalImageCheck::refusalReason(
            MediaIntakeError::payloadTooLarge(data.size(), policy.maxBytes)));
    if (!isHeifOrAvif(QByteArrayView(data).first(std::min<qsizetype>(data.size(), 32))))
        return Unexpected(LocalImageCheck::refusalReason(MediaIntakeError::invalidSignature({})));
    initialiseOnce();

    const std::unique_ptr<heif_context, ContextFree> context(heif_context_alloc());
    if (!context)
        return Unexpected(tr("There is not enough memory to read the photo."));
    if (const heif_error read = heif_context_read_from_memory_without_copy(
            context.get(), data.constData(), size_t(data.size()), nullptr);
        read.code != heif_error_Ok)
        return Unexpected(damaged(read));
    heif_image_handle* primary = nullptr;
    if (const heif_error found = heif_context_get_primary_image_handle(context.get(), &primary);
        found.code != heif_error_Ok)
        return Unexpected(damaged(found));
    const std::unique_ptr<heif_image_handle, HandleFree> handle(primary);

    // The stated size is checked before any pixel is decoded.
    const qint64 statedWidth = heif_image_handle_get_width(handle.get());
    const qint64 statedHeight = heif_image_handle_get_height(handle.get());
    if (statedWidth < 1 || statedHeight < 1)
        return Unexpected(
            LocalImageCheck::refusalReason(MediaIntakeError::imageMetadataUnavailable()));
    if (policy.maxPixels && statedWidth * statedHeight > *policy.maxPixels)
        return Unexpected(LocalImageCheck::refusalReason(
            MediaIntakeError::pixelCountTooLarge(statedWidth * statedHeight, *policy.maxPixels)));

    const bool alpha = heif_image_handle_has_alpha_channel(handle.get()) != 0;
    const std::unique_ptr<heif_decoding_options, OptionsFree> options(
        heif_decoding_options_alloc());
    options->ignore_transformations = 0; // rotation and mirroring applied: upright
    options->convert_hdr_to_8bit = 1;
    heif_image* decodedImage = nullptr;
    if (const heif_error decoded = heif_decode_image(
            handle.get(), &decodedImage, heif_colorspace_RGB,
            alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options.get());
        decoded.code != heif_error_Ok)
        return Unexpected(damaged(decoded));
    const std::unique_ptr<heif_image, ImageFree> image(decodedImage);
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    int stride = 0;
    const uint8_t* pixels =
        heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    if (!pixels || width < 1 || height < 1 || stride < width * (alpha ? 4 : 3))
        return Unexpected(
            damaged({heif_error_Decoder_plugin_error, heif_suberror_Unspecified, nullptr}));

    const QByteArray icc = colorProfile(handle.get());
    ConvertedPhoto photo;
    photo.width = width;
    photo.height = height;
    if (alpha) {
        photo.data = pngOf(pixels, stride, width, height, icc);
        photo.extension = QStringLiteral("png");
    } else {
        photo.data = jpegOf(pixels, stride, width, height, hasFullChroma(data), icc);
        photo.extension = QStringLiteral("jpg");
    }
    if (photo.data.isEmpty())
        return Unexpected(tr("The photo could not be converted to %1.")
                              .arg(alpha ? QStringLiteral("PNG") : QStringLiteral("JPEG")));
    if (photo.data.size() > policy.maxBytes)
        return Unexpected(LocalImageCheck::refusalReason(
            MediaIntakeError::payloadTooLarge(photo.data.size(), policy.maxBytes)));
    return photo;
}

Expected<ConvertedPhoto, QString> convertFile(const QString& absolutePath,
                                              const MediaIntakePolicy& policy)
{
    using Reason = MediaIntakeError::Reason;
    const auto bytes = readBoundedFile(AT_FDCWD, QFile::encodeName(absolutePath), policy.maxBytes,
                                       FinalLinkPolicy::followedToRegularFile);
    if (!bytes) {
        const BoundedFileReadFailure& failure = bytes.error();
        switch (failure.reason) {
        case BoundedFileReadFailure::Reason::tooLarge:
            return Unexpected(LocalImageCheck::refusalReason(
                MediaIntakeError::payloadTooLarge(failure.size, policy.maxBytes)));
        case BoundedFileReadFailure::Reason::missing:
            return Unexpected(LocalImageCheck::refusalReason(
                MediaIntakeError::fileError(Reason::fileNotFound, absolutePath)));
        case BoundedFileReadFailure::Reason::symbolicLink:
        case BoundedFileReadFailure::Reason::notRegularFile:
            return Unexpected(LocalImageCheck::refusalReason(
                MediaIntakeError::fileError(Reason::notRegularFile, absolutePath)));
        case BoundedFileReadFailure::Reason::failed:
            break;
        }
        return Unexpected(LocalImageCheck::refusalReason(MediaIntakeError::fileError(
            Reason::fileReadFailed, absolutePath, failure.systemError)));
    }
    return convert(*bytes, policy);
}

QString convertedFilename(const QString& filename, const ConvertedPhoto& photo)
{
    const QString base = QFileInfo(filename).completeBaseName();
    return (base.isEmpty() ? QStringLiteral("photo") : base) + u'.' + photo.extension;
}

} // namespace HeifPhotoConversion
