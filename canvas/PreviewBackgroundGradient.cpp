/*
 * Paints a gradient preset into a box as a stack of radial fills. A table gives each preset its
 * base colour, glows and vignette, and the drawing step lays them down in that order, because each
 * blend mode acts on what is already there. Centres are fractions of the box and radii fractions
 * of its longer side, so one table entry serves boxes of any size.
 */
#include "canvas/PreviewBackgroundGradient.h"

#include <QRadialGradient>

#include <algorithm>

#include "rendering/ColorParsing.h"
#include "rendering/SystemColors.h"

PreviewBackgroundGradientDefinition
PreviewBackgroundGradientDefinition::definition(SlideBackgroundGradientPreset preset)
{
    using L = PreviewBackgroundGradientLayer;
    // Each glow gets three stops. The outer one repeats the middle colour at opacity 0, so the rim
    // fades out without shifting hue: the first glow of instagramSunsetNeon goes from #581C87 at
    // 0.94 to #9333EA at 0.36, then to #9333EA at 0.
    auto layer = [](double x, double y, double radius, bool screen, const char* inner,
                    double innerOpacity, double middleLocation, const char* middle,
                    double middleOpacity) {
        const QString middleHex = QString::fromLatin1(middle);
        return L{x,
                 y,
                 radius,
                 screen,
                 {{0, QString::fromLatin1(inner), innerOpacity},
                  {middleLocation, middleHex, middleOpacity},
                  {1, middleHex, 0}}};
    };
    switch (preset) {
    case SlideBackgroundGradientPreset::instagramSunsetNeon:
        return {"#24104F",
                {layer(0.20, 0.02, 0.82, true, "#581C87", 0.94, 0.52, "#9333EA", 0.36),
                 layer(0.54, 0.36, 0.72, true, "#EC4899", 0.82, 0.50, "#DB2777", 0.34),
                 layer(0.75, 0.90, 0.86, true, "#FB923C", 0.84, 0.46, "#F43F5E", 0.30)},
                "#12082A",
                0.30};
    case SlideBackgroundGradientPreset::instagramGradient:
        return {"#002296",
                {layer(0.20, 0.10, 0.86, true, "#002296", 0.96, 0.48, "#82008F", 0.48),
                 layer(0.55, 0.36, 0.82, true, "#C0007A", 0.90, 0.42, "#EA0C5F", 0.52),
                 layer(0.84, 0.72, 0.78, true, "#FF5341", 0.86, 0.46, "#FF7A00", 0.46),
                 layer(0.30, 0.90, 0.70, true, "#FFC400", 0.72, 0.54, "#FF7A00", 0.22)},
                "#1B0B4A",
                0.18};
    case SlideBackgroundGradientPreset::softPastel:
        return {"#FBF1E4",
                {layer(0.16, 0.16, 0.86, false, "#FFEDD5", 0.92, 0.52, "#FED7AA", 0.38),
                 layer(0.72, 0.28, 0.74, false, "#DDD6FE", 0.76, 0.55, "#C4B5FD", 0.28)},
                "#78402A",
                0.08};
    case SlideBackgroundGradientPreset::darkCinematic:
        return {"#020617",
                {layer(0.42, 0.38, 0.70, true, "#1D4ED8", 0.52, 0.50, "#1E40AF", 0.22),
                 layer(0.76, 0.24, 0.58, true, "#6D28D9", 0.50, 0.56, "#581C87", 0.20),
                 layer(0.22, 0.86, 0.68, true, "#7F1D1D", 0.52, 0.50, "#581C87", 0.15)},
                "#000000",
                0.46};
    case SlideBackgroundGradientPreset::auroraMeshLiquid:
        return {"#071827",
                {layer(0.18, 0.12, 0.84, true, "#22D3EE", 0.62, 0.50, "#2DD4BF", 0.24),
                 layer(0.82, 0.18, 0.66, true, "#A855F7", 0.56, 0.52, "#8B5CF6", 0.22),
                 layer(0.34, 0.82, 0.76, true, "#10B981", 0.52, 0.54, "#14B8A6", 0.20)},
                "#020617",
                0.26};
    }
    // Reached only when the value matches no case above. The recursion stops after one step
    // because this preset has its own case.
    return definition(SlideBackgroundGradientPreset::instagramSunsetNeon);
}

namespace BackgroundGradientPreview {

void draw(QPainter& painter, SlideBackgroundGradientPreset preset, QSizeF size)
{
    const PreviewBackgroundGradientDefinition style =
        PreviewBackgroundGradientDefinition::definition(preset);
    const double w = size.width();
    const double h = size.height();
    const double m = std::max(w, h);
    const QRectF box(QPointF(0, 0), size);
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The base must come first: screen and multiply need a colour beneath them to work on.
    painter.fillRect(
        box, ColorParsing::fromHex(style.baseHex).value_or(SystemColors::windowBackground()));
    for (const PreviewBackgroundGradientLayer& layer : style.layers) {
        // In a box of 1080 x 1350, a glow at (0.20, 0.02) with radius 0.82 is centred at (216, 27)
        // and reaches 0.82 x 1350 = 1107.
        QRadialGradient gradient(QPointF(layer.x * w, layer.y * h), layer.radius * m);
        // A stop whose hex yields no colour turns transparent, so the other stops of the glow
        // still draw.
        for (const PreviewBackgroundGradientStop& stop : layer.stops)
            gradient.setColorAt(
                stop.location,
                ColorParsing::fromHex(stop.hex, stop.opacity).value_or(QColor(Qt::transparent)));
        // The mode is set for each layer because the painter keeps the one used before.
        painter.setCompositionMode(layer.screen ? QPainter::CompositionMode_Screen
                                                : QPainter::CompositionMode_SourceOver);
        painter.fillRect(box, gradient);
    }
    QRadialGradient vignette(QPointF(0.5 * w, kVignetteCentreY * h), kVignetteReach * m);
    // Multiplying with a fully transparent colour changes nothing, so the centre keeps its
    // brightness and the darkening grows towards the rim.
    vignette.setColorAt(0, QColor(0, 0, 0, 0));
    vignette.setColorAt(1, ColorParsing::fromHex(style.vignetteHex, style.vignetteOpacity)
                               .value_or(QColor(Qt::black)));
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    painter.fillRect(box, vignette);
    // Gives the caller back its own composition mode.
    painter.restore();
}

} // namespace BackgroundGradientPreview
