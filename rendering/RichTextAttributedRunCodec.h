#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

#include "model/RichTextBlock.h"
#include "rendering/AttributedString.h"

// Reads an edited attributed string back into a rich-text block: its text and canonical runs,
// each run holding only what visibly differs from the block's base style as the builder draws
// it at the same font reference width. Untouched text therefore reads back with no runs, also
// where the base size sits on the 8-point floor or its family or colour does not resolve.
namespace RichTextAttributedRunCodec {

// The edited block with text and runs replaced; every other field stays.
RichTextBlock richTextBlock(const AttributedString& string, const RichTextBlock& replacing,
                            double fontReferenceWidth);

QList<RichTextRun> runs(const AttributedString& string, const TextStyle& baseStyle,
                        double fontReferenceWidth);

RichTextRunStyle runStyle(const TextAttributes& attributes, const TextStyle& baseStyle,
                          double fontReferenceWidth);

// "#RRGGBB" in upper case, each component rounded half away from zero; alpha dropped.
QString hexRGBString(const QColor& color);

} // namespace RichTextAttributedRunCodec
