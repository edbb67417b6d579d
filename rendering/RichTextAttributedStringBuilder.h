#pragma once

#include "model/RichTextBlock.h"
#include "model/TextBlock.h"
#include "rendering/AttributedString.h"

// Text objects as attributed strings for a font reference width R (the width the slide has
// where the text shows): sizes and letter spacing scale by R ÷ 1080, font sizes never below 8
// points. The canvas, the editor and the renderer all build through here, so text measures and
// draws the same everywhere.
namespace RichTextAttributedStringBuilder {

AttributedString attributedString(const TextBlock& block, double fontReferenceWidth,
                                  bool includeOpacity);
// The base style over the whole text, then the block's normalised runs over their ranges.
AttributedString attributedString(const RichTextBlock& block, double fontReferenceWidth,
                                  bool includeOpacity);

// The base attributes of a style: font, foreground colour (the label colour when colorHex does
// not read) with the opacity factor as alpha, kern and paragraph style.
TextAttributes baseAttributes(const TextStyle& style, double fontReferenceWidth,
                              double opacityFactor);

double scaledFontSize(double size, double fontReferenceWidth);
TextParagraphStyle paragraphStyle(const TextStyle& style);

} // namespace RichTextAttributedStringBuilder
