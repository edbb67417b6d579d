#pragma once

#include <QFont>
#include <QString>

#include <optional>

class QPaintDevice;

// The weight classes text is drawn in; there is no light or thin class.
enum class TextFontWeight { regular, medium, semibold, bold, heavy };

// Font resolution shared by text blocks, rich text, titles and captions. Sizes are points; text
// is laid out on 72-dpi devices, so one point is one pixel at scale 1.
namespace TextFonts {

constexpr double kReferenceWidth = 1080;
constexpr double kMinimumFontSize = 8;

// max(size × fontReferenceWidth ÷ 1080, 8).
double scaledFontSize(double modelSize, double fontReferenceWidth);
// value × fontReferenceWidth ÷ 1080, no floor (letter spacing).
double scaledLength(double modelValue, double fontReferenceWidth);
// The reverse: points × 1080 ÷ max(fontReferenceWidth, 1).
double modelLength(double points, double fontReferenceWidth);

// Below 450 regular, below 550 medium, below 650 semibold, below 750 bold, else heavy.
TextFontWeight weightClass(double modelWeight);
// The 0...15 scale: 5, 7, 8, 9 or 10.
int fontManagerWeight(TextFontWeight weight);
QFont::Weight qtWeight(TextFontWeight weight);
// The model weight a drawn font stands for: 400, 500, 600, 700 or 800.
double modelWeight(const QFont& font);

// A 72-dpi device for font resolution and metrics; each thread has its own so that layout is
// re-entrant.
const QPaintDevice* layoutDevice();

QString systemFamily();
QFont systemFont(double size, TextFontWeight weight);

// The family trimmed of white space; empty: the system font. A family the font database knows
// (letter case aside) is used as it is; else a font whose own name is the text (a PostScript
// name such as "DejaVuSans-Bold", or a full name); else the family is left to the system's
// font substitution, so metric-compatible families stand in for missing ones.
QFont font(const std::optional<QString>& family, double size, TextFontWeight weight);

QFont italicized(const QFont& font);

// A font database family name without its " [foundry]" suffix.
QString familyWithoutFoundry(const QString& family);

} // namespace TextFonts
