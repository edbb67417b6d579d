#pragma once

#include <QImage>

class QRawFont;

// Glyphs of colour fonts (emoji) are pictures: they keep their own colours whatever the pen and
// have no outline. Qt's FreeType engine must never be asked for the outline of one: it answers
// with an empty path and from then on lays that glyph out on the thread with a wrong advance,
// so that every later text on the thread puts the emoji over the next word.
namespace ColourFontGlyphs {

// Whether the font carries colour glyph tables (colour bitmaps or layered colour glyphs).
// Remembered per thread, as font engines are.
bool isColourFont(const QRawFont& font);

// The band `halfWidth` pixels wide on either side of the edge of the image's alpha, as white
// of that coverage, premultiplied, in an image of the same size and pixel ratio: what a stroke
// twice as wide, centred on the outline of the picture, would cover. Null for a null image.
QImage edgeBand(const QImage& image, double halfWidth);

} // namespace ColourFontGlyphs
