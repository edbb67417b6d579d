#pragma once

class QAbstractItemView;

// A list that takes the keyboard focus tells screen readers its current row. Qt tells them of a
// row only when the current row changes while the list has the focus; when the focus arrives
// (Tab, or coming back from a dialog or a rename) it names the list alone, and readers say
// "Slides, list" without the slide. Once installed on a list, the current row follows the list
// each time it takes the focus.
namespace AccessibleCurrentRow {
void install(QAbstractItemView* list);
} // namespace AccessibleCurrentRow
