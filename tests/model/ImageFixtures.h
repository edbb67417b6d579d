#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <initializer_list>

// Tiny images built byte by byte: only their headers are real, the pixel data are stand-ins,
// which is all a header reader may look at.
namespace ImageFixtures {

inline void appendBigEndian(QByteArray& out, quint32 value, int count)
{
    for (int i = count - 1; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

inline void appendLittleEndian(QByteArray& out, quint32 value, int count)
{
    for (int i = 0; i < count; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

inline QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

inline QByteArray png(quint32 width, quint32 height)
{
    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    appendBigEndian(out, 13, 4);
    out.append("IHDR");
    appendBigEndian(out, width, 4);
    appendBigEndian(out, height, 4);
    out.append(bytes({8, 6, 0, 0, 0}));
    appendBigEndian(out, 0, 4); // CRC, not checked by the reader
    appendBigEndian(out, 2, 4);
    out.append("IDAT");
    out.append(bytes({0x78, 0x9c, 0, 0, 0, 0}));
    appendBigEndian(out, 0, 4);
    out.append("IEND");
    appendBigEndian(out, 0xAE426082, 4);
    return out;
}

inline void appendJpegSegment(QByteArray& out, int marker, const QByteArray& body)
{
    out.append(char(0xFF));
    out.append(char(marker));
    appendBigEndian(out, quint32(body.size() + 2), 2);
    out.append(body);
}

inline QByteArray jpegFrameHeader(quint16 width, quint16 height)
{
    QByteArray body;
    body.append(char(8));
    appendBigEndian(body, height, 2);
    appendBigEndian(body, width, 2);
    body.append(bytes({3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1}));
    return body;
}

// A JFIF header, an EXIF block whose embedded thumbnail has a frame header of its own
// (160 × 120), a quantisation table, the frame, a Huffman table, a scan and the end.
inline QByteArray jpeg(quint16 width, quint16 height, int frameMarker = 0xC0)
{
    QByteArray out = bytes({0xFF, 0xD8});
    appendJpegSegment(out, 0xE0, QByteArray("JFIF\0\x01\x02\0\0\x01\0\x01\0\0", 14));
    QByteArray exif("Exif\0\0MM\0\x2a\0\0\0\x08", 14);
    exif.append(bytes({0xFF, 0xD8}));
    exif.append(bytes({0xFF, 0xC0}));
    appendBigEndian(exif, 17, 2);
    exif.append(jpegFrameHeader(160, 120));
    exif.append(bytes({0xFF, 0xD9}));
    appendJpegSegment(out, 0xE1, exif);
    appendJpegSegment(out, 0xDB, QByteArray(65, '\x01'));
    appendJpegSegment(out, 0xFE, QByteArray("made in a test"));
    appendJpegSegment(out, frameMarker, jpegFrameHeader(width, height));
    appendJpegSegment(out, 0xC4, QByteArray(20, '\0'));
    appendJpegSegment(out, 0xDA, bytes({1, 1, 0, 0, 0x3F, 0}));
    out.append(bytes({0x12, 0x34, 0xFF, 0x00, 0x56, 0xFF, 0xD9}));
    return out;
}

inline QByteArray gif(quint16 screenWidth, quint16 screenHeight, quint16 frameWidth,
                      quint16 frameHeight)
{
    QByteArray out("GIF89a");
    appendLittleEndian(out, screenWidth, 2);
    appendLittleEndian(out, screenHeight, 2);
    out.append(bytes({0xF1, 0, 0}));     // a global colour table of 4 entries
    out.append(QByteArray(12, '\x7f'));  // which may hold 0x2C and 0x21 bytes
    out.append(bytes({0x21, 0xFF, 11})); // application extension
    out.append("NETSCAPE2.0");
    out.append(bytes({3, 1, 0, 0, 0}));
    out.append(bytes({0x21, 0xF9, 4, 0, 10, 0, 0, 0})); // graphic control
    out.append(char(0x2C));
    appendLittleEndian(out, 0, 4);
    appendLittleEndian(out, frameWidth, 2);
    appendLittleEndian(out, frameHeight, 2);
    out.append(char(0));
    out.append(bytes({2, 2, 0x44, 0x01, 0, 0x3B}));
    return out;
}

inline QByteArray riff(const char* fourCC, const QByteArray& chunk)
{
    QByteArray out("RIFF");
    appendLittleEndian(out, quint32(4 + 8 + chunk.size()), 4);
    out.append("WEBP");
    out.append(fourCC, 4);
    appendLittleEndian(out, quint32(chunk.size()), 4);
    out.append(chunk);
    return out;
}

inline QByteArray webpLossy(quint16 width, quint16 height)
{
    QByteArray chunk = bytes({0x30, 0x01, 0x00, 0x9d, 0x01, 0x2a});
    appendLittleEndian(chunk, width | 0x4000, 2); // the two scale bits are not part of the size
    appendLittleEndian(chunk, height, 2);
    chunk.append(QByteArray(8, '\0'));
    return riff("VP8 ", chunk);
}

inline QByteArray webpLossless(quint16 width, quint16 height)
{
    QByteArray chunk = bytes({0x2F});
    appendLittleEndian(chunk, quint32(width - 1) | (quint32(height - 1) << 14) | (1u << 28), 4);
    chunk.append(QByteArray(5, '\0'));
    return riff("VP8L", chunk);
}

inline QByteArray webpExtended(quint32 width, quint32 height)
{
    QByteArray chunk = bytes({0x10, 0, 0, 0});
    appendLittleEndian(chunk, width - 1, 3);
    appendLittleEndian(chunk, height - 1, 3);
    QByteArray out = riff("VP8X", chunk);
    out.append("ALPH");
    appendLittleEndian(out, 2, 4);
    out.append(bytes({0, 0}));
    return out;
}

// One IFD holding a few tags before and after the size tags; SHORT or LONG values.
inline QByteArray tiff(bool littleEndian, quint32 width, quint32 height, bool longValues)
{
    const auto put = [&](QByteArray& out, quint32 value, int count) {
        littleEndian ? appendLittleEndian(out, value, count) : appendBigEndian(out, value, count);
    };
    QByteArray out = littleEndian ? QByteArray("II\x2a\0", 4) : QByteArray("MM\0\x2a", 4);
    put(out, 16, 4); // the IFD follows some pixel bytes
    out.append(QByteArray(8, '\x55'));
    const auto entry = [&](quint32 tag, quint32 type, quint32 value) {
        put(out, tag, 2);
        put(out, type, 2);
        put(out, 1, 4);
        if (type == 3) {
            put(out, value, 2);
            put(out, 0, 2);
        } else {
            put(out, value, 4);
        }
    };
    put(out, 4, 2);
    entry(254, 4, 0);
    entry(256, longValues ? 4 : 3, width);
    entry(257, longValues ? 4 : 3, height);
    entry(258, 3, 8);
    put(out, 0, 4);
    return out;
}

} // namespace ImageFixtures
