#include "icons/IconVectorEmbeddedData.h"

#include <limits>
#include <zlib.h>

namespace {

bool isBase64Character(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/' || c == '=';
}

std::optional<QByteArray> decodedBase64(QByteArrayView text)
{
    QByteArray filtered;
    filtered.reserve(text.size());
    for (const char c : text)
        if (isBase64Character(c))
            filtered.append(c);
    auto decoded =
        QByteArray::fromBase64Encoding(filtered, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return std::move(decoded.decoded);
}

} // namespace

namespace IconVectorEmbeddedData {

std::optional<QByteArray> inflatedData(QByteArrayView deflatedBase64, qsizetype expectedByteCount)
{
    if (expectedByteCount < 0 || expectedByteCount > std::numeric_limits<uInt>::max())
        return std::nullopt;
    const std::optional<QByteArray> deflated = decodedBase64(deflatedBase64);
    if (!deflated || deflated->size() > qsizetype(std::numeric_limits<uInt>::max()))
        return std::nullopt;

    QByteArray output(expectedByteCount, Qt::Uninitialized);
    z_stream stream{};
    if (inflateInit2(&stream, -15) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated->constData()));
    stream.avail_in = uInt(deflated->size());
    stream.next_out = reinterpret_cast<Bytef*>(output.data());
    stream.avail_out = uInt(output.size());
    int result = inflate(&stream, Z_FINISH);
    const uLong written = stream.total_out;
    if (result != Z_STREAM_END && stream.avail_out == 0) {
        // The buffer is full but the stream has not ended: see whether it holds more output,
        // so that a longer resource is refused here rather than read as a truncated one.
        unsigned char probe = 0;
        stream.next_out = &probe;
        stream.avail_out = 1;
        result = inflate(&stream, Z_FINISH);
        if (result != Z_STREAM_END || stream.total_out != written) {
            inflateEnd(&stream);
            return std::nullopt;
        }
    }
    inflateEnd(&stream);
    if (result != Z_STREAM_END || written != uLong(expectedByteCount))
        return std::nullopt;
    return output;
}

} // namespace IconVectorEmbeddedData
