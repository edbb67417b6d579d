#pragma once

#include <QImage>
#include <QString>

#include <cstdlib>

#include "model/Project.h"

// Small projects for pixel checks of whole renders. Positions are y-down pixels.
namespace SlideRendererFixtures {

inline Slide plainSlide(const QString& id, SlideLayout layout = SlideLayout::singleImage)
{
    Slide slide;
    slide.id = id;
    slide.layout = layout;
    slide.background = SlideBackground::solid(QStringLiteral("#FFFFFF"));
    return slide;
}

inline Project projectWith(QList<Slide> slides)
{
    Project project;
    project.sharpening = 0;
    project.slides = std::move(slides);
    return project;
}

inline TextBlock textBlock(const QString& id, const QString& text, UnitRect frame,
                           const QString& color = QStringLiteral("#000000"))
{
    TextBlock block;
    block.id = id;
    block.text = text;
    block.frame = frame;
    block.style.fontName = QStringLiteral("DejaVu Sans");
    block.style.fontSize = 120;
    block.style.fontWeight = 900;
    block.style.colorHex = color;
    return block;
}

inline BorderSettings border(double width, const QString& color, double radius = 0)
{
    BorderSettings b;
    b.width = width;
    b.colorHex = color;
    b.cornerRadius = radius;
    return b;
}

inline bool near(QRgb pixel, QRgb expected, int tolerance = 2)
{
    return std::abs(qRed(pixel) - qRed(expected)) <= tolerance &&
           std::abs(qGreen(pixel) - qGreen(expected)) <= tolerance &&
           std::abs(qBlue(pixel) - qBlue(expected)) <= tolerance &&
           std::abs(qAlpha(pixel) - qAlpha(expected)) <= tolerance;
}

// Whether any pixel of the rows [top, bottom) is clearly darker than white.
inline bool hasDarkPixelInRows(const QImage& image, int top, int bottom)
{
    for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qRed(image.pixel(x, y)) < 200)
                return true;
    return false;
}

} // namespace SlideRendererFixtures
