#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QList>

// Tiny media made at test time.
namespace MediaFixtures {

inline QByteArray png(QSize size, QColor color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.write(image);
    return bytes;
}

inline QString dataURL(const QByteArray& bytes, const char* mediaType = "image/png")
{
    return QStringLiteral("data:%1;base64,").arg(QLatin1String(mediaType)) +
           QString::fromLatin1(bytes.toBase64());
}

// A 2 × 2 GIF whose frames are solid red, green, blue, … (palette entries 0, 1, 2, 3), each
// with the given delay in hundredths of a second; a negative delay leaves out the frame's
// graphic control extension. Written by hand since Qt has no GIF writer.
inline QByteArray animatedGif(const QList<int>& delays)
{
    QByteArray gif("GIF89a");
    const auto le16 = [&](int v) {
        gif.append(char(v & 0xFF));
        gif.append(char((v >> 8) & 0xFF));
    };
    le16(2);
    le16(2);
    gif.append(char(0x81)); // global table of 4 entries
    gif.append(char(0));
    gif.append(char(0));
    gif.append(QByteArray("\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF\x00\x00\x00", 12));
    for (int i = 0; i < delays.size(); ++i) {
        if (delays[i] >= 0) {
            gif.append("\x21\xF9\x04\x00", 4);
            le16(delays[i]);
            gif.append("\x00\x00", 2);
        }
        gif.append(char(0x2C));
        le16(0);
        le16(0);
        le16(2);
        le16(2);
        gif.append(char(0));
        gif.append(char(2)); // LZW minimum code size
        // Codes of 3 bits: clear before every pixel keeps the code size fixed, then the end.
        const int index = i % 4;
        const int codes[] = {4, index, 4, index, 4, index, 4, index, 5};
        quint64 bits = 0;
        int count = 0;
        for (int code : codes) {
            bits |= quint64(code) << count;
            count += 3;
        }
        const int bytes = (count + 7) / 8;
        gif.append(char(bytes));
        for (int b = 0; b < bytes; ++b)
            gif.append(char((bits >> (8 * b)) & 0xFF));
        gif.append(char(0));
    }
    gif.append(char(0x3B));
    return gif;
}

} // namespace MediaFixtures
