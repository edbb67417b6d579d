#include "rendering/AssetImageDecoding.h"

#include <QBuffer>
#include <QColorSpace>
#include <QCryptographicHash>
#include <QHash>
#include <QImageReader>
#include <QMutex>
#include <QMutexLocker>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>

#include "model/ImageOrientation.h"
#include "rendering/ColorProfileConverter.h"
#include "rendering/EmbeddedColorProfile.h"
#include "rendering/JpegImageDecoding.h"
#include "rendering/TiffImageDecoding.h"

namespace {

// A few dozen recent digests, keyed by buffer address and checked by sharing: the memo keeps
// each buffer alive, and shared Qt buffers are never changed in place.
template <class Buffer> class DigestMemo
{
public:
    QString digest(const Buffer& buffer, QByteArrayView bytes)
    {
        // Raw-data wrappers do not own their bytes; never remember those.
        Buffer probe = buffer;
        if (!probe.data_ptr().d_ptr())
            return compute(bytes);
        const quintptr key = quintptr(buffer.constData());
        {
            QMutexLocker locker(&m_lock);
            const auto found = m_entries.constFind(key);
            if (found != m_entries.cend() && found->buffer.isSharedWith(buffer) &&
                found->buffer.size() == buffer.size())
                return found->digest;
        }
        const QString digest = compute(bytes);
        QMutexLocker locker(&m_lock);
        if (!m_entries.contains(key)) {
            m_order.push_back(key);
            while (m_order.size() > kCapacity) {
                m_entries.remove(m_order.front());
                m_order.pop_front();
            }
        }
        m_entries.insert(key, Entry{buffer, digest});
        return digest;
    }

private:
    static constexpr size_t kCapacity = 64;

    static QString compute(QByteArrayView bytes)
    {
        return QString::fromLatin1(
            QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    }

    struct Entry
    {
        Buffer buffer;
        QString digest;
    };

    QMutex m_lock;
    QHash<quintptr, Entry> m_entries;
    std::deque<quintptr> m_order;
};

bool isBase64Character(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/' || c == '=';
}

} // namespace

namespace AssetImageDecoding {

Expected<QByteArray, RenderingError> dataURLBytes(QStringView dataURL,
                                                  const MediaIntakePolicy& policy)
{
    const qsizetype comma = dataURL.indexOf(u',');
    if (comma < 0 || !dataURL.first(comma).contains(u";base64"))
        return Unexpected(RenderingError::invalidDataURL());
    const QStringView payload = dataURL.sliced(comma + 1);
    // Standard Base64 comes in whole groups of four.
    if (payload.size() % 4 != 0)
        return Unexpected(RenderingError::invalidDataURL());
    const qint64 decodedSize = payload.size() / 4 * 3;
    if (decodedSize - 2 > policy.maxBytes)
        return Unexpected(RenderingError::mediaIntakeRejected(
            MediaIntakeError::payloadTooLarge(decodedSize, policy.maxBytes)));

    QByteArray ascii(payload.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < payload.size(); ++i) {
        const char16_t u = payload[i].unicode();
        if (u > 0x7F || !isBase64Character(char(u)))
            return Unexpected(RenderingError::invalidDataURL());
        ascii[i] = char(u);
    }
    auto decoded = QByteArray::fromBase64Encoding(ascii, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return Unexpected(RenderingError::invalidDataURL());
    return std::move(*decoded);
}

Expected<void, RenderingError> screen(const QByteArray& bytes, const MediaIntakePolicy& policy)
{
    const auto result = policy.validate(bytes);
    if (!result)
        return Unexpected(RenderingError::mediaIntakeRejected(result.error()));
    return {};
}

Expected<QByteArray, RenderingError> localFileBytes(const QString& path,
                                                    const MediaIntakePolicy& policy)
{
    auto payload = policy.loadLocalFile(path);
    if (!payload)
        return Unexpected(RenderingError::mediaIntakeRejected(payload.error()));
    return std::move(payload->data);
}

QByteArray formatForSignature(const QByteArray& bytes)
{
    const std::optional<QString> mime = MediaIntakePolicy::detectedMIMEType(bytes);
    if (!mime)
        return {};
    if (*mime == u"image/jpeg")
        return "jpeg";
    if (*mime == u"image/png")
        return "png";
    if (*mime == u"image/gif")
        return "gif";
    if (*mime == u"image/webp")
        return "webp";
    if (*mime == u"image/tiff")
        return "tiff";
    return {};
}

namespace {

// A PNG is whole when its chunks run, each complete, up to IEND.
bool isCompletePNG(QByteArrayView data)
{
    qsizetype offset = 8;
    while (offset + 12 <= data.size()) {
        const quint32 length =
            (quint32(quint8(data[offset])) << 24) | (quint32(quint8(data[offset + 1])) << 16) |
            (quint32(quint8(data[offset + 2])) << 8) | quint32(quint8(data[offset + 3]));
        if (qsizetype(length) > data.size() - offset - 12)
            return false;
        if (data.sliced(offset + 4, 4) == "IEND")
            return true;
        offset += 12 + qsizetype(length);
    }
    return false;
}

// The EXIF orientations as the mirror and turn that bring the stored picture upright.
QImage upright(const QImage& image, int orientation)
{
    switch (orientation) {
    case 2:
        return image.mirrored(true, false);
    case 3:
        return image.transformed(QTransform().rotate(180));
    case 4:
        return image.mirrored(false, true);
    case 5:
        return image.mirrored(false, true).transformed(QTransform().rotate(90));
    case 6:
        return image.transformed(QTransform().rotate(90));
    case 7:
        return image.mirrored(true, false).transformed(QTransform().rotate(90));
    case 8:
        return image.transformed(QTransform().rotate(270));
    default:
        return image;
    }
}

struct ReadImage
{
    QImage image;
    bool damaged = false;
    bool inSRGB = false;
};

std::optional<ReadImage> readWithQt(const QByteArray& bytes, const QByteArray& format,
                                    std::optional<double> limit)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(false); // turned below, by the same tag for every format
    reader.setAllocationLimit(kAllocationLimitMegabytes);
    // A palette cannot hold the mixed colours of a scaled picture: Qt's scaled read of one
    // dithers flat areas and drops partial alpha. Such pictures are read whole, then scaled by
    // the caller as premultiplied ARGB, as every picture is drawn.
    const QImage::Format stored = reader.imageFormat();
    const bool palette = stored == QImage::Format_Indexed8 || stored == QImage::Format_Mono ||
                         stored == QImage::Format_MonoLSB;
    if (limit && !palette) {
        // The bound is the same on both sides, so scaling before the orientation turn is exact.
        const QSize stored = reader.size();
        if (stored.isValid() && (stored.width() > *limit || stored.height() > *limit)) {
            const double scale = *limit / double(std::max(stored.width(), stored.height()));
            reader.setScaledSize(QSize(std::max(1, int(std::lround(stored.width() * scale))),
                                       std::max(1, int(std::lround(stored.height() * scale)))));
        }
    }
    ReadImage read;
    // A reader that stops part way may still hand over the rows it had.
    const bool whole = reader.read(&read.image);
    const bool cutShort = format == "png" && !isCompletePNG(bytes);
    if (read.image.isNull() && !cutShort)
        return std::nullopt;
    read.damaged = !whole || cutShort;
    if (limit && read.image.colorCount() > 0)
        read.image.convertTo(read.image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                          : QImage::Format_RGB32);
    return read;
}

// Without a limit the image is read at its full size. Either way it comes upright and in sRGB.
Expected<QImage, RenderingError> readStillImage(const QByteArray& bytes,
                                                const MediaIntakePolicy& policy,
                                                std::optional<qint64> maxPixelSize)
{
    if (auto screened = screen(bytes, policy); !screened)
        return Unexpected(screened.error());
    const QByteArray format = formatForSignature(bytes);
    if (format.isEmpty())
        return Unexpected(RenderingError::imageDecodeFailed());
    std::optional<double> limit;
    if (maxPixelSize)
        limit = double(std::max<qint64>(*maxPixelSize, 1));
    const PictureAdjustment adjustment = pictureAdjustment(bytes);
    const QByteArray& profile = adjustment.iccProfile;

    std::optional<ReadImage> read;
    if (format == "jpeg") {
        if (auto decoded = JpegImageDecoding::decode(bytes, maxPixelSize, profile))
            read = ReadImage{std::move(decoded->image), decoded->damaged, decoded->inSRGB};
    } else if (auto cmyk = format == "tiff"
                               ? TiffImageDecoding::decodeCMYK(bytes, profile, maxPixelSize)
                               : std::nullopt) {
        read = ReadImage{std::move(cmyk->image), cmyk->damaged, true};
    } else if (auto rgb = format == "tiff" ? TiffImageDecoding::decodeRGB(bytes, maxPixelSize)
                                           : std::nullopt) {
        // A preview of a large RGB or grey TIFF never holds the picture at full size.
        read = ReadImage{std::move(rgb->image), rgb->damaged, false};
    } else {
        read = readWithQt(bytes, format, limit);
    }
    if (!read)
        return Unexpected(RenderingError::imageDecodeFailed());
    if (read->damaged)
        return Unexpected(RenderingError::imageDamaged());
    QImage image = std::move(read->image);
    // Readers that ignore the scaled size (or report none) are scaled afterwards.
    if (limit && (image.width() > *limit || image.height() > *limit))
        image = image.scaled(QSize(int(*limit), int(*limit)), Qt::KeepAspectRatio,
                             Qt::SmoothTransformation);
    image = adjusted(std::move(image), adjustment, read->inSRGB);
    if (image.isNull())
        return Unexpected(RenderingError::imageDecodeFailed());
    return image;
}

} // namespace

PictureAdjustment pictureAdjustment(const QByteArray& bytes)
{
    return {ColorProfileConverter::profileForPicture(EmbeddedColorProfile::read(bytes),
                                                     EmbeddedColorProfile::pictureColours(bytes)),
            ImageOrientation::read(bytes)};
}

QImage adjusted(QImage decoded, const PictureAdjustment& adjustment, bool inSRGB)
{
    if (!inSRGB)
        decoded = ColorProfileConverter::convertedToSRGB(std::move(decoded), adjustment.iccProfile);
    // The pixels are sRGB now, whatever the file said.
    decoded.setColorSpace(QColorSpace());
    decoded = upright(decoded, adjustment.orientation);
    decoded.convertTo(QImage::Format_ARGB32_Premultiplied);
    return decoded;
}

QImage exifThumbnail(const QByteArray& bytes, const QSize& uprightSize)
{
    const QByteArrayView stored = ImageOrientation::exifThumbnail(bytes);
    if (stored.isEmpty())
        return QImage();
    const QByteArray picture = stored.toByteArray();
    // Read on the main thread, so only a picture of thumbnail size is decoded.
    const std::optional<ImageHeaderSize> size = ImageHeaderReader::readPixelSize(picture);
    constexpr quint32 side = kMaximumExifThumbnailSide;
    if (!size || size->width < 1 || size->height < 1 || size->width > side || size->height > side)
        return QImage();
    QImage decoded;
    if (!decoded.loadFromData(picture, "JPEG"))
        return QImage();
    decoded = adjusted(std::move(decoded), pictureAdjustment(bytes));
    // Some cameras letterbox a wide photo into a 4:3 thumbnail; that one would show stretched.
    if (decoded.isNull() || uprightSize.isEmpty())
        return decoded;
    const double stated = double(uprightSize.width()) / uprightSize.height();
    const double shown = double(decoded.width()) / decoded.height();
    return std::abs(shown / stated - 1.0) <= 0.03 ? decoded : QImage();
}

Expected<QImage, RenderingError> decodeStillImage(const QByteArray& bytes,
                                                  const MediaIntakePolicy& policy)
{
    return readStillImage(bytes, policy, std::nullopt);
}

Expected<QImage, RenderingError> decodeStillImageThumbnail(const QByteArray& bytes,
                                                           const MediaIntakePolicy& policy,
                                                           qint64 maxPixelSize)
{
    return readStillImage(bytes, policy, maxPixelSize);
}

QString contentDigest(const QString& text)
{
    static DigestMemo<QString> memo;
    return memo.digest(text, QByteArrayView(reinterpret_cast<const char*>(text.constData()),
                                            text.size() * qsizetype(sizeof(QChar))));
}

QString contentDigest(const QByteArray& bytes)
{
    static DigestMemo<QByteArray> memo;
    return memo.digest(bytes, QByteArrayView(bytes));
}

} // namespace AssetImageDecoding
