#pragma once

#include <QAbstractItemView>
#include <QFocusEvent>

namespace AccessibleCurrentRow {
// Tells screen readers that the current row of `list` has the focus, once the list's own focus
// event has gone out; nothing unless the list still has the focus then.
void announceWhenFocused(QAbstractItemView* list);
// Makes the first selected row current, else the first row, where the list has rows but no
// current one (Qt picks one only at the list's first focus, never after its rows were made anew).
// True when it made one current, which Qt then tells a reader itself.
bool ensureCurrentRow(QAbstractItemView* list);
} // namespace AccessibleCurrentRow

// A list view that tells screen readers its current row when it takes the focus, and only while
// it has it. Qt names the list alone when the focus arrives (Tab, or back from a dialog or a
// rename), so readers said "Slides, list" without the slide; and it tells them of each new
// current row as focused even while the list has no focus, so a refresh made while the user
// was on the canvas pulled them onto a row of the list.
template <typename ListView> class AccessibleCurrentRowView : public ListView
{
public:
    using ListView::ListView;

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        ListView::focusInEvent(event);
        // A click makes its own row current, which Qt tells. Qt names the list after this
        // event, so the row is told once that is done.
        if (event->reason() != Qt::MouseFocusReason) {
            AccessibleCurrentRow::ensureCurrentRow(this);
            AccessibleCurrentRow::announceWhenFocused(this);
        }
    }

    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override
    {
        if (this->hasFocus())
            ListView::currentChanged(current, previous);
        else
            QAbstractItemView::currentChanged(current, previous); // without the focus event
    }
};
