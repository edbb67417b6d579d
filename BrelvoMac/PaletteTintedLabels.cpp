#include "BrelvoMac/PaletteTintedLabels.h"

#include <QLabel>
#include <QVariant>

#include "BrelvoMac/SymbolIcons.h"

namespace {

constexpr const char* kOpacity = "paletteTintedOpacity";
constexpr const char* kSymbol = "paletteTintedSymbol";
constexpr const char* kSide = "paletteTintedSide";

// `around` is the palette of the label's surroundings: its own holds the colour it was given.
void tint(QLabel* label, const QPalette& around)
{
    const QVariant opacity = label->property(kOpacity);
    if (opacity.isValid()) {
        QColor color = around.color(QPalette::WindowText);
        color.setAlphaF(float(color.alphaF() * opacity.toDouble()));
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color);
        label->setPalette(palette);
    }
    const QString symbol = label->property(kSymbol).toString();
    if (!symbol.isEmpty()) {
        const int side = label->property(kSide).toInt();
        label->setPixmap(symbolIcon(symbol).pixmap(side, side));
    }
}

} // namespace

namespace PaletteTintedLabels {

void setTextOpacity(QLabel* label, double opacity)
{
    label->setProperty(kOpacity, opacity);
    tint(label, label->parentWidget() ? label->parentWidget()->palette() : label->palette());
}

void setSymbol(QLabel* label, const QString& symbolName, int side)
{
    label->setProperty(kSymbol, symbolName);
    label->setProperty(kSide, side);
    tint(label, label->palette());
}

void refresh(QWidget* root)
{
    // The root has its new palette already; the widgets under it may not have theirs yet.
    const QPalette around = root->palette();
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (label->property(kOpacity).isValid() || label->property(kSymbol).isValid())
            tint(label, around);
    }
}

} // namespace PaletteTintedLabels
