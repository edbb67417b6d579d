/*
 * Turns a style into a font and colour role on a label. Sizes are factors of the label's current
 * font, so a 10 point label becomes 20 as a large title and 8.5 as a caption, and applying a style
 * twice scales twice.
 */
#include "BrelvoMac/Sidebar/SidebarTextStyles.h"

#include <QFont>
#include <QLabel>
#include <QPalette>

namespace SidebarTextStyles {

void apply(QLabel* label, Style style)
{
    QFont font = label->font();
    // A font sized in pixels reports a point size of -1; 10 then stands in as the base.
    const double base = font.pointSizeF() > 0 ? font.pointSizeF() : 10.0;
    switch (style) {
    case Style::largeTitle:
        font.setPointSizeF(base * 2.0);
        font.setBold(true);
        break;
    case Style::title3:
        font.setPointSizeF(base * 1.5);
        font.setBold(true);
        break;
    case Style::headline:
        font.setBold(true);
        break;
    case Style::body:
    case Style::secondary:
        break;
    case Style::caption:
        font.setPointSizeF(base * 0.85);
        break;
    }
    label->setFont(font);
    if (style == Style::secondary || style == Style::caption)
        label->setForegroundRole(QPalette::PlaceholderText);
}

QLabel* label(const QString& text, Style style, QWidget* parent)
{
    auto* result = new QLabel(text, parent);
    // Keeps QLabel from detecting rich text, so tags in a title show literally.
    result->setTextFormat(Qt::PlainText);
    apply(result, style);
    return result;
}

QLabel* captionLabel(const QString& text, bool bold, QWidget* parent)
{
    QLabel* result = label(text, Style::caption, parent);
    if (bold) {
        QFont font = result->font();
        font.setBold(true);
        result->setFont(font);
    }
    return result;
}

} // namespace SidebarTextStyles
