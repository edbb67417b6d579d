#pragma once

#include <QString>

class QLabel;
class QWidget;

// Labels whose colours are worked out from the palette around them: they remember how, so that
// after a change of palette (a live switch of appearance) their owner can work them out again.
namespace PaletteTintedLabels {

// The text colour of the label's surroundings at `opacity`.
void setTextOpacity(QLabel* label, double opacity);
// The symbol, `side` points square, in the palette's colours.
void setSymbol(QLabel* label, const QString& symbolName, int side);
// Works out again the colours of every such label under `root`; call it on the root's
// PaletteChange.
void refresh(QWidget* root);

} // namespace PaletteTintedLabels
