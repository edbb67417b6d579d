#pragma once

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <optional>

#include "model/RichTextBlock.h"
#include "model/RichTextInlineStyleEngine.h"

// A rich-text block in a QTextDocument and back. Each character carries, besides the font drawn
// on screen (never smaller than 8 points), the block's own values in custom properties: font
// name, size, weight, letter spacing and colour. Reading the document back uses those values,
// so sizes under the floor and weights of any class survive an edit they were not part of.
// Positions are UTF-16 code units; a paragraph break stands for "\n".
namespace RichTextIslandDocument {

enum Property {
    modelFontName = QTextFormat::UserProperty + 0x5201, // QString; empty: the system font
    modelFontSize,                                      // double, units of a 1080-wide slide
    modelFontWeight,                                    // double, 100...900
    modelLetterSpacing,                                 // double, units of a 1080-wide slide
    modelColorHex,                                      // QString, "#RRGGBB"
};

// The char format of one resolved style as drawn at `fontReferenceWidth`.
QTextCharFormat charFormat(const RichTextResolvedStyle& style, double fontReferenceWidth);
// The block's text, runs, alignment and line height.
void load(QTextDocument& document, const RichTextBlock& block, double fontReferenceWidth);
// The document's text and runs over `replacing`; every other field stays.
RichTextBlock read(const QTextDocument& document, const RichTextBlock& replacing,
                   double fontReferenceWidth);

// The style at a position of the document, as the toolbar shows it.
RichTextResolvedStyle styleAt(const QTextCharFormat& format, const RichTextBlock& block,
                              double fontReferenceWidth);

// Which of bold, italic and underline the whole selection carries: what the toolbar's toggles
// show, so that a toggle over a partly bold selection makes all of it bold. On a caret, those
// of `caret`, the style the toolbar shows there.
struct SelectionToggles
{
    bool bold = false;
    bool italic = false;
    bool underlined = false;

    bool operator==(const SelectionToggles&) const = default;
};
SelectionToggles selectionToggles(const QTextCursor& cursor, const RichTextResolvedStyle& caret,
                                  const RichTextBlock& block, double fontReferenceWidth);

// One property over the cursor's selection, every other property of each stretch kept. None
// on a caret.
void apply(QTextCursor cursor, const RichTextInlineStyleCommand& command,
           double fontReferenceWidth);

} // namespace RichTextIslandDocument
