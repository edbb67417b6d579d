/*
 * Derives text fonts, labels and colours from the application font and a palette passed in.
 * label() takes its font from font(), and the fainter text colours go through withOpacity().
 * Nothing is cached, so a change of font or palette shows once the callers ask again.
 */
#include "BrelvoMac/Help/InterfaceTextStyles.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>

namespace InterfaceTextStyles {

QFont font(Style style, QFont::Weight weight)
{
    QFont result = QApplication::font();
    // A font sized in pixels reports a point size of -1; 10 points then stand in, so that a
    // largeTitle gets 20 points and not a negative size.
    const double base = result.pointSizeF() > 0 ? result.pointSizeF() : 10.0;
    double scale = 1.0;
    switch (style) {
    case Style::largeTitle:
        scale = 2.0;
        break;
    case Style::title2:
        scale = 1.4;
        break;
    case Style::title3:
        scale = 1.2;
        break;
    // A headline differs from body by weight alone: Normal becomes DemiBold, and other weights
    // pass through unchanged.
    case Style::headline:
        if (weight == QFont::Normal)
            weight = QFont::DemiBold;
        break;
    case Style::body:
        break;
    case Style::callout:
        scale = 0.93;
        break;
    case Style::caption:
        scale = 0.82;
        break;
    }
    result.setPointSizeF(base * scale);
    result.setWeight(weight);
    return result;
}

QLabel* label(const QString& text, Style style, QFont::Weight weight, bool wraps, QWidget* parent)
{
    auto* result = new QLabel(text, parent);
    result->setTextFormat(Qt::PlainText);
    result->setFont(font(style, weight));
    result->setWordWrap(wraps);
    return result;
}

void setColor(QLabel* label, const QColor& color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    label->setPalette(palette);
}

QColor withOpacity(QColor color, double opacity)
{
    // Scales the alpha already present instead of replacing it: 0.5 faded by 0.62 gives 0.31.
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

QColor primary(const QPalette& palette)
{
    return palette.color(QPalette::WindowText);
}

QColor secondary(const QPalette& palette)
{
    return withOpacity(palette.color(QPalette::WindowText), 0.62);
}

QColor tertiary(const QPalette& palette)
{
    return withOpacity(palette.color(QPalette::WindowText), 0.32);
}

QColor accent(const QPalette& palette)
{
    return palette.color(QPalette::Highlight);
}

} // namespace InterfaceTextStyles
