#pragma once

#include <QString>

class QLabel;
class QWidget;

// The few text styles the library pages share, scaled from the application font.
namespace SidebarTextStyles {

enum class Style { largeTitle, title3, headline, body, secondary, caption };

// A plain-text label in the style; long texts are the caller's to elide or wrap.
QLabel* label(const QString& text, Style style, QWidget* parent = nullptr);
void apply(QLabel* label, Style style);
// A caption; bold where it names or counts rather than explains.
QLabel* captionLabel(const QString& text, bool bold, QWidget* parent);

} // namespace SidebarTextStyles
