#include "BrelvoMac/Inspector/InspectorControlPalette.h"

#include <QAbstractButton>

#include <algorithm>

#include "BrelvoMac/InterfaceContrast.h"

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

QColor focusRing(const QPalette& palette, const QColor& surface)
{
    const QColor text = palette.color(QPalette::WindowText);
    // A little above the minimum: antialiasing blends the ring's edge into what lies under it.
    constexpr double minimum = InterfaceContrast::kNonTextMinimum + 0.3;
    const QColor ring =
        InterfaceContrast::atLeast(accent(palette), palette.color(QPalette::Window), text, minimum);
    // Mixing towards the text colour only moves it further from the window as well.
    return InterfaceContrast::atLeast(ring, surface, text, minimum);
}

QColor chosenSegmentFill(const QPalette& palette)
{
    const QColor button = palette.color(QPalette::Button);
    const QColor accent = palette.color(QPalette::Highlight);
    const auto mix = [](int a, int b) { return (a * 3 + b * 2) / 5; };
    const QColor tint(mix(button.red(), accent.red()), mix(button.green(), accent.green()),
                      mix(button.blue(), accent.blue()));
    // The style draws the other segments with a gradient up to about half again as light as
    // the button colour; the chosen one must stand out against all of it.
    const QColor others = button.lighter(150);
    QColor fill = InterfaceContrast::atLeast(tint, others, accent);
    if (InterfaceContrast::ratio(fill, others) < InterfaceContrast::kNonTextMinimum)
        fill = InterfaceContrast::atLeast(fill, others, palette.color(QPalette::ButtonText));
    return fill;
}

QColor chosenSegmentText(const QPalette& palette, const QColor& fill)
{
    const QColor text = palette.color(QPalette::ButtonText);
    const QColor onAccent = palette.color(QPalette::HighlightedText);
    return InterfaceContrast::ratio(onAccent, fill) >= InterfaceContrast::ratio(text, fill)
               ? onAccent
               : text;
}

void tintCheckedSegments(const QList<QAbstractButton*>& segments, const QPalette& base)
{
    QPalette chosen = base;
    const QColor fill = chosenSegmentFill(base);
    chosen.setColor(QPalette::Button, fill);
    chosen.setColor(QPalette::ButtonText, chosenSegmentText(base, fill));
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
