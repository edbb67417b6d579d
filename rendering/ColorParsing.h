#pragma once

#include <QColor>
#include <QStringView>

#include <optional>

// Reading the document's colour strings. Nothing here substitutes a default: an unreadable
// string gives no colour and each caller picks its own fallback.
namespace ColorParsing {

// "#RRGGBB" or "RRGGBB" after trimming white space and line breaks; exactly six hexadecimal
// digits (no sign, prefix, short or alpha form). The alpha is clamped to 0...1, the range a
// QColor can hold. Both hexadecimal readers of the drawing code are this one: there is a
// single RGB space here.
std::optional<QColor> fromHex(QStringView text, double alpha = 1);

// "rgba(r, g, b, a)" with four plain decimal numbers (red, green and blue on 0...255, alpha on
// 0...1, clamped when the colour is made); any other text is read by fromHex at alpha 1.
std::optional<QColor> fromCSS(QStringView text);

} // namespace ColorParsing
