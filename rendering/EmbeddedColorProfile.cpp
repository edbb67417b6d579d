#include "rendering/EmbeddedColorProfile.h"

#include <map>
#include <optional>
#include <zlib.h>

#include "rendering/PngChunkColorProfile.h"

namespace {

std::optional<quint32> readUnsigned(QByteArrayView data, qsizetype offset, int count,
                                    bool bigEndian)
{
    if (offset < 0 || offset > data.size() - count)
        return std::nullopt;
    quint32 value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | quint8(data[offset + (bigEndian ? i : count - 1 - i)]);
    return value;
}

bool isPng(QByteArrayView data)
{
    return data.startsWith("\x89PNG\r\n\x1a\n");
}

bool isWebp(QByteArrayView data)
{
    return data.size() >= 12 && data.startsWith("RIFF") && data.sliced(8, 4) == "WEBP";
}

// The colour type of the IHDR chunk, which comes first.
std::optional<quint8> pngColourType(QByteArrayView data)
{
    if (data.size() < 8 + 8 + 13 || data.sliced(12, 4) != "IHDR")
        return std::nullopt;
    return quint8(data[8 + 8 + 9]);
}

bool isGreyPngColourType(quint8 type)
{
    return type == 0 || type == 4;
}

// Calls `visit(marker, body)` for each segment before the pixels, until it returns false.
template <class Visit> void forEachJpegSegment(QByteArrayView data, Visit visit)
{
    qsizetype offset = 2;
    while (offset + 4 <= data.size()) {
        if (quint8(data[offset]) != 0xFF)
            return;
        const quint8 marker = quint8(data[offset + 1]);
        if (marker == 0xFF) {
            ++offset;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9)
            return;
        const auto length = readUnsigned(data, offset + 2, 2, true);
        if (!length || *length < 2 || offset + 2 + qsizetype(*length) > data.size())
            return;
        if (!visit(marker, data.sliced(offset + 4, qsizetype(*length) - 2)))
            return;
        offset += 2 + qsizetype(*length);
    }
}

QByteArray jpegProfile(QByteArrayView data)
{
    static constexpr QByteArrayView kSignature("ICC_PROFILE\0", 12);
    std::map<int, QByteArrayView> chunks;
    int expectedCount = 0;
    bool malformed = false;
    forEachJpegSegment(data, [&](quint8 marker, QByteArrayView segment) {
        if (marker != 0xE2 || segment.size() <= 14 || !segment.startsWith(kSignature))
            return true;
        const int sequence = quint8(segment[12]);
        const int count = quint8(segment[13]);
        if (sequence < 1 || count < 1 || sequence > count ||
            (expectedCount && count != expectedCount)) {
            malformed = true;
            return false;
        }
        expectedCount = count;
        chunks[sequence] = segment.sliced(14);
        return true;
    });
    if (malformed || !expectedCount || int(chunks.size()) != expectedCount)
        return {};
    QByteArray profile;
    for (const auto& [sequence, chunk] : chunks)
        profile.append(chunk);
    return profile;
}

QByteArray inflated(QByteArrayView compressed)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return {};
    QByteArray out;
    char buffer[16384];
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = uInt(compressed.size());
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof(buffer);
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END)
            break;
        out.append(buffer, qsizetype(sizeof(buffer) - stream.avail_out));
        if (out.size() > EmbeddedColorProfile::kMaximumProfileBytes) {
            status = Z_MEM_ERROR;
            break;
        }
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0)
            break; // ends early
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END ? out : QByteArray();
}

// The profile an iCCP chunk holds; empty when it is malformed.
QByteArray iccpProfile(QByteArrayView body)
{
    const qsizetype nameEnd = body.indexOf('\0');
    // A name of 1 to 79 bytes, then compression method 0 (zlib).
    if (nameEnd < 1 || nameEnd + 2 > body.size() || body[nameEnd + 1] != '\0')
        return {};
    return inflated(body.sliced(nameEnd + 2));
}

// The colour chunks come before the pixels and rank as PNG decoders rank them: an ICC profile,
// then the sRGB chunk (nothing to convert), then gamma and chromaticities.
QByteArray pngProfile(QByteArrayView data)
{
    const std::optional<quint8> colourType = pngColourType(data);
    std::optional<QByteArrayView> iccp;
    bool srgb = false;
    std::optional<quint32> gamma;
    std::optional<PngChunkColorProfile::Chromaticities> chromaticities;
    qsizetype offset = 8;
    while (offset + 8 <= data.size()) {
        const auto length = readUnsigned(data, offset, 4, true);
        if (!length || qsizetype(*length) > data.size() - offset - 12)
            break;
        const QByteArrayView type = data.sliced(offset + 4, 4);
        if (type == "IDAT" || type == "IEND")
            break;
        const QByteArrayView body = data.sliced(offset + 8, qsizetype(*length));
        // The first of each counts, as for decoders, which ignore repeats.
        if (type == "iCCP" && !iccp)
            iccp = body;
        else if (type == "sRGB" && body.size() == 1)
            srgb = true;
        else if (type == "gAMA" && body.size() == 4 && !gamma)
            gamma = readUnsigned(body, 0, 4, true);
        else if (type == "cHRM" && body.size() == 32 && !chromaticities) {
            PngChunkColorProfile::Chromaticities values;
            for (int i = 0; i < 8; ++i)
                values.values[size_t(i)] = *readUnsigned(body, i * 4, 4, true);
            chromaticities = values;
        }
        offset += 12 + qsizetype(*length);
    }
    if (iccp) {
        if (QByteArray profile = iccpProfile(*iccp); !profile.isEmpty())
            return profile;
    }
    if (srgb)
        return {};
    return PngChunkColorProfile::built(gamma, chromaticities,
                                       colourType && isGreyPngColourType(*colourType));
}

QByteArray webpProfile(QByteArrayView data)
{
    qsizetype offset = 12;
    while (offset + 8 <= data.size()) {
        const auto length = readUnsigned(data, offset + 4, 4, false);
        if (!length || qsizetype(*length) > data.size() - offset - 8)
            return {};
        if (data.sliced(offset, 4) == "ICCP")
            return data.sliced(offset + 8, qsizetype(*length)).toByteArray();
        offset += 8 + qsizetype(*length) + qsizetype(*length % 2);
    }
    return {};
}

// The entry of a tag in a TIFF's first directory: its offset, and whether the file is
// big-endian.
struct TiffEntry
{
    qsizetype offset = 0;
    bool bigEndian = false;
};

std::optional<TiffEntry> tiffEntry(QByteArrayView data, quint32 wanted)
{
    bool bigEndian = false;
    if (data.startsWith(QByteArrayView("MM\x00\x2a", 4)))
        bigEndian = true;
    else if (!data.startsWith(QByteArrayView("II\x2a\x00", 4)))
        return std::nullopt;
    const auto directory = readUnsigned(data, 4, 4, bigEndian);
    const auto count =
        directory ? readUnsigned(data, qsizetype(*directory), 2, bigEndian) : std::nullopt;
    if (!count)
        return std::nullopt;
    for (quint32 i = 0; i < *count; ++i) {
        const qsizetype entry = qsizetype(*directory) + 2 + qsizetype(i) * 12;
        const auto tag = readUnsigned(data, entry, 2, bigEndian);
        if (!tag)
            return std::nullopt;
        if (*tag == wanted)
            return TiffEntry{entry, bigEndian};
    }
    return std::nullopt;
}

QByteArray tiffProfile(QByteArrayView data)
{
    constexpr quint32 kProfileTag = 34675;
    const std::optional<TiffEntry> entry = tiffEntry(data, kProfileTag);
    if (!entry)
        return {};
    const auto size = readUnsigned(data, entry->offset + 4, 4, entry->bigEndian);
    const auto at = readUnsigned(data, entry->offset + 8, 4, entry->bigEndian);
    if (!size || !at || *size <= 4 || qsizetype(*size) > data.size() ||
        qsizetype(*at) > data.size() - qsizetype(*size))
        return {};
    return data.sliced(qsizetype(*at), qsizetype(*size)).toByteArray();
}

} // namespace

namespace EmbeddedColorProfile {

QByteArray read(QByteArrayView data)
{
    QByteArray profile;
    if (data.startsWith("\xff\xd8\xff"))
        profile = jpegProfile(data);
    else if (isPng(data))
        profile = pngProfile(data);
    else if (isWebp(data))
        profile = webpProfile(data);
    else
        profile = tiffProfile(data);
    // Every ICC profile starts with its own size and has a 128-byte header.
    if (profile.size() < 132 || profile.size() > kMaximumProfileBytes)
        return {};
    return profile;
}

std::optional<PictureColours> pictureColours(QByteArrayView data)
{
    if (data.startsWith("\xff\xd8\xff")) {
        // The component count of the frame header (any of the SOF markers).
        std::optional<PictureColours> colours;
        forEachJpegSegment(data, [&](quint8 marker, QByteArrayView segment) {
            const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 &&
                               marker != 0xC8 && marker != 0xCC;
            if (!frame)
                return true;
            if (segment.size() >= 6) {
                switch (quint8(segment[5])) {
                case 1:
                    colours = PictureColours::grey;
                    break;
                case 3:
                    colours = PictureColours::rgb;
                    break;
                case 4:
                    colours = PictureColours::cmyk;
                    break;
                default:
                    break;
                }
            }
            return false;
        });
        return colours;
    }
    if (isPng(data)) {
        const std::optional<quint8> type = pngColourType(data);
        if (!type)
            return std::nullopt;
        if (isGreyPngColourType(*type))
            return PictureColours::grey;
        if (*type == 2 || *type == 3 || *type == 6)
            return PictureColours::rgb;
        return std::nullopt;
    }
    if (isWebp(data))
        return PictureColours::rgb;
    constexpr quint32 kPhotometricTag = 262;
    const std::optional<TiffEntry> entry = tiffEntry(data, kPhotometricTag);
    if (!entry)
        return std::nullopt;
    // A SHORT, stored in the first two bytes of the value field.
    switch (readUnsigned(data, entry->offset + 8, 2, entry->bigEndian).value_or(~0u)) {
    case 0: // minimum is white
    case 1: // minimum is black
        return PictureColours::grey;
    case 2: // RGB
    case 3: // palette
    case 6: // YCbCr
        return PictureColours::rgb;
    case 5: // separated: inks
        return PictureColours::cmyk;
    default:
        return std::nullopt;
    }
}

} // namespace EmbeddedColorProfile
