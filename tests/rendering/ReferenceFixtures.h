#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "model/Project.h"

// Pictures made in code for the reference renders: no photograph from outside, the same bytes
// on every machine.
namespace ReferenceFixtures {

// A small landscape: sky graded from `hue`, a sun, hills and a few stripes, so looks, crops and
// scaling all have edges, flat areas and gradients to act on.
inline QImage landscape(QSize size, int hue)
{
    QImage image(size, QImage::Format_ARGB32);
    const double w = size.width(), h = size.height();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, h * 0.7);
    sky.setColorAt(0, QColor::fromHsv(hue, 170, 230));
    sky.setColorAt(1, QColor::fromHsv((hue + 40) % 360, 60, 255));
    painter.fillRect(QRectF(0, 0, w, h), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 214, 90));
    painter.drawEllipse(QPointF(w * 0.7, h * 0.28), w * 0.12, w * 0.12);
    QPainterPath hills(QPointF(0, h));
    hills.lineTo(0, h * 0.62);
    hills.cubicTo(w * 0.3, h * 0.45, w * 0.55, h * 0.8, w, h * 0.55);
    hills.lineTo(w, h);
    painter.setBrush(QColor::fromHsv((hue + 120) % 360, 150, 120));
    painter.drawPath(hills);
    painter.setBrush(QColor(30, 30, 40));
    for (int i = 0; i < 4; ++i)
        painter.drawRect(QRectF(w * (0.08 + 0.06 * i), h * 0.78, w * 0.025, h * 0.2));
    painter.end();
    return image;
}

inline QByteArray pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return bytes;
}

inline Asset imageAsset(const QString& id, const QImage& image)
{
    Asset asset;
    asset.id = id;
    asset.source = AssetSource::embeddedDataURL(QStringLiteral("data:image/png;base64,") +
                                                QString::fromLatin1(pngBytes(image).toBase64()));
    asset.width = image.width();
    asset.height = image.height();
    return asset;
}

inline Slide slide(const QString& id, SlideLayout layout)
{
    Slide s;
    s.id = id;
    s.layout = layout;
    s.background = SlideBackground::solid(QStringLiteral("#F4F1EA"));
    return s;
}

// Sharpening off: each picture pins one thing at a time; the single-slide case turns it on.
inline Project project(QList<Slide> slides, QList<Asset> assets)
{
    Project p = Project::empty(QStringLiteral("Reference"));
    p.sharpening = 0;
    p.slides = std::move(slides);
    p.assets = std::move(assets);
    return p;
}

inline TextBlock text(const QString& id, const QString& content, UnitRect frame,
                      const QString& font, double size, const QString& color)
{
    TextBlock block;
    block.id = id;
    block.text = content;
    block.frame = frame;
    block.style.fontName = font;
    block.style.fontSize = size;
    block.style.fontWeight = 800;
    block.style.colorHex = color;
    block.style.alignment = TextAlignment::center;
    return block;
}

} // namespace ReferenceFixtures
