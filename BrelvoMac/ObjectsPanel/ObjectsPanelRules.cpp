/*
 * Holds the panel's decisions as functions that take the current state and return a result,
 * leaving it to the caller to apply it. They cover row clicks, drops, name fields, the range
 * anchor after a deletion, and the state shown for groups. Rows come in front-most first, while a
 * reordering goes out back-most first. An empty optional mostly stands for "nothing to do" or "not
 * possible".
 */
#include "BrelvoMac/ObjectsPanel/ObjectsPanelRules.h"

#include <algorithm>

#include "model/CanvasObjectLookup.h"
#include "model/TextUtilities.h"

ObjectPanelDropPlacement objectPanelDropPlacement(double y, double rowHeight)
{
    // At the default height of 46, y = 22.9 gives before, and y = 23, the exact middle, gives
    // after.
    return y < rowHeight / 2 ? ObjectPanelDropPlacement::before : ObjectPanelDropPlacement::after;
}

std::optional<CanvasObjectSelectionSet> objectRangeSelection(
    const CanvasObjectSelectionSet& current, const std::optional<CanvasSelection>& anchor,
    const QList<SlideObjectPanelItem>& rows, const SlideObjectPanelItem& clicked, bool additive)
{
    // Without an anchor the range starts from the selection's first member; with no selection
    // either, it starts from none().
    const CanvasSelection start =
        anchor ? *anchor
               : (current.isEmpty() ? CanvasSelection::none() : current.selections.constFirst());
    if (rows.isEmpty())
        return std::nullopt;
    qsizetype from = -1;
    qsizetype to = -1;
    for (qsizetype index = 0; index < rows.size(); ++index) {
        if (from < 0 && rows[index].selection == start)
            from = index;
        if (to < 0 && rows[index].selection == clicked.selection)
            to = index;
    }
    // An anchor left over from a row no longer listed ends here, and selectObjectRow then handles
    // the click as if Shift were not held.
    if (from < 0 || to < 0)
        return std::nullopt;
    // The anchor may lie above or below the click: with rows A to E, anchor D and a click on B,
    // the range is B, C, D in row order. An additive range can overlap the current members and
    // list one twice, so the result goes through uniqueObjectSelections.
    QList<CanvasSelection> range = additive ? current.selections : QList<CanvasSelection>();
    for (qsizetype index = std::min(from, to); index <= std::max(from, to); ++index)
        range.append(rows[index].selection);
    return CanvasObjectSelectionSet{CanvasObjectSelectionSet::uniqueObjectSelections(range)};
}

ObjectRowSelection selectObjectRow(const CanvasObjectSelectionSet& current,
                                   const std::optional<CanvasSelection>& anchor,
                                   const QList<SlideObjectPanelItem>& rows,
                                   const SlideObjectPanelItem& clicked, bool shift, bool command)
{
    if (shift) {
        // An existing anchor is kept, so further Shift-clicks stretch or shrink the range around
        // the same row. Without one, the clicked row becomes the anchor.
        if (auto range = objectRangeSelection(current, anchor, rows, clicked, command))
            return {std::move(*range), anchor ? anchor : std::optional(clicked.selection)};
    }
    if (command) {
        QList<CanvasSelection> list = current.selections;
        // A newly added row goes to the front of the list, which is the member taken when an
        // anchor is missing. The anchor moves to the clicked row even when the click deselects it.
        if (clicked.selection.isObject()) {
            if (list.contains(clicked.selection))
                list.removeAll(clicked.selection);
            else
                list.prepend(clicked.selection);
        }
        return {CanvasObjectSelectionSet{CanvasObjectSelectionSet::uniqueObjectSelections(list)},
                clicked.selection};
    }
    CanvasObjectSelectionSet alone;
    if (clicked.selection.isObject())
        alone.selections = {clicked.selection};
    return {alone, clicked.selection};
}

std::optional<std::optional<QString>> objectRenameValue(const SlideObjectPanelItem& item,
                                                        const QString& entered)
{
    const QString name = cleanedObjectName(entered);
    if (name.isEmpty()) {
        if (!item.objectName)
            return std::nullopt;
        // This returns a value that holds an empty optional, meaning "clear the name". Returning
        // std::nullopt instead would mean "nothing to change", and the old name would stay.
        return std::optional<QString>();
    }
    // An object without a custom name never equals `name` here, so any non-blank entry is stored
    // for it.
    if (item.objectName == name)
        return std::nullopt;
    return std::optional<QString>(name);
}

ObjectRowNameCommit commitObjectRowName(const SlideObjectPanelItem& item, const QString& draft)
{
    const QString name = cleanedObjectName(draft);
    // A blank field falls back to the default title. The rename is an empty string if there is a
    // custom name to remove, and absent otherwise.
    if (name.isEmpty())
        return {item.objectName ? std::optional<QString>(QString()) : std::nullopt,
                item.defaultTitle};
    // Compares with the title the row shows, so leaving the default title "Rectangle" untouched on
    // an unnamed object does not turn it into a custom name.
    const QString currentName = item.objectName.value_or(item.defaultTitle);
    return {name != currentName ? std::optional<QString>(name) : std::nullopt, name};
}

std::optional<QList<CanvasObjectReference>>
reorderedCanvasObjects(const QList<SlideObjectPanelItem>& rows,
                       const CanvasObjectReference& dragged, const CanvasObjectReference& target,
                       ObjectPanelDropPlacement placement)
{
    if (dragged == target)
        return std::nullopt;
    QList<CanvasObjectReference> order;
    order.reserve(rows.size());
    for (const SlideObjectPanelItem& row : rows)
        order.append(row.reference);
    const qsizetype from = order.indexOf(dragged);
    if (from < 0 || !order.contains(target))
        return std::nullopt;
    order.removeAt(from);
    // The target is looked up after the removal, because taking out a row above it shifts it by
    // one. With A, B, C, D, dropping A after C leaves B, C, D, finds C at 1 and inserts at 2: B,
    // C, A, D. Reversed for the document, that is D, A, C, B.
    const qsizetype at = order.indexOf(target);
    if (at < 0)
        return std::nullopt;
    const qsizetype insertion =
        std::min(placement == ObjectPanelDropPlacement::before ? at : at + 1, order.size());
    order.insert(insertion, dragged);
    std::reverse(order.begin(), order.end());
    return order;
}

std::optional<CanvasSelection> repairedObjectAnchor(const std::optional<CanvasSelection>& anchor,
                                                    const CanvasObjectSelectionSet& selection,
                                                    const Slide& slide)
{
    // The anchor only has to exist on the slide; it need not be selected, since a Command-click
    // can deselect the row it anchors.
    if (!anchor || anchor->exists(slide))
        return anchor;
    if (selection.isEmpty())
        return std::nullopt;
    return selection.selections.constFirst();
}

QString ObjectGroupRowModel::memberSummary() const
{
    // Three members of which one is locked read "3 objects - mixed lock"; a group with no locked
    // member gets no suffix.
    QString summary = QString::number(memberCount) + QStringLiteral(" objects");
    switch (lockState) {
    case ObjectGroupMemberLockState::mixed:
        summary += QStringLiteral(" - mixed lock");
        break;
    case ObjectGroupMemberLockState::locked:
        summary += QStringLiteral(" - locked");
        break;
    case ObjectGroupMemberLockState::unlocked:
        break;
    }
    return summary;
}

QList<ObjectGroupRowModel> ObjectGroupRowModel::rows(const Slide& slide,
                                                     const CanvasObjectSelectionSet& current)
{
    const CanvasObjectLookup lookup(slide);
    const CanvasObjectSelectionSet cleaned = current.removingInvalidSelections(&slide);
    QList<ObjectGroupRowModel> rows;
    rows.reserve(slide.objectGroups.size());
    for (const CanvasObjectGroup& group : slide.objectGroups) {
        ObjectGroupRowModel row;
        row.group = group;
        row.memberSelection = CanvasObjectSelectionSet::objectGroup(group, slide, lookup);
        row.memberCount = row.memberSelection.count();
        // An empty group never reads as the (empty) selection.
        row.isSelected =
            !row.memberSelection.isEmpty() && row.memberSelection.selections == cleaned.selections;
        qsizetype flags = 0;
        qsizetype locked = 0;
        // Members for which the lookup has no lock state enter neither count: of three members,
        // two locked and one not found still give locked. The `flags > 0` test keeps a group with
        // no known member from passing as locked on 0 == 0.
        for (const CanvasObjectReference& member : group.members) {
            if (const auto isLocked = lookup.isLocked(member)) {
                ++flags;
                locked += *isLocked ? 1 : 0;
            }
        }
        if (flags > 0 && locked == flags)
            row.lockState = ObjectGroupMemberLockState::locked;
        else if (locked > 0)
            row.lockState = ObjectGroupMemberLockState::mixed;
        rows.append(std::move(row));
    }
    return rows;
}

// At most one of the two results is set. A draft that equals the stored name after trimming sets
// neither.
ObjectGroupNameCommit commitObjectGroupName(const CanvasObjectGroup& group, const QString& draft)
{
    const QString name = trimmedWhitespaceAndNewlines(draft);
    if (name.isEmpty())
        return {std::nullopt, group.name};
    if (name != group.name)
        return {name, std::nullopt};
    return {};
}
