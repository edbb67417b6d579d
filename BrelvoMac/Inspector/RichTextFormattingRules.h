#pragma once

#include <QColor>
#include <QString>
#include <QStringView>

#include <optional>

#include "BrelvoMac/Inspector/RichTextTypographyValues.h"
#include "model/RichTextBlock.h"

// What the rich-text formatting panel and its host decide, apart from the widgets that show it.
namespace RichTextFormattingRules {

// Below this many degrees a block counts as unrotated.
inline constexpr double rotationTolerance = 0.001;

// Canvas editing may start for an unlocked, unrotated block.
bool canEditOnCanvas(const RichTextBlock& block);
// Why typography or canvas editing is unavailable: locking wins over rotation.
std::optional<QString> unavailableNote(const RichTextBlock& block);

struct PanelState
{
    QString editButtonTitle;
    QString editButtonHelp;
    bool editButtonEnabled = false;
    bool showsEditingBadge = false;
    bool showsPauseNote = false;
    bool typographyEnabled = true;
    bool showsMixedNote = false;

    bool operator==(const PanelState&) const = default;
};
PanelState panelState(bool isEditingOnCanvas, bool canEditOnCanvas,
                      const RichTextTypographyMixedState& mixed);

} // namespace RichTextFormattingRules

// A numeric row of the panel: the value shown through its formatter, every write clamped.
namespace RichTextNumericRules {

enum class FormatterKind { fontSize, integer, decimal };

struct Range
{
    double lo = 0;
    double hi = 1;
};

// The nearest bound outside the range; a value that is not a number takes the lower bound.
double clamped(double value, Range range);
// Whole numbers for fontSize and integer; one or two fraction digits for decimal.
QString formatted(double value, FormatterKind kind);
// The typed value clamped to the range; none for text that is not a finite number.
std::optional<double> parsed(QStringView text, Range range);
// The value a stepper click leaves, landing on the nearest bound from outside the range.
double stepped(double value, int steps, double step, Range range);

} // namespace RichTextNumericRules

// The colour row's view state: the hex field's draft, the colour the well shows and whether
// the field has focus. Each reaction returns the colour to store, if any; the caller stores it
// through its binding and then reports the stored value back with `colorHexChanged`.
struct RichTextColorControlState
{
    QString draftHex;
    QString displayedHex = QStringLiteral("#FFFFFF");
    bool isHexFieldFocused = false;

    static std::optional<QString> normalizedHex(QStringView text);
    static std::optional<QColor> color(QStringView hex);
    static std::optional<QString> hexRGBString(const QColor& color);
    // What the well shows: the displayed colour, white when it cannot be read.
    QColor wellColor() const;

    void appeared(const QString& colorHex);
    void colorHexChanged(const QString& colorHex);
    void focusGained();
    std::optional<QString> focusLost(const QString& colorHex);
    std::optional<QString> returnPressed(const QString& colorHex);
    // Each keystroke; only a focused field stores, and the draft stays as typed.
    std::optional<QString> draftEdited(const QString& text);
    // A colour picked in the well; none when it has no sRGB form.
    std::optional<QString> wellChose(const QColor& chosen);

private:
    std::optional<QString> commitDraftHex(const QString& colorHex);
};
