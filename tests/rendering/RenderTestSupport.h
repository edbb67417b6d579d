#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>

#include <functional>

// Small renders for pixel checks: a transparent 72-dpi canvas that one function draws into.
namespace RenderTestSupport {

inline QImage render(QSize size, const std::function<void(QPainter&)>& draw,
                     QColor background = Qt::transparent)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    painter.end();
    return image;
}

// The bounding box of the pixels for which `matches` holds; empty when none does.
inline QRect boundsWhere(const QImage& image, const std::function<bool(QRgb)>& matches)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (matches(image.pixel(x, y)))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// FNV-1a over every byte of the visible rows: pins a picture's pixels exactly.
inline quint64 pixelHash(const QImage& image)
{
    quint64 h = 0xcbf29ce484222325ull;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (qsizetype i = 0; i < qsizetype(image.width()) * 4; ++i)
            h = (h ^ line[i]) * 0x100000001b3ull;
    }
    return h;
}

inline bool isReddish(QRgb p)
{
    return qAlpha(p) > 128 && qRed(p) > 150 && qGreen(p) < 100 && qBlue(p) < 100;
}

inline bool isBluish(QRgb p)
{
    return qAlpha(p) > 128 && qBlue(p) > 150 && qRed(p) < 100 && qGreen(p) < 100;
}

inline bool isVisible(QRgb p)
{
    return qAlpha(p) > 16;
}

} // namespace RenderTestSupport
