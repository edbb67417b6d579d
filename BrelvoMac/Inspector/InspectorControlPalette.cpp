#include "BrelvoMac/Inspector/InspectorControlPalette.h"

#include <QAbstractButton>

#include <algorithm>

namespace InspectorControlPalette {

namespace {

QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

} // namespace

QColor controlBackground(const QPalette& palette)
{
    // A dark card must stand above the window, not sink to the fields' base colour: fields and
    // check boxes are filled with the base colour and would vanish into a base-coloured card.
    const QColor window = palette.color(QPalette::Window);
    if (window.lightness() < 128)
        return window.lighter(118);
    return palette.color(QPalette::Base);
}

QColor accent(const QPalette& palette, double opacity)
{
    return withOpacity(palette.color(QPalette::Highlight), opacity);
}

QColor secondary(const QPalette& palette, double opacity)
{
    // The secondary label colour is the text colour at half strength.
    return withOpacity(palette.color(QPalette::WindowText), 0.5 * opacity);
}

QColor primary(const QPalette& palette)
{
    return palette.color(QPalette::WindowText);
}

void tintCheckedSegments(const QList<QAbstractButton*>& segments, const QPalette& base)
{
    const QColor button = base.color(QPalette::Button);
    const QColor accent = base.color(QPalette::Highlight);
    const auto mix = [](int a, int b) { return (a * 3 + b * 2) / 5; };
    QPalette chosen = base;
    chosen.setColor(QPalette::Button,
                    QColor(mix(button.red(), accent.red()), mix(button.green(), accent.green()),
                           mix(button.blue(), accent.blue())));
    for (QAbstractButton* segment : segments)
        segment->setPalette(segment->isChecked() ? chosen : base);
}

QFont headlineFont(QFont base)
{
    base.setWeight(QFont::DemiBold);
    return base;
}

QFont captionFont(QFont base)
{
    base.setPointSizeF(std::max(base.pointSizeF() - 2, 7.0));
    return base;
}

QFont caption2Font(QFont base)
{
    base.setPointSizeF(std::max(base.pointSizeF() - 3, 6.0));
    return base;
}

} // namespace InspectorControlPalette
