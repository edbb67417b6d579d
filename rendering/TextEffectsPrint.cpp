/*
 * Paints text styles that imitate printed or cut material: stickers, paper, film titles, stamps
 * and marker strokes. Most go straight onto the drawing's painter, from shadow through body to
 * highlight. The stamp is different: it collects its ink in a separate layer, erases a wear
 * pattern from it and then composites the result. The wear pattern and the marker band are
 * functions of their own that take a painter and a rectangle, and they compute their irregular
 * look from fixed arithmetic, so the same input gives the same picture.
 */
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

#include "rendering/TextEffectLayers.h"
#include "rendering/TextEffectRenderer.h"

using namespace TextEffectLayers;

namespace {

// More stripes than any canvas holds: a runaway rectangle still ends the loop.
constexpr int kMaximumDistressStripes = 100000;

} // namespace

namespace TextEffectRenderer {

// The dark copy lies below the text by depth and casts a softer shadow of its own. At font size
// 100 depth is 4.5; below about 44 it stays at 2. The white border is stroked 12 wide at size 100,
// which leaves 6 showing outside the letters.
void drawSticker(const TextEffectDrawing& d)
{
    const double fs = d.fontSize;
    const double depth = std::max(0.045 * fs, 2.0);
    drawCopy(d, Copy{withAlpha(black(), 0.28), downward(d, 0, depth),
                     Shadow{withAlpha(black(), 0.24), downward(d, 0, 0.4 * depth), 0.16 * fs},
                     std::nullopt});
    // The die-cut border: a wide white outline whose inner half the fill covers.
    drawCopy(d, Copy{d.fillColor,
                     {},
                     std::nullopt,
                     Stroke{withAlpha(white(), 0.96), std::max(0.12 * fs, 4.0)}});
    drawBody(d, d.fillColor);
}

// Mixing the fill 46% toward near-white gives the pale look of paper; a black channel rises from 0
// to about 0.44. The body reuses the same paper colour, so it hides the inner part of the pale
// stroke without a visible seam.
void drawPaperCut(const TextEffectDrawing& d)
{
    const double fs = d.fontSize;
    const double s = std::max(0.03 * fs, 1.4);
    const QColor paper = blended(d.fillColor, calibratedWhite(0.96), 0.46);
    drawCopy(d, Copy{withAlpha(black(), 0.16), downward(d, 0.12 * s, 0.72 * s),
                     Shadow{withAlpha(black(), 0.2), downward(d, 0.18 * s, 0.4 * s), 0.09 * fs},
                     std::nullopt});
    drawCopy(d, Copy{paper,
                     {},
                     std::nullopt,
                     Stroke{calibratedWhite(0.99, 0.98), std::max(0.082 * fs, 3.0)}});
    drawBody(d, paper);
    drawOver(d, withAlpha(white(), 0.22), downward(d, -0.005 * fs, -0.018 * fs));
    drawOver(d, withAlpha(black(), 0.07), downward(d, 0.006 * fs, 0.014 * fs));
}

void drawCinemaTitle(const TextEffectDrawing& d)
{
    const double fs = d.fontSize;
    const QColor ivory = blended(d.fillColor, calibratedWhite(1), 0.1);
    drawCopy(d,
             Copy{withAlpha(black(), 0.24), downward(d, 0.012 * fs, 0.05 * fs),
                  Shadow{withAlpha(black(), 0.24), downward(d, 0.006 * fs, 0.024 * fs), 0.3 * fs},
                  std::nullopt});
    // A light fill gets a stronger dark edge because it needs more help to stand out from a bright
    // background.
    const double edgeAlpha = isLightColor(d.fillColor) ? 0.34 : 0.2;
    drawCopy(d, Copy{ivory,
                     {},
                     std::nullopt,
                     Stroke{withAlpha(black(), edgeAlpha), std::max(0.016 * fs, 0.7)}});
    drawBody(d, ivory);
    drawOver(d, calibrated(1.0, 0.88, 0.62, 0.15), downward(d, 0, -0.014 * fs));
}

// Ink is built up from a body, a soft bleed and three shifted impressions, then worn away. A light
// fill is darkened more than a dark one, so white becomes a grey of 0.64 and still reads as ink.
void drawInkStamp(const TextEffectDrawing& d)
{
    const double fs = d.fontSize;
    const QColor ink = blended(d.fillColor, black(), isLightColor(d.fillColor) ? 0.36 : 0.14);
    const double s = std::max(0.008 * fs, 0.45);
    const double bleedWidth = std::max(0.018 * fs, 1.0);

    // The margin of s covers the largest shift used inside the layer, so an impression is not cut
    // off at its border. Raise the margin if an offset below grows beyond s.
    Layer layer(d.painter, copyBounds(d, {}, bleedWidth).adjusted(-s, -s, s, s));
    // Without a layer the wear cannot be erased from the ink alone, so a plain body in a slightly
    // stronger ink stands in for the whole effect.
    if (!layer.isValid()) {
        drawBody(d, withAlpha(ink, 0.76));
        return;
    }
    const TextEffectDrawing inLayer = onPainter(d, layer.painter());
    drawCopy(
        inLayer,
        Copy{withAlpha(ink, 0.74), {}, std::nullopt, Stroke{withAlpha(ink, 0.26), bleedWidth}});
    drawBody(inLayer, withAlpha(ink, 0.74));
    // Misregistered impressions, offset in the painter's own coordinates.
    drawOver(inLayer, withAlpha(ink, 0.26), QPointF(-s, 0));
    drawOver(inLayer, withAlpha(ink, 0.2), QPointF(0.8 * s, -0.5 * s));
    drawOver(inLayer, withAlpha(ink, 0.18), QPointF(0, 0.7 * s));
    // Where the pattern paints, it takes ink away in proportion to its alpha.
    layer.painter().setCompositionMode(QPainter::CompositionMode_DestinationOut);
    // The erasing mode must be set after the last ink is drawn and before this call; otherwise
    // text would erase or the pattern would paint black. A stripe of alpha 0.16 leaves 84% of the
    // ink, and a speck of 0.24 on top of it leaves 0.84 × 0.76, about 64%.
    drawInkDistress(layer.painter(), d.rect, fs);
    layer.composite();

    // Drawn after compositing and on the original painter, so the wear does not cut into this
    // highlight.
    drawOver(d, withAlpha(white(), 0.06), QPointF(-0.35 * s, 0.25 * s));
}

// Paints stripes and specks with whatever composition mode the painter already has; drawInkStamp
// sets one that erases. Positions come from multiplication and remainder instead of random
// numbers, so a redraw or an export repeats the same wear.
void drawInkDistress(QPainter& painter, const QRectF& rect, double fontSize)
{
    const double fs = fontSize;
    const double pitch = std::max(0.105 * fs, 5.0);
    const double stripeHeight = std::max(0.018 * fs, 1.0);
    const QColor stripeColor = withAlpha(black(), 0.16);
    // The pattern is set out upwards from the bottom edge, as in the export's y-up space: p is
    // a stripe's lower edge, measured up from the bottom.
    const double first = 0.65 * pitch;
    const double span = (rect.height() - first) / pitch;
    // The cap is applied while the count is still a double, since converting a huge value to int
    // is undefined. A rectangle too low for the first stripe gives none. At font size 100 and
    // height 40, the pitch is 10.5, first is 6.825 and span is about 3.16, so four stripes start
    // at 6.825, 17.325, 27.825 and 38.325.
    const int stripes =
        span > 0 ? int(std::min(std::ceil(span), double(kMaximumDistressStripes))) : 0;
    for (int i = 0; i < stripes; ++i) {
        const double p = first + i * pitch;
        // Checks the real position again, in case rounding in the count let through a stripe at or
        // above the top edge.
        if (!(p < rect.height()))
            break;
        // The left shift follows the remainders 0, 17, 3, 20 and so on, which at font size 100
        // gives 0, 10.2, 1.8 and 12. Widths cycle through 66%, 76% and 86% of the rectangle.
        painter.fillRect(QRectF(rect.left() + ((17 * i) % 31) * 0.006 * fs,
                                rect.bottom() - p - stripeHeight,
                                (0.66 + 0.1 * (i % 3)) * rect.width(), stripeHeight),
                         stripeColor);
    }

    const QColor speckColor = withAlpha(black(), 0.24);
    const double speckBase = std::max(0.026 * fs, 1.3);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(speckColor);
    // Eighteen specks are scattered by remainders of primes, so no two share a position: the first
    // three sit at 0, 0.37 and 0.74 of the width. Sizes cycle through four factors from 0.65 to
    // 1.19.
    for (int i = 0; i <= 17; ++i) {
        const double size = speckBase * (0.65 + 0.18 * (i % 4));
        const double x = rect.left() + ((37 * i) % 101) / 100.0 * rect.width();
        const double y = ((53 * i) % 97) / 96.0 * rect.height();
        painter.drawEllipse(QRectF(x, rect.bottom() - y - 0.62 * size, size, 0.62 * size));
    }
    painter.restore();
}

// The band goes down first and contrasts with the text: dark behind a light fill, orange behind
// others, whose text is also darkened by 24%.
void drawEditorialMarker(const TextEffectDrawing& d)
{
    const double fs = d.fontSize;
    const bool light = isLightColor(d.fillColor);
    const QColor band = light ? calibrated(0.06, 0.09, 0.11) : calibrated(1.0, 0.58, 0.32);
    const QColor text = light ? d.fillColor : blended(d.fillColor, black(), 0.24);
    drawMarkerBand(d.painter, d.rect, fs, band, d.yDirection);
    drawCopy(d, withAlpha(black(), light ? 0.24 : 0.16), downward(d, 0.011 * fs, 0.02 * fs));
    const QColor edge = light ? withAlpha(black(), 0.18) : withAlpha(white(), 0.2);
    drawCopy(d, Copy{text, {}, std::nullopt, Stroke{edge, std::max(0.012 * fs, 0.7)}});
    drawBody(d, text);
    drawOver(d, withAlpha(white(), light ? 0.14 : 0.12), downward(d, -0.004 * fs, -0.012 * fs));
}

void drawMarkerBand(QPainter& painter, const QRectF& rect, double fontSize, const QColor& color,
                    double yDirection)
{
    const double fs = fontSize;
    // The band follows the font size until the rectangle gets tall, as with several lines: at font
    // size 100, a height of 100 gives 52, while 240 gives 105.6.
    const double h = std::max(0.52 * fs, 0.44 * rect.height());
    const QRectF band(rect.left() - 0.18 * fs, rect.center().y() + 0.035 * fs * yDirection - h / 2,
                      rect.width() + 0.36 * fs, h);
    const double radius = std::max(0.11 * fs, 6.0);
    const auto inset = [](const QRectF& r, double dx, double dy) {
        return r.adjusted(dx, dy, -dx, -dy);
    };

    // The strokes' offsets are in the painter's own coordinates.
    const QRectF firstStroke = band.translated(-0.04 * fs, -0.026 * fs);
    // Three offset fills overlap like repeated marker passes. Where all of them meet, an opaque
    // colour covers 1 - 0.38 × 0.62 × 0.76, about 82%, and the uneven rims stay lighter.
    painter.fillPath(roundedRect(firstStroke, radius), withAlpha(color, 0.62));
    // Negative insets enlarge the rectangle, so this faint line runs just outside the first fill.
    painter.strokePath(roundedRect(inset(firstStroke, -0.008 * fs, -0.006 * fs), radius),
                       QPen(withAlpha(white(), 0.1152), std::max(0.012 * fs, 1.0)));
    painter.fillPath(
        roundedRect(inset(band, 0.035 * fs, 0.045 * fs).translated(0.04 * fs, 0.02 * fs), radius),
        withAlpha(color, 0.38));
    painter.fillPath(
        roundedRect(inset(band, 0.07 * fs, 0.09 * fs).translated(-0.04 * fs, -0.058 * fs), radius),
        withAlpha(color, 0.24));

    // The triangle's point ends at 0.05 - 0.0416 = 0.0084 font sizes inside the band's right edge,
    // so it darkens the end of the stroke without reaching past the band.
    const double x0 = band.right() - 0.05 * fs;
    const double yc = band.center().y() - 0.02 * fs * yDirection;
    const double length = 0.26 * fs;
    const double half = h * 0.48 * 0.45;
    QPainterPath tip;
    tip.addPolygon(QPolygonF({QPointF(x0 - length, yc - half), QPointF(x0 + 0.16 * length, yc),
                              QPointF(x0 - length, yc + half)}));
    tip.closeSubpath();
    painter.fillPath(tip, withAlpha(color, 0.3));
}

} // namespace TextEffectRenderer
