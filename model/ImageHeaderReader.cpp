#include "model/ImageHeaderReader.h"

namespace {

// Every read goes through these: an offset outside the data gives no value, never a read.
class Bytes
{
public:
    explicit Bytes(QByteArrayView data)
        : m_data(data)
    {}

    qsizetype size() const { return m_data.size(); }

    bool has(qsizetype offset, qsizetype count) const
    {
        return offset >= 0 && count >= 0 && offset <= m_data.size() &&
               count <= m_data.size() - offset;
    }

    std::optional<quint32> u8(qsizetype offset) const
    {
        if (!has(offset, 1))
            return std::nullopt;
        return static_cast<quint8>(m_data[offset]);
    }

    std::optional<quint32> bigEndian(qsizetype offset, int count) const
    {
        if (!has(offset, count))
            return std::nullopt;
        quint32 value = 0;
        for (int i = 0; i < count; ++i)
            value = (value << 8) | static_cast<quint8>(m_data[offset + i]);
        return value;
    }

    std::optional<quint32> littleEndian(qsizetype offset, int count) const
    {
        if (!has(offset, count))
            return std::nullopt;
        quint32 value = 0;
        for (int i = count - 1; i >= 0; --i)
            value = (value << 8) | static_cast<quint8>(m_data[offset + i]);
        return value;
    }

    bool matches(qsizetype offset, QByteArrayView expected) const
    {
        return has(offset, expected.size()) && m_data.sliced(offset, expected.size()) == expected;
    }

private:
    QByteArrayView m_data;
};

std::optional<ImageHeaderSize> sized(std::optional<quint32> width, std::optional<quint32> height)
{
    if (!width || !height || *width == 0 || *height == 0)
        return std::nullopt;
    return ImageHeaderSize{*width, *height};
}

std::optional<ImageHeaderSize> pngSize(const Bytes& bytes)
{
    // The first chunk must be a complete 13-byte IHDR; sides are limited to 2^31 - 1.
    if (!bytes.has(16, 13) || bytes.bigEndian(8, 4) != 13u || !bytes.matches(12, "IHDR"))
        return std::nullopt;
    const auto width = bytes.bigEndian(16, 4);
    const auto height = bytes.bigEndian(20, 4);
    if (*width > 0x7fffffffu || *height > 0x7fffffffu)
        return std::nullopt;
    return sized(width, height);
}

bool isStartOfFrame(quint32 marker)
{
    // SOF0 to SOF15, less DHT (C4), JPG (C8) and DAC (CC) which share the range.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<ImageHeaderSize> jpegSize(const Bytes& bytes)
{
    qsizetype pos = 2; // after SOI
    while (true) {
        // Like common decoders, skip stray bytes and fill bytes before the next marker.
        while (bytes.u8(pos) && *bytes.u8(pos) != 0xFF)
            ++pos;
        while (bytes.u8(pos) == 0xFFu)
            ++pos;
        const auto marker = bytes.u8(pos);
        if (!marker)
            return std::nullopt;
        ++pos;
        const bool standalone = *marker == 0x00 || *marker == 0x01 || *marker == 0xD8 ||
                                (*marker >= 0xD0 && *marker <= 0xD7);
        if (standalone)
            continue;
        // A scan or the end before any frame header: there is no size to read.
        if (*marker == 0xDA || *marker == 0xD9)
            return std::nullopt;
        const auto length = bytes.bigEndian(pos, 2);
        if (!length || *length < 2)
            return std::nullopt;
        if (isStartOfFrame(*marker)) {
            // Length, precision, height, width, component count. A height of 0 would be set by
            // a later DNL marker, which we do not chase.
            if (*length < 8 || !bytes.has(pos, 8))
                return std::nullopt;
            return sized(bytes.bigEndian(pos + 5, 2), bytes.bigEndian(pos + 3, 2));
        }
        pos += *length; // APPn (with EXIF thumbnails), tables, comments: skipped whole
    }
}

std::optional<ImageHeaderSize> gifSize(const Bytes& bytes)
{
    const auto screenWidth = bytes.littleEndian(6, 2);
    const auto screenHeight = bytes.littleEndian(8, 2);
    const auto flags = bytes.u8(10);
    if (!flags || !bytes.has(0, 13))
        return std::nullopt;
    qsizetype pos = 13;
    if (*flags & 0x80)
        pos += 3 * (qsizetype(1) << ((*flags & 0x07) + 1));
    // The size counts only when there is a first image: walk the extensions to its descriptor.
    while (true) {
        const auto introducer = bytes.u8(pos);
        if (introducer == 0x21u) {
            pos += 2; // introducer and label
            while (true) {
                const auto blockSize = bytes.u8(pos);
                if (!blockSize)
                    return std::nullopt;
                pos += 1 + *blockSize;
                if (*blockSize == 0)
                    break;
            }
        } else if (introducer == 0x2Cu) {
            if (!bytes.has(pos, 10))
                return std::nullopt;
            if (const auto screen = sized(screenWidth, screenHeight))
                return screen;
            // A zero logical screen is common in the wild; decoders then use the first frame.
            return sized(bytes.littleEndian(pos + 5, 2), bytes.littleEndian(pos + 7, 2));
        } else {
            return std::nullopt; // trailer, garbage or the end
        }
    }
}

std::optional<ImageHeaderSize> webpSize(const Bytes& bytes)
{
    constexpr qsizetype payload = 20; // RIFF header (12) and first chunk header (8)
    if (bytes.matches(12, "VP8 ")) {
        // Lossy: a key frame tag, start code 9D 01 2A, then 14-bit width and height.
        const auto frameTag = bytes.u8(payload);
        if (!frameTag || (*frameTag & 0x01) != 0 || !bytes.matches(payload + 3, "\x9d\x01\x2a"))
            return std::nullopt;
        const auto width = bytes.littleEndian(payload + 6, 2);
        const auto height = bytes.littleEndian(payload + 8, 2);
        if (!width || !height)
            return std::nullopt;
        return sized(*width & 0x3FFF, *height & 0x3FFF);
    }
    if (bytes.matches(12, "VP8L")) {
        // Lossless: signature 2F, then width - 1 and height - 1 in 14 bits each, 3-bit version 0.
        const auto bits = bytes.littleEndian(payload + 1, 4);
        if (bytes.u8(payload) != 0x2Fu || !bits || (*bits >> 29) != 0)
            return std::nullopt;
        return sized((*bits & 0x3FFF) + 1, ((*bits >> 14) & 0x3FFF) + 1);
    }
    if (bytes.matches(12, "VP8X")) {
        // Extended: flags and reserved bytes, then canvas width - 1 and height - 1 in 24 bits.
        const auto width = bytes.littleEndian(payload + 4, 3);
        const auto height = bytes.littleEndian(payload + 7, 3);
        if (!width || !height)
            return std::nullopt;
        return sized(*width + 1, *height + 1);
    }
    return std::nullopt;
}

std::optional<ImageHeaderSize> tiffSize(const Bytes& bytes)
{
    const bool little = bytes.matches(0, "II");
    const auto read = [&](qsizetype offset, int count) {
        return little ? bytes.littleEndian(offset, count) : bytes.bigEndian(offset, count);
    };
    const auto ifdOffset = read(4, 4);
    if (!ifdOffset)
        return std::nullopt;
    const qsizetype ifd = *ifdOffset;
    const auto entryCount = read(ifd, 2);
    // Like common TIFF readers, take only a directory that is there whole.
    if (!entryCount || !bytes.has(ifd + 2, qsizetype(*entryCount) * 12))
        return std::nullopt;
    std::optional<quint32> width, height;
    for (quint32 i = 0; i < *entryCount && !(width && height); ++i) {
        const qsizetype entry = ifd + 2 + qsizetype(i) * 12;
        const quint32 tag = *read(entry, 2);
        if (tag != 256 && tag != 257)
            continue;
        const quint32 type = *read(entry + 2, 2);
        if (*read(entry + 4, 4) < 1)
            return std::nullopt;
        std::optional<quint32> value;
        if (type == 3)
            value = read(entry + 8, 2); // SHORT, left-justified in the value field
        else if (type == 4)
            value = read(entry + 8, 4); // LONG
        else
            return std::nullopt;
        (tag == 256 ? width : height) = value;
    }
    return sized(width, height);
}

} // namespace

namespace ImageHeaderReader {

std::optional<ImageHeaderSize> readPixelSize(QByteArrayView data)
{
    const Bytes bytes(data);
    if (bytes.matches(0, "\xff\xd8\xff"))
        return jpegSize(bytes);
    if (bytes.matches(0, "\x89PNG\r\n\x1a\n"))
        return pngSize(bytes);
    if (bytes.matches(0, "GIF87a") || bytes.matches(0, "GIF89a"))
        return gifSize(bytes);
    if (bytes.matches(0, "RIFF") && bytes.matches(8, "WEBP"))
        return webpSize(bytes);
    if (bytes.matches(0, QByteArrayView("II\x2a\x00", 4)) ||
        bytes.matches(0, QByteArrayView("MM\x00\x2a", 4)))
        return tiffSize(bytes);
    return std::nullopt;
}

} // namespace ImageHeaderReader
