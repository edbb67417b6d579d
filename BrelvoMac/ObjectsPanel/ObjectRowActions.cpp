/*
 * Decides which rows a layer action covers and what it would do to them, without changing the
 * document. The key and menu choosers turn the selection into a list of rows, which goes as
 * `chosen` into objectRowActionPlan. That function fills in the label, the rows to change and the
 * new state or order, and the caller carries the plan out. A plan with no changed rows counts as
 * disabled.
 */
#include "BrelvoMac/ObjectsPanel/ObjectRowActions.h"

#include <QCoreApplication>
#include <QSet>

#include <utility>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("ObjectRowActions", text);
}

// The pointer returned points into `rows`, so it is good only while that list lives unchanged.
const SlideObjectPanelItem* rowOf(const QList<SlideObjectPanelItem>& rows,
                                  const CanvasSelection& selection)
{
    for (const SlideObjectPanelItem& row : rows) {
        if (row.selection == selection)
            return &row;
    }
    return nullptr;
}

// Walks the selection rather than the rows, so the result is in selection order. That order
// matters later: the first row decides between show and hide, and between lock and unlock. Members
// without a row are dropped.
QList<SlideObjectPanelItem> selectedRows(const QList<SlideObjectPanelItem>& rows,
                                         const CanvasObjectSelectionSet& selection)
{
    QList<SlideObjectPanelItem> chosen;
    for (const CanvasSelection& member : selection.selections) {
        if (const SlideObjectPanelItem* row = rowOf(rows, member))
            chosen.append(*row);
    }
    return chosen;
}

// Every chosen row one place towards the front (or the back), past a row that is not chosen;
// chosen rows keep their order among themselves, and those already at that end stay. Empty when
// nothing moves.
QList<CanvasObjectReference> movedOrder(const QList<SlideObjectPanelItem>& rows,
                                        const QList<SlideObjectPanelItem>& chosen, bool forward)
{
    QSet<QString> ids;
    for (const SlideObjectPanelItem& row : chosen)
        ids.insert(row.id);
    // With rows A, B, C, D front to back, `order` starts as D, C, B, A. Moving B and C forward
    // swaps B past A, then C past A, and gives D, A, C, B.
    QList<const SlideObjectPanelItem*> order; // back-most first
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        order.append(&*it);
    bool moved = false;
    const qsizetype count = order.size();
    const auto swapIfChosen = [&](qsizetype from, qsizetype to) {
        if (ids.contains(order[from]->id) && !ids.contains(order[to]->id)) {
            std::swap(order[from], order[to]);
            moved = true;
        }
    };
    // Each scan starts beside the end the rows move towards. Scanning the other way would meet a
    // moved row again at its new place and carry it on, more than one step.
    if (forward) {
        for (qsizetype i = count - 2; i >= 0; --i)
            swapIfChosen(i, i + 1);
    } else {
        for (qsizetype i = 1; i < count; ++i)
            swapIfChosen(i, i - 1);
    }
    if (!moved)
        return {};
    QList<CanvasObjectReference> references;
    for (const SlideObjectPanelItem* row : std::as_const(order))
        references.append(row->reference);
    return references;
}

} // namespace

QList<SlideObjectPanelItem> objectRowsForKey(const QList<SlideObjectPanelItem>& rows,
                                             const CanvasObjectSelectionSet& selection,
                                             const SlideObjectPanelItem& current)
{
    const QList<SlideObjectPanelItem> chosen = selectedRows(rows, selection);
    // The fallback depends on the rows found, not on the selection being empty, so a selection
    // whose members have no row here also ends at `current`.
    return chosen.isEmpty() ? QList<SlideObjectPanelItem>{current} : chosen;
}

QList<SlideObjectPanelItem> objectRowsForMenu(const QList<SlideObjectPanelItem>& rows,
                                              const CanvasObjectSelectionSet& selection,
                                              const SlideObjectPanelItem& row)
{
    // A menu opened on an unselected row leaves the selection out: with A and B selected, the menu
    // of C acts on C alone.
    if (!selection.selections.contains(row.selection))
        return {row};
    return selectedRows(rows, selection);
}

ObjectRowActionPlan objectRowActionPlan(ObjectRowAction action,
                                        const QList<SlideObjectPanelItem>& chosen,
                                        const QList<SlideObjectPanelItem>& rows)
{
    ObjectRowActionPlan plan;
    plan.action = action;
    plan.chosen = chosen;
    const bool several = chosen.size() > 1;
    switch (action) {
    case ObjectRowAction::moveForward:
    case ObjectRowAction::moveBackward: {
        const bool forward = action == ObjectRowAction::moveForward;
        plan.text = forward ? tr("Move Forward") : tr("Move Backward");
        plan.order = movedOrder(rows, chosen, forward);
        // All chosen rows count as changed once one of them moves, even a row that stays because
        // it is already at the end. The real effect is in `order`.
        if (!plan.order.isEmpty())
            plan.changed = chosen;
        break;
    }
    case ObjectRowAction::visibility: {
        for (const SlideObjectPanelItem& row : chosen) {
            if (!row.isLocked)
                plan.changed.append(row);
        }
        // The first row that can change decides, so the action always changes something.
        const QList<SlideObjectPanelItem>& leading = plan.changed.isEmpty() ? chosen : plan.changed;
        // If a locked row comes first and an unlocked visible one second, the second decides and
        // the action hides. With every row locked, the chosen rows stand in, so that the label and
        // the reason still name a direction.
        plan.value = !leading.isEmpty() && !leading.first().isVisible;
        if (plan.value)
            plan.text = several ? tr("Show Objects") : tr("Show Object");
        else
            plan.text = several ? tr("Hide Objects") : tr("Hide Object");
        // Only a choice made up entirely of locked rows gets a reason; an empty choice is disabled
        // without one.
        if (plan.changed.isEmpty() && !chosen.isEmpty()) {
            if (several)
                plan.disabledReason = plan.value ? tr("Unlock these objects to show them.")
                                                 : tr("Unlock these objects to hide them.");
            else
                plan.disabledReason = plan.value ? tr("Unlock this object to show it.")
                                                 : tr("Unlock this object to hide it.");
        }
        break;
    }
    case ObjectRowAction::lock:
        plan.changed = chosen;
        // The first chosen row sets the state for all: a locked row followed by an unlocked one
        // gives "Unlock Objects", and both end unlocked.
        plan.value = !chosen.isEmpty() && !chosen.first().isLocked;
        if (plan.value)
            plan.text = several ? tr("Lock Objects") : tr("Lock Object");
        else
            plan.text = several ? tr("Unlock Objects") : tr("Unlock Object");
        break;
    case ObjectRowAction::deleteObject:
        // Unlike visibility, deletion keeps locked rows in the plan.
        plan.changed = chosen;
        plan.text = several ? tr("Delete Objects") : tr("Delete Object");
        break;
    }
    return plan;
}
