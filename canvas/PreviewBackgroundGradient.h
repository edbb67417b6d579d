#pragma once

#include <QList>
#include <QPainter>
#include <QSizeF>
#include <QString>

#include "model/SlideBackground.h"

// The edit canvas's own drawing of the gradient presets: a base colour, two to four soft glows
// and a vignette, with centres measured from the top-left corner.
struct PreviewBackgroundGradientStop
{
    double location;
    QString hex;
    double opacity;
};

struct PreviewBackgroundGradientLayer
{
    double x, y;   // the glow's centre as fractions of the box
    double radius; // the reach as a fraction of the box's longer side
    bool screen;   // else plain alpha compositing
    QList<PreviewBackgroundGradientStop> stops;
};

struct PreviewBackgroundGradientDefinition
{
    QString baseHex;
    QList<PreviewBackgroundGradientLayer> layers;
    QString vignetteHex;
    double vignetteOpacity;

    static PreviewBackgroundGradientDefinition definition(SlideBackgroundGradientPreset preset);
};

namespace BackgroundGradientPreview {

// The vignette's centre lies at (0.5 W, 0.45 H) and reaches 0.75 of the longer side.
inline constexpr double kVignetteCentreY = 0.45;
inline constexpr double kVignetteReach = 0.75;

void draw(QPainter& painter, SlideBackgroundGradientPreset preset, QSizeF size);

} // namespace BackgroundGradientPreview
