#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

#include "model/RichTextBlock.h"
#include "model/TextBlock.h"
#include "rendering/AttributedString.h"

// How large a text or rich-text block is when laid out on the canvas, and where its visible
// glyphs lie. Text goes through the same attributed strings and layout as the export, so canvas
// boxes match what is drawn. Layouts are kept in one process-wide least-recently-used cache.
namespace TextBlockPreviewTypography {

constexpr qsizetype kLayoutCacheLimit = 512;

struct Layout
{
    QSizeF lineFragmentSize; // each side rounded up, at least 1
    // The vertical extent of the ink relative to the top of the laid-out text; x is 0 and the
    // width is the laid-out width. y may be negative.
    QRectF visualBounds;

    bool operator==(const Layout&) const = default;
};

// Width and font reference width in points: callers pass max(frame width × canvas width, 1)
// and canvas width ÷ max(panel count, 1).
Layout layout(const TextBlock& block, double width, double fontReferenceWidth);
Layout layout(const RichTextBlock& block, double width, double fontReferenceWidth);

// Every field that changes the layout, and nothing else: blocks that differ only in id,
// position, rotation, opacity or visibility share an entry. Free text is written with its
// length in front, so no two different blocks can share a key.
QString layoutCacheKey(const TextBlock& block, double width, double fontReferenceWidth);
QString layoutCacheKey(const RichTextBlock& block, double width, double fontReferenceWidth);
QString runsCacheKey(const QList<RichTextRun>& runs);
// A key number: the value × 100 rounded (halves away from zero), saturated at the 64-bit
// ends; values that are not finite give "nan", "inf" or "-inf".
QString keyNumber(double value);

// The size the inline editor's text needs at a width, each side rounded up and at least 1.
QSizeF textKitLineFragmentSize(const AttributedString& string, double width);
// The largest point size in the string, at least 8.
double maxFontSize(const AttributedString& string);
// The rows of the drawn text that hold ink, relative to the top of the laid-out text; none for
// empty text or text that draws nothing.
std::optional<QRectF> inkVerticalBounds(const AttributedString& string, double width,
                                        double lineFragmentHeight);
// The glyph boxes' extent, never inside the line fragments; the fallback when no ink is found.
QRectF glyphVerticalBounds(const AttributedString& string, QSizeF lineFragmentSize, double width);

// For tests and benchmarks.
void clearLayoutCache();
qsizetype layoutCacheCount();

} // namespace TextBlockPreviewTypography
