#pragma once

#include <QRectF>
#include <QString>

class QPainter;

// One line of interface text (a list row's name) in the painter's font and pen, with each
// emoji sequence shaped whole by the colour-emoji font as slide text draws it: with font
// merging alone, a sequence with U+FE0F inside comes out as its parts. The text runs in its own
// direction, from its first strong character, whatever the painter's layout direction.
namespace EmojiTextLine {

// Placed in rect by the horizontal and vertical alignment of `flags` (Qt::AlignmentFlag), taken
// as visual: left stays left for a right-to-left text; never wrapped.
void draw(QPainter& painter, const QRectF& rect, int flags, const QString& text);

} // namespace EmojiTextLine
