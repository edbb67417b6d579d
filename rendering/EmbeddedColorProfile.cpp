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

QByteArray jpegProfile(QByteArrayView data)
{
    static constexpr QByteArrayView kSignature("ICC_PROFILE\0", 12);
    std::map<int, QByteArrayView> chunks;
    int expectedCount = 0;
    qsizetype offset = 2;
    while (offset + 4 <= data.size()) {
        if (quint8(data[offset]) != 0xFF)
            break;
        const quint8 marker = quint8(data[offset + 1]);
        if (marker == 0xFF) {
            ++offset;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9)
            break;
        const auto length = readUnsigned(data, offset + 2, 2, true);
        if (!length || *length < 2 || offset + 2 + qsizetype(*length) > data.size())
            break;
        const QByteArrayView segment = data.sliced(offset + 4, qsizetype(*length) - 2);
        if (marker == 0xE2 && segment.size() > 14 && segment.startsWith(kSignature)) {
            const int sequence = quint8(segment[12]);
            const int count = quint8(segment[13]);
            if (sequence < 1 || count < 1 || sequence > count ||
                (expectedCount && count != expectedCount))
                return {};
            expectedCount = count;
            chunks[sequence] = segment.sliced(14);
        }
        offset += 2 + qsizetype(*length);
    }
    if (!expectedCount || int(chunks.size()) != expectedCount)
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
    return PngChunkColorProfile::built(gamma, chromaticities);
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

QByteArray tiffProfile(QByteArrayView data)
{
    constexpr quint32 kProfileTag = 34675;
    bool bigEndian = false;
    if (data.startsWith(QByteArrayView("MM\x00\x2a", 4)))
        bigEndian = true;
    else if (!data.startsWith(QByteArrayView("II\x2a\x00", 4)))
        return {};
    const auto directory = readUnsigned(data, 4, 4, bigEndian);
    const auto count =
        directory ? readUnsigned(data, qsizetype(*directory), 2, bigEndian) : std::nullopt;
    if (!count)
        return {};
    for (quint32 i = 0; i < *count; ++i) {
        const qsizetype entry = qsizetype(*directory) + 2 + qsizetype(i) * 12;
        const auto tag = readUnsigned(data, entry, 2, bigEndian);
        if (!tag)
            return {};
        if (*tag != kProfileTag)
            continue;
        const auto size = readUnsigned(data, entry + 4, 4, bigEndian);
        const auto at = readUnsigned(data, entry + 8, 4, bigEndian);
        if (!size || !at || *size <= 4 || qsizetype(*size) > data.size() ||
            qsizetype(*at) > data.size() - qsizetype(*size))
            return {};
        return data.sliced(qsizetype(*at), qsizetype(*size)).toByteArray();
    }
    return {};
}

} // namespace

namespace EmbeddedColorProfile {

QByteArray read(QByteArrayView data)
{
    QByteArray profile;
    if (data.startsWith("\xff\xd8\xff"))
        profile = jpegProfile(data);
    else if (data.startsWith("\x89PNG\r\n\x1a\n"))
        profile = pngProfile(data);
    else if (data.size() >= 12 && data.startsWith("RIFF") && data.sliced(8, 4) == "WEBP")
        profile = webpProfile(data);
    else
        profile = tiffProfile(data);
    // Every ICC profile starts with its own size and has a 128-byte header.
    if (profile.size() < 132 || profile.size() > kMaximumProfileBytes)
        return {};
    return profile;
}

} // namespace EmbeddedColorProfile
