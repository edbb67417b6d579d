#pragma once

#include <QString>
#include <QStringView>
#include <Qt>

namespace TextDirection {

// The direction a paragraph is written in, from its first strong character (a letter of a
// left-to-right script, or of Hebrew, Arabic and the other right-to-left scripts), skipping
// what lies inside directional isolates; left to right when it has none. This is how the text
// editors decide it, so that text is drawn where it was typed.
Qt::LayoutDirection paragraphDirection(QStringView paragraph);

// Whether text holds no right-to-left letter, Arabic digit or direction control: then every
// character of it resolves left to right at the base level, whatever text precedes it in a
// left-to-right paragraph, so neighbouring such paragraphs may share one layout.
bool isPlainLeftToRight(QStringView text);

// A name for a widget that lays out its text left to right (a menu, a label): a right-to-left
// name wrapped in a right-to-left isolate, so that it reads in its own direction there; any
// other name as it is.
QString isolatedName(const QString& name);

} // namespace TextDirection
