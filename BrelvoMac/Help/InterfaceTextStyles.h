#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QPalette;
class QWidget;

// The text styles and tinted colours of the help window and the start assistant, scaled from
// the application font and taken from the current palette.
namespace InterfaceTextStyles {

enum class Style { largeTitle, title2, title3, headline, body, callout, caption };

QFont font(Style style, QFont::Weight weight = QFont::Normal);
// A plain-text label; `wraps` lets it take as many lines as it needs.
QLabel* label(const QString& text, Style style, QFont::Weight weight, bool wraps,
              QWidget* parent = nullptr);
void setColor(QLabel* label, const QColor& color);

// The palette's text colour at the opacity of the other levels of the text hierarchy.
QColor primary(const QPalette& palette);
QColor secondary(const QPalette& palette);
QColor tertiary(const QPalette& palette);
QColor accent(const QPalette& palette);
QColor withOpacity(QColor color, double opacity);

} // namespace InterfaceTextStyles
