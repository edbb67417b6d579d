/*
 * Finds the Exif orientation, a number from 1 to 8, by walking an image's headers without decoding
 * pixels. read picks the container from its first bytes; the JPEG, PNG and WebP walkers step over
 * segments or chunks to the Exif block and pass it to one TIFF directory reader, which also takes
 * TIFF files directly. Missing or malformed data ends in orientation 1. exifThumbnail shares the
 * JPEG walk but follows the second directory. Blocks and thumbnails are views into the caller's
 * data, so they must not outlive it.
 */
#include "model/ImageOrientation.h"

#include <optional>

namespace {

constexpr quint16 kOrientationTag = 0x0112;
constexpr quint16 kShortType = 3;

std::optional<quint32> readUnsigned(QByteArrayView data, qsizetype offset, int count,
                                    bool bigEndian)
{
    // Subtracting from the size avoids overflow in offset + count; when the data is shorter than
    // count the limit is negative and every offset fails.
    if (offset < 0 || offset > data.size() - count)
        return std::nullopt;
    quint32 value = 0;
    for (int i = 0; i < count; ++i) {
        // The most significant byte is taken first in either order: little-endian bytes 12 01 are
        // read as 01 then 12, giving 0x0112.
        const int index = bigEndian ? i : count - 1 - i;
        value = (value << 8) | quint8(data[offset + index]);
    }
    return value;
}

// The byte order and the first directory's offset of TIFF-structured data (a TIFF file or an
// Exif block).
struct TiffHeader
{
    bool bigEndian = false;
    quint32 firstDirectory = 0;
};

std::optional<TiffHeader> tiffHeader(QByteArrayView tiff)
{
    TiffHeader header;
    if (tiff.startsWith(QByteArrayView("MM\x00\x2a", 4)))
        header.bigEndian = true;
    else if (!tiff.startsWith(QByteArrayView("II\x2a\x00", 4)))
        return std::nullopt;
    // Bytes 4 to 7 hold the first directory's offset, counted from the start of the TIFF data.
    const auto directory = readUnsigned(tiff, 4, 4, header.bigEndian);
    if (!directory)
        return std::nullopt;
    header.firstDirectory = *directory;
    return header;
}

// Orientation in the first directory of TIFF-structured data.
int tiffOrientation(QByteArrayView tiff)
{
    const std::optional<TiffHeader> header = tiffHeader(tiff);
    if (!header)
        return 1;
    const bool bigEndian = header->bigEndian;
    const std::optional<quint32> directory = header->firstDirectory;
    const auto count = readUnsigned(tiff, qsizetype(*directory), 2, bigEndian);
    if (!count)
        return 1;
    for (quint32 i = 0; i < *count; ++i) {
        // A directory is a 2-byte count followed by 12-byte entries, so with the directory at 8
        // the entries start at 10, 22, 34.
        const qsizetype entry = qsizetype(*directory) + 2 + qsizetype(i) * 12;
        const auto tag = readUnsigned(tiff, entry, 2, bigEndian);
        const auto type = readUnsigned(tiff, entry + 2, 2, bigEndian);
        if (!tag || !type)
            return 1;
        if (*tag != kOrientationTag)
            continue;
        // A SHORT sits in the first two bytes of the 4-byte value field, so reading four would
        // give a wrong number in big-endian data.
        const auto value = readUnsigned(tiff, entry + 8, 2, bigEndian);
        if (*type != kShortType || !value || *value < 1 || *value > 8)
            return 1;
        return int(*value);
    }
    return 1;
}

// Some writers put the JPEG Exif header in front of a WebP or PNG Exif block as well.
int exifBlockOrientation(QByteArrayView block)
{
    // Offsets inside the block count from its TIFF header, so the 6-byte prefix has to go before
    // they are used.
    if (block.startsWith(QByteArrayView("Exif\0\0", 6)))
        block = block.sliced(6);
    return tiffOrientation(block);
}

// The TIFF-structured block of a JPEG's APP1 Exif segment; empty when there is none.
QByteArrayView jpegExifBlock(QByteArrayView data)
{
    // Skips the two-byte start-of-image marker.
    qsizetype offset = 2;
    while (offset + 4 <= data.size()) {
        if (quint8(data[offset]) != 0xFF)
            return {};
        const quint8 marker = quint8(data[offset + 1]);
        if (marker == 0xFF) { // fill byte
            ++offset;
            continue;
        }
        // The Exif segment comes before the image data.
        if (marker == 0xDA || marker == 0xD9)
            return {};
        const auto length = readUnsigned(data, offset + 2, 2, true);
        if (!length || *length < 2 || offset + 2 + qsizetype(*length) > data.size())
            return {};
        // The length includes its own two bytes but not the marker: a length of 10 means 8 payload
        // bytes at offset + 4 and the next marker at offset + 12.
        const QByteArrayView segment = data.sliced(offset + 4, qsizetype(*length) - 2);
        if (marker == 0xE1 && segment.startsWith(QByteArrayView("Exif\0\0", 6)))
            return segment.sliced(6);
        offset += 2 + qsizetype(*length);
    }
    return {};
}

int jpegOrientation(QByteArrayView data)
{
    // An empty block has no TIFF header, so a JPEG without Exif gives 1.
    return tiffOrientation(jpegExifBlock(data));
}

// The JPEG picture the second directory of an Exif block points to, as cameras store it.
QByteArrayView tiffThumbnail(QByteArrayView tiff)
{
    const std::optional<TiffHeader> header = tiffHeader(tiff);
    if (!header)
        return {};
    const bool bigEndian = header->bigEndian;
    const std::optional<quint32> first = header->firstDirectory;
    const auto firstCount = readUnsigned(tiff, qsizetype(*first), 2, bigEndian);
    if (!firstCount)
        return {};
    // The next directory's offset follows the last entry: a directory at 8 with 12 entries has it
    // at 8 + 2 + 144 = 154.
    const auto second =
        readUnsigned(tiff, qsizetype(*first) + 2 + qsizetype(*firstCount) * 12, 4, bigEndian);
    // Zero marks the end of the chain, and a link back to the first directory would offer the main
    // image's tags as a thumbnail.
    if (!second || *second == 0 || *second == *first)
        return {};
    const auto count = readUnsigned(tiff, qsizetype(*second), 2, bigEndian);
    if (!count)
        return {};
    std::optional<quint32> start;
    std::optional<quint32> length;
    for (quint32 i = 0; i < *count; ++i) {
        const qsizetype entry = qsizetype(*second) + 2 + qsizetype(i) * 12;
        const auto tag = readUnsigned(tiff, entry, 2, bigEndian);
        const auto type = readUnsigned(tiff, entry + 2, 2, bigEndian);
        if (!tag || !type)
            return {};
        // Offset and length are LONGs, though some writers use SHORTs.
        const int bytes = *type == kShortType ? 2 : 4;
        if (*tag == 0x0201)
            start = readUnsigned(tiff, entry + 8, bytes, bigEndian);
        else if (*tag == 0x0202)
            length = readUnsigned(tiff, entry + 8, bytes, bigEndian);
    }
    // The start is checked first, so the remaining size cannot be negative when the length is
    // compared with it.
    if (!start || !length || *length < 4 || qsizetype(*start) > tiff.size() ||
        qsizetype(*length) > tiff.size() - qsizetype(*start))
        return {};
    const QByteArrayView picture = tiff.sliced(qsizetype(*start), qsizetype(*length));
    return picture.startsWith("\xff\xd8\xff") ? picture : QByteArrayView();
}

int pngOrientation(QByteArrayView data)
{
    // Chunks begin after the 8-byte signature.
    qsizetype offset = 8;
    while (offset + 8 <= data.size()) {
        const auto length = readUnsigned(data, offset, 4, true);
        // A chunk adds 12 bytes to its data: length, type and a trailing checksum. A 13-byte IHDR
        // at 8 thus puts the next chunk at 33.
        if (!length || qsizetype(*length) > data.size() - offset - 12)
            return 1;
        const QByteArrayView type = data.sliced(offset + 4, 4);
        if (type == "eXIf")
            return exifBlockOrientation(data.sliced(offset + 8, qsizetype(*length)));
        if (type == "IEND")
            return 1;
        offset += 12 + qsizetype(*length);
    }
    return 1;
}

int webpOrientation(QByteArrayView data)
{
    // Chunks begin after "RIFF", the file size and "WEBP", 4 bytes each.
    qsizetype offset = 12;
    while (offset + 8 <= data.size()) {
        const auto length = readUnsigned(data, offset + 4, 4, false);
        if (!length || qsizetype(*length) > data.size() - offset - 8)
            return 1;
        if (data.sliced(offset, 4) == "EXIF")
            return exifBlockOrientation(data.sliced(offset + 8, qsizetype(*length)));
        // RIFF pads odd payloads to an even length, so a length of 5 advances 8 + 5 + 1 = 14
        // bytes.
        offset += 8 + qsizetype(*length) + qsizetype(*length % 2);
    }
    return 1;
}

} // namespace

namespace ImageOrientation {

int read(QByteArrayView data)
{
    if (data.startsWith("\xff\xd8\xff"))
        return jpegOrientation(data);
    if (data.startsWith("\x89PNG\r\n\x1a\n"))
        return pngOrientation(data);
    if (data.size() >= 12 && data.startsWith("RIFF") && data.sliced(8, 4) == "WEBP")
        return webpOrientation(data);
    // Anything else is tried as TIFF; without a TIFF header the result is 1.
    return tiffOrientation(data);
}

QByteArrayView exifThumbnail(QByteArrayView data)
{
    if (!data.startsWith("\xff\xd8\xff"))
        return {};
    return tiffThumbnail(jpegExifBlock(data));
}

bool swapsSides(int orientation)
{
    // Orientations 5 to 8 include a quarter turn, so 4000 x 3000 stored with orientation 6 is
    // shown as 3000 x 4000.
    return orientation >= 5 && orientation <= 8;
}

ImageHeaderSize uprightSize(ImageHeaderSize stored, int orientation)
{
    if (swapsSides(orientation))
        return ImageHeaderSize{stored.height, stored.width};
    return stored;
}

} // namespace ImageOrientation
