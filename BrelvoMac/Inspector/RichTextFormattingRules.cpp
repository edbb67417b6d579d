/*
 * Decides what the rich-text formatting panel shows and which values it may store, without
 * touching a widget. Block and editing flags become a ready-made panel state, and numbers pass
 * through clamping, formatting and parsing. The colour state keeps two texts apart, the last
 * readable colour and the typed draft, which meet again on focus, commit or a well pick. A stored
 * colour that cannot be read shows as white but is not rewritten, since the refresh paths return
 * nothing to store.
 */
#include "BrelvoMac/Inspector/RichTextFormattingRules.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>

#include "BrelvoMac/Inspector/InspectorFormatters.h"
#include "model/RichTextInlineStyleEngine.h"
#include "rendering/ColorParsing.h"
#include "rendering/RichTextAttributedRunCodec.h"

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("RichTextBlockFormattingPanel", text);
}

const QString kWhite = QStringLiteral("#FFFFFF");

} // namespace

namespace RichTextFormattingRules {

bool canEditOnCanvas(const RichTextBlock& block)
{
    // A rotation that is not a number is no known angle, so it does not count as unrotated.
    return !block.isLocked && std::abs(block.rotationDegrees) < rotationTolerance;
}

std::optional<QString> unavailableNote(const RichTextBlock& block)
{
    if (block.isLocked)
        return tr("Unlock this rich text block to edit typography.");
    // Negated rather than written as >=, so a NaN rotation also gets the note, in step with
    // canEditOnCanvas. A turn of 0.0005 degrees gives no note, 0.001 does.
    if (!(std::abs(block.rotationDegrees) < rotationTolerance))
        return tr("Canvas editing is available after resetting rotation.");
    return std::nullopt;
}

// The two flags act independently: canEditOnCanvas drives the button's help and enabling,
// isEditingOnCanvas its title, the badge, the pause note and the typography.
PanelState panelState(bool isEditingOnCanvas, bool canEditOnCanvas,
                      const RichTextTypographyMixedState& mixed)
{
    PanelState state;
    state.editButtonTitle = isEditingOnCanvas ? tr("Editing on Canvas") : tr("Edit on Canvas");
    state.editButtonHelp =
        canEditOnCanvas ? tr("Edit this rich text block directly on the canvas.")
                        : tr("Canvas editing requires an unlocked, non-rotated rich text block.");
    state.editButtonEnabled = canEditOnCanvas;
    state.showsEditingBadge = isEditingOnCanvas;
    state.showsPauseNote = isEditingOnCanvas;
    state.typographyEnabled = !isEditingOnCanvas;
    state.showsMixedNote = mixed.any();
    return state;
}

} // namespace RichTextFormattingRules

namespace RichTextNumericRules {

double clamped(double value, Range range)
{
    // NaN fails both range comparisons, so without its own test it would be returned unchanged.
    if (std::isnan(value) || value < range.lo)
        return range.lo;
    if (value > range.hi)
        return range.hi;
    return value;
}

QString formatted(double value, FormatterKind kind)
{
    if (kind != FormatterKind::decimal)
        return QString::number(inspectorRoundedInteger(value));
    if (!std::isfinite(value))
        return QStringLiteral("0.0");
    QString text = QString::number(value, 'f', 2);
    // Two digits at most, one at least: 1.00 reads 1.0, 1.20 reads 1.2.
    if (text.endsWith(u'0'))
        text.chop(1);
    // A value such as -0.004 prints as -0.00 and loses a digit above, leaving a signed zero.
    if (text == QStringLiteral("-0.0"))
        text = QStringLiteral("0.0");
    return text;
}

std::optional<double> parsed(QStringView text, Range range)
{
    bool ok = false;
    // The C locale keeps the point as decimal separator whatever the user's language, matching the
    // text that formatted produces for decimals.
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return clamped(value, range);
}

double stepped(double value, int steps, double step, Range range)
{
    // Clamps after stepping: with a range of 0 to 10, a value of 50 stepped by -1 becomes 49 and
    // then 10.
    return clamped(value + steps * step, range);
}

} // namespace RichTextNumericRules

std::optional<QString> RichTextColorControlState::normalizedHex(QStringView text)
{
    return RichTextInlineStyleEngine::normalizedHexRGB(text);
}

std::optional<QColor> RichTextColorControlState::color(QStringView hex)
{
    return ColorParsing::fromHex(hex);
}

std::optional<QString> RichTextColorControlState::hexRGBString(const QColor& color)
{
    if (!color.isValid())
        return std::nullopt;
    return RichTextAttributedRunCodec::hexRGBString(color);
}

QColor RichTextColorControlState::wellColor() const
{
    return color(displayedHex).value_or(QColor(Qt::white));
}

void RichTextColorControlState::appeared(const QString& colorHex)
{
    displayedHex = normalizedHex(colorHex).value_or(kWhite);
    draftHex = displayedHex;
}

void RichTextColorControlState::colorHexChanged(const QString& colorHex)
{
    displayedHex = normalizedHex(colorHex).value_or(kWhite);
    // What the user is typing stays; only the well follows.
    if (!isHexFieldFocused)
        draftHex = displayedHex;
}

void RichTextColorControlState::focusGained()
{
    isHexFieldFocused = true;
    // Drops any leftover draft, so typing starts from the colour the well shows.
    draftHex = displayedHex;
}

std::optional<QString> RichTextColorControlState::focusLost(const QString& colorHex)
{
    isHexFieldFocused = false;
    return commitDraftHex(colorHex);
}

std::optional<QString> RichTextColorControlState::returnPressed(const QString& colorHex)
{
    return commitDraftHex(colorHex);
}

std::optional<QString> RichTextColorControlState::draftEdited(const QString& text)
{
    draftHex = text;
    // Text that changes while the field lacks focus updates the draft but must not be written back
    // as an edit.
    if (!isHexFieldFocused)
        return std::nullopt;
    // Half-typed text that does not normalise leaves displayedHex at the last readable colour.
    const std::optional<QString> hex = normalizedHex(text);
    if (hex)
        displayedHex = *hex;
    return hex;
}

std::optional<QString> RichTextColorControlState::wellChose(const QColor& chosen)
{
    const std::optional<QString> hex = hexRGBString(chosen);
    if (!hex)
        return std::nullopt;
    // Overwrites the draft even while the field has focus, unlike colorHexChanged, so a later
    // focus loss commits the picked colour and not older text.
    displayedHex = *hex;
    draftHex = *hex;
    return hex;
}

std::optional<QString> RichTextColorControlState::commitDraftHex(const QString& colorHex)
{
    if (const std::optional<QString> hex = normalizedHex(draftHex)) {
        displayedHex = *hex;
        draftHex = *hex;
        return hex;
    }
    // An unreadable draft falls back to the stored colour and nothing is returned, so leaving the
    // field with bad text stores nothing.
    draftHex = normalizedHex(colorHex).value_or(kWhite);
    return std::nullopt;
}
