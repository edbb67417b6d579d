#pragma once

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

#include "model/ImageLook.h"
#include "model/ProjectGuides.h"

// The calls the slide renderer makes into the looks, effects and border drawing, gathered in
// one place. Painters work in points, origin top left, y down.
namespace SlideRendererServices {

// Which corners of a rounded content rectangle are rounded, and along which edges a square
// border is repainted.
struct BorderSides
{
    bool minX = true;
    bool maxX = true;
    bool top = true;
    bool bottom = true;
};

void drawBorderBackground(QPainter& painter, const BorderSettings& border, QSizeF size);
QPainterPath roundedRectPath(QRectF rect, double radius, BorderSides corners);
QImage restoringExternalBorder(const BorderSettings& border, const QImage& image, double scale,
                               std::optional<QRectF> contentRect, BorderSides corners,
                               BorderSides edges);

QImage applyingProjectSharpening(double amount, const QImage& image);
QImage applyingLook(const ImageLook& look, const QImage& image, const QString& grainSeedKey,
                    bool appliesGrain);
QImage applyingCreativeEffect(const std::optional<CreativeEffect>& effect, const QImage& image,
                              const QString& seedKey, double mediaTime);
// The plain-look grain of a finished panel.
QImage applyingPanelGrain(const ImageLook& look, const QImage& image, const QString& seedKey);

} // namespace SlideRendererServices
