#include "rendering/SlideBackgroundDrawing.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <algorithm>

#include "model/Slide.h"
#include "rendering/ColorParsing.h"
#include "rendering/SystemColors.h"

namespace {

struct GradientStop
{
    double location;
    const char* hex;
    double opacity;
};

struct GradientLayer
{
    double x, y;   // fractions of the size, y measured from the bottom edge
    double radius; // fraction of the longer side
    QPainter::CompositionMode mode;
    GradientStop stops[3];
};

struct GradientPresetStyle
{
    const char* base;
    const char* vignette;
    double vignetteOpacity;
    GradientLayer layers[4];
};

constexpr QPainter::CompositionMode kScreen = QPainter::CompositionMode_Screen;
constexpr QPainter::CompositionMode kNormal = QPainter::CompositionMode_SourceOver;

// Indexed by the declaration order of SlideBackgroundGradientPreset.
const GradientPresetStyle kGradientPresets[] = {
    {"#24104F",
     "#12082A",
     0.30,
     {{0.20,
       0.02,
       0.82,
       kScreen,
       {{0, "#581C87", 0.94}, {0.52, "#9333EA", 0.36}, {1, "#9333EA", 0}}},
      {0.54,
       0.36,
       0.72,
       kScreen,
       {{0, "#EC4899", 0.82}, {0.50, "#DB2777", 0.34}, {1, "#DB2777", 0}}},
      {0.75,
       0.90,
       0.86,
       kScreen,
       {{0, "#FB923C", 0.84}, {0.46, "#F43F5E", 0.30}, {1, "#F43F5E", 0}}},
      {0.08,
       0.84,
       0.58,
       kScreen,
       {{0, "#FDE047", 0.34}, {0.62, "#FDE047", 0.12}, {1, "#FDE047", 0}}}}},
    {"#002296",
     "#1B0B4A",
     0.18,
     {{0.20,
       0.10,
       0.86,
       kScreen,
       {{0, "#002296", 0.96}, {0.48, "#82008F", 0.48}, {1, "#82008F", 0}}},
      {0.55,
       0.36,
       0.82,
       kScreen,
       {{0, "#C0007A", 0.90}, {0.42, "#EA0C5F", 0.52}, {1, "#EA0C5F", 0}}},
      {0.84,
       0.72,
       0.78,
       kScreen,
       {{0, "#FF5341", 0.86}, {0.46, "#FF7A00", 0.46}, {1, "#FF7A00", 0}}},
      {0.30,
       0.90,
       0.70,
       kScreen,
       {{0, "#FFC400", 0.72}, {0.54, "#FF7A00", 0.22}, {1, "#FF7A00", 0}}}}},
    {"#FBF1E4",
     "#78402A",
     0.08,
     {{0.16,
       0.16,
       0.86,
       kNormal,
       {{0, "#FFEDD5", 0.92}, {0.52, "#FED7AA", 0.38}, {1, "#FED7AA", 0}}},
      {0.72,
       0.28,
       0.74,
       kNormal,
       {{0, "#DDD6FE", 0.76}, {0.55, "#C4B5FD", 0.28}, {1, "#C4B5FD", 0}}},
      {0.28,
       0.74,
       0.68,
       kNormal,
       {{0, "#FBCFE8", 0.62}, {0.58, "#F9A8D4", 0.20}, {1, "#F9A8D4", 0}}},
      {0.86,
       0.86,
       0.60,
       kNormal,
       {{0, "#BFDBFE", 0.44}, {0.62, "#93C5FD", 0.14}, {1, "#93C5FD", 0}}}}},
    {"#020617",
     "#000000",
     0.46,
     {{0.42,
       0.38,
       0.70,
       kScreen,
       {{0, "#1D4ED8", 0.52}, {0.50, "#1E40AF", 0.22}, {1, "#1E40AF", 0}}},
      {0.76,
       0.24,
       0.58,
       kScreen,
       {{0, "#6D28D9", 0.50}, {0.56, "#581C87", 0.20}, {1, "#581C87", 0}}},
      {0.22,
       0.86,
       0.68,
       kScreen,
       {{0, "#7F1D1D", 0.52}, {0.50, "#581C87", 0.15}, {1, "#581C87", 0}}},
      {0.50,
       0.55,
       0.44,
       kScreen,
       {{0, "#7DD3FC", 0.16}, {0.72, "#7DD3FC", 0.04}, {1, "#7DD3FC", 0}}}}},
    {"#071827",
     "#020617",
     0.26,
     {{0.18,
       0.12,
       0.84,
       kScreen,
       {{0, "#22D3EE", 0.62}, {0.50, "#2DD4BF", 0.24}, {1, "#2DD4BF", 0}}},
      {0.82,
       0.18,
       0.66,
       kScreen,
       {{0, "#A855F7", 0.56}, {0.52, "#8B5CF6", 0.22}, {1, "#8B5CF6", 0}}},
      {0.34,
       0.82,
       0.76,
       kScreen,
       {{0, "#10B981", 0.52}, {0.54, "#14B8A6", 0.20}, {1, "#14B8A6", 0}}},
      {0.76,
       0.78,
       0.64,
       kScreen,
       {{0, "#F472B6", 0.36}, {0.60, "#F472B6", 0.12}, {1, "#F472B6", 0}}}}},
};

// The light appearance's control background.
QColor controlBackground()
{
    return QColor(Qt::white);
}

QColor rgb(int r, int g, int b, double alpha)
{
    QColor color(r, g, b);
    color.setAlphaF(alpha > 0 ? float(std::min(alpha, 1.0)) : 0.0f);
    return color;
}

double clampedOverlay(const Slide& slide)
{
    return std::clamp(slide.overlay, 0.0, 1.0); // NaN stays NaN and counts as no overlay below
}

QRectF full(QSizeF size)
{
    return QRectF(QPointF(0, 0), size);
}

} // namespace

namespace SlideBackgroundDrawing {

void drawBackground(QPainter& painter, const SlideBackground& background, QSizeF size)
{
    switch (background.kind()) {
    case SlideBackground::Kind::solid:
        painter.fillRect(full(size), ColorParsing::fromHex(background.solidColor().value_or(""))
                                         .value_or(SystemColors::windowBackground()));
        break;
    case SlideBackground::Kind::gradient:
        drawBackgroundGradient(painter, *background.gradientPreset(), size);
        break;
    case SlideBackground::Kind::asset:
        painter.fillRect(full(size), controlBackground());
        break;
    case SlideBackground::Kind::transparent:
        break;
    }
}

void drawBackgroundGradient(QPainter& painter, SlideBackgroundGradientPreset preset, QSizeF size)
{
    const auto index = static_cast<size_t>(preset);
    if (index >= std::size(kGradientPresets))
        return;
    const GradientPresetStyle& style = kGradientPresets[index];
    const double w = size.width();
    const double h = size.height();
    const double m = std::max(w, h);

    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.fillRect(full(size), ColorParsing::fromHex(QString::fromLatin1(style.base))
                                     .value_or(SystemColors::windowBackground()));
    for (const GradientLayer& layer : style.layers) {
        const QPointF centre(layer.x * w, (1 - layer.y) * h);
        QRadialGradient gradient(centre, m * layer.radius);
        for (const GradientStop& stop : layer.stops)
            gradient.setColorAt(stop.location,
                                ColorParsing::fromHex(QString::fromLatin1(stop.hex), stop.opacity)
                                    .value_or(QColor(Qt::transparent)));
        painter.setCompositionMode(layer.mode);
        painter.fillRect(full(size), gradient);
    }
    // A start circle at 45 % from the bottom widening to one centred on the slide.
    QRadialGradient vignette(QPointF(0.5 * w, 0.5 * h), 0.75 * m, QPointF(0.5 * w, 0.55 * h), 0);
    vignette.setColorAt(0, QColor(255, 255, 255, 0));
    vignette.setColorAt(
        1, ColorParsing::fromHex(QString::fromLatin1(style.vignette), style.vignetteOpacity)
               .value_or(QColor::fromRgbF(0, 0, 0, 0.22f)));
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    painter.fillRect(full(size), vignette);
    painter.restore();
}

void drawCoverBackdrop(QPainter& painter, const Slide& slide, QSizeF size)
{
    const double a = clampedOverlay(slide);
    if (!(a > 0))
        return;
    const double w = size.width();
    const double h = size.height();
    painter.fillRect(full(size), rgb(10, 14, 18, a));
    // From 52 % of the height down to the bottom edge, not extended beyond either end.
    QLinearGradient gradient(QPointF(0.5 * w, 0.52 * h), QPointF(0.5 * w, h));
    gradient.setColorAt(0, rgb(10, 14, 18, 0));
    gradient.setColorAt(0.62, rgb(10, 14, 18, a * 0.28));
    gradient.setColorAt(1, rgb(10, 14, 18, a));
    painter.fillRect(QRectF(0, 0.52 * h, w, 0.48 * h), gradient);
}

void drawEditorialBackdrop(QPainter& painter, const Slide& slide, QSizeF size)
{
    const double a = clampedOverlay(slide);
    const double w = size.width();
    const double h = size.height();
    if (a > 0)
        painter.fillRect(full(size), rgb(8, 12, 16, a));
    painter.fillRect(QRectF(0.07 * w, 0.08 * h, 0.44 * w, 0.84 * h), rgb(251, 250, 246, 0.92));
}

void drawCaptionBackdrop(QPainter& painter, const Slide& slide, QSizeF size)
{
    double a = clampedOverlay(slide);
    const double w = size.width();
    const double h = size.height();
    if (a > 0)
        painter.fillRect(full(size), rgb(10, 14, 18, a));
    else
        a = 0;
    painter.fillRect(QRectF(0, 0.72 * h, w, 0.28 * h), rgb(10, 14, 18, 0.36 + 0.64 * a));
}

void drawLayoutBackdrop(QPainter& painter, const Slide& slide, QSizeF size)
{
    switch (slide.layout) {
    case SlideLayout::cover:
        drawCoverBackdrop(painter, slide, size);
        break;
    case SlideLayout::title:
        drawEditorialBackdrop(painter, slide, size);
        break;
    case SlideLayout::credits:
        drawCaptionBackdrop(painter, slide, size);
        break;
    case SlideLayout::singleImage:
    case SlideLayout::splitFocus:
    case SlideLayout::collage:
        break;
    }
}

void drawPlaceholder(QPainter& painter, QSizeF size)
{
    const QRectF rect = full(size).adjusted(size.width() * 0.12, size.height() * 0.18,
                                            -size.width() * 0.12, -size.height() * 0.18);
    QColor fill = SystemColors::secondaryLabel();
    fill.setAlphaF(0.08f);
    QColor stroke = SystemColors::secondaryLabel();
    stroke.setAlphaF(0.25f);
    painter.save();
    painter.fillRect(rect, fill);
    painter.setPen(QPen(stroke, 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect);
    painter.restore();
}

} // namespace SlideBackgroundDrawing
