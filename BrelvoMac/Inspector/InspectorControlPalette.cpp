#include "BrelvoMac/Inspector/InspectorControlPalette.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>

#include "BrelvoMac/InterfaceContrast.h"

namespace InspectorControlPalette {

namespace {

// What the small texts of the controls need: a little above the minimum, as small antialiased
// text shows fainter than its colour.
constexpr double kSmallTextMinimum = InterfaceContrast::kTextMinimum + 0.3;

QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

// Tints a group's checked buttons again when the row they sit in gets a new palette.
class SegmentTint final : public QObject
{
public:
    SegmentTint(QButtonGroup* group, QWidget* row)
        : QObject(group)
        , m_group(group)
        , m_row(row)
    {
        row->installEventFilter(this);
    }

    void apply()
    {
        if (m_row)
            tintCheckedSegments(m_group->buttons(), m_row->palette());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_row && event->type() == QEvent::PaletteChange)
            apply();
        return false;
    }

private:
    QButtonGroup* m_group;
    QPointer<QWidget> m_row;
};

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

QColor secondaryText(const QPalette& palette, const QColor& surface)
{
    return InterfaceContrast::atLeast(secondary(palette), surface,
                                      palette.color(QPalette::WindowText), kSmallTextMinimum);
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
    // The style draws the other segments with a gradient from about half again as light as the
    // button colour down to about the button colour; the chosen one must stand out against all
    // of it, most of all against the end nearest to it.
    const QColor lightest = button.lighter(150);
    const QColor darkest = button.darker(104);
    const auto nearest = [&](const QColor& fill) {
        return InterfaceContrast::ratio(fill, lightest) < InterfaceContrast::ratio(fill, darkest)
                   ? lightest
                   : darkest;
    };
    const auto standsOut = [&](const QColor& fill) {
        return InterfaceContrast::ratio(fill, nearest(fill)) >= InterfaceContrast::kNonTextMinimum;
    };
    QColor fill = InterfaceContrast::atLeast(tint, nearest(tint), accent);
    if (!standsOut(fill))
        fill = InterfaceContrast::atLeast(fill, nearest(fill), palette.color(QPalette::ButtonText));
    return fill;
}

QColor chosenSegmentText(const QPalette& palette, const QColor& fill)
{
    const QColor text = palette.color(QPalette::ButtonText);
    const QColor onAccent = palette.color(QPalette::HighlightedText);
    const QColor best =
        InterfaceContrast::ratio(onAccent, fill) >= InterfaceContrast::ratio(text, fill) ? onAccent
                                                                                         : text;
    if (InterfaceContrast::ratio(best, fill) >= kSmallTextMinimum)
        return best;
    // A fill light enough to stand out from dark segments is too light for light text.
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return InterfaceContrast::ratio(black, fill) >= InterfaceContrast::ratio(white, fill) ? black
                                                                                          : white;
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

void keepCheckedSegmentsTinted(QButtonGroup* group, QWidget* row)
{
    auto* tint = new SegmentTint(group, row);
    // The buttons' own signal: a view may block the group's while it sets the checked one.
    for (QAbstractButton* button : group->buttons())
        QObject::connect(button, &QAbstractButton::toggled, tint, [tint] { tint->apply(); });
    tint->apply();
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
