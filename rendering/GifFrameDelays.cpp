#include "rendering/GifFrameDelays.h"

namespace {

class Cursor
{
public:
    explicit Cursor(QByteArrayView data)
        : m_data(data)
    {}
    bool has(qsizetype count) const { return count >= 0 && m_position + count <= m_data.size(); }
    int byte() { return quint8(m_data[m_position++]); }
    int peek() const { return quint8(m_data[m_position]); }
    void skip(qsizetype count) { m_position += count; }
    int littleEndian16(qsizetype offset) const
    {
        return quint8(m_data[m_position + offset]) | (quint8(m_data[m_position + offset + 1]) << 8);
    }

    // Data sub-blocks up to and including the zero-length terminator.
    bool skipSubBlocks()
    {
        while (has(1)) {
            const int size = byte();
            if (size == 0)
                return true;
            if (!has(size))
                return false;
            skip(size);
        }
        return false;
    }

private:
    QByteArrayView m_data;
    qsizetype m_position = 0;
};

qsizetype colorTableSize(int packed)
{
    return (packed & 0x80) ? 3 * (qsizetype(1) << ((packed & 0x07) + 1)) : 0;
}

} // namespace

namespace GifFrameDelays {

QList<std::optional<int>> rawDelays(QByteArrayView gif)
{
    QList<std::optional<int>> delays;
    Cursor cursor(gif);
    if (!cursor.has(13) || !(gif.startsWith("GIF87a") || gif.startsWith("GIF89a")))
        return delays;
    cursor.skip(10);
    const int screenPacked = cursor.byte();
    cursor.skip(2);
    if (!cursor.has(colorTableSize(screenPacked)))
        return delays;
    cursor.skip(colorTableSize(screenPacked));

    std::optional<int> pending;
    while (cursor.has(1)) {
        const int introducer = cursor.byte();
        if (introducer == 0x3B) // trailer
            break;
        if (introducer == 0x21) {
            if (!cursor.has(1))
                break;
            const int label = cursor.byte();
            if (label == 0xF9 && cursor.has(6) && cursor.peek() >= 4)
                pending = cursor.littleEndian16(2);
            if (!cursor.skipSubBlocks())
                break;
        } else if (introducer == 0x2C) {
            if (!cursor.has(9))
                break;
            cursor.skip(8);
            const int packed = cursor.byte();
            if (!cursor.has(colorTableSize(packed) + 1))
                break;
            cursor.skip(colorTableSize(packed) + 1); // the table and the LZW code size
            delays.append(std::exchange(pending, std::nullopt));
            if (!cursor.skipSubBlocks())
                break;
        } else {
            break;
        }
    }
    return delays;
}

double frameDuration(std::optional<int> rawDelay)
{
    if (!rawDelay)
        return 0.1;
    const double seconds = *rawDelay / 100.0;
    return seconds <= 0.02 ? 0.02 : seconds;
}

} // namespace GifFrameDelays
