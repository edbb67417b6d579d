#pragma once

#include <QIcon>
#include <QString>

// An interface icon for a symbol name, drawn through the symbol mapping in the palette's button
// text colour (its disabled colour when disabled, the highlighted text colour when selected) as
// the palette stands when it is painted; the question-mark icon when the name has no entry.
QIcon symbolIcon(const QString& symbolName);

class QPixmap;
class QColor;
// The symbol in one colour at a side in points for a device pixel ratio, drawn once per
// combination: windows that show the same symbols again reuse the drawing.
QPixmap symbolPixmap(const QString& symbolName, const QColor& color, double side,
                     double devicePixelRatio);
