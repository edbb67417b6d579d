#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "BrelvoMac/ObjectsPanel/SlideObjectPanelItem.h"
#include "model/CanvasObjectReference.h"
#include "model/CanvasSelection.h"
#include "model/ProjectDocumentEditor.h"
#include "model/Slide.h"

// The objects panel's decisions, apart from its widgets.

// Where a row dropped on another lands: above it (in front on the canvas) or below it.
enum class ObjectPanelDropPlacement { before, after };

// The fixed row height a drop is split against, also the rows' minimum height.
inline constexpr double kObjectPanelRowHeight = 46;

ObjectPanelDropPlacement objectPanelDropPlacement(double y,
                                                  double rowHeight = kObjectPanelRowHeight);

// A click on a row: the new selection and range anchor.
struct ObjectRowSelection
{
    CanvasObjectSelectionSet selection;
    std::optional<CanvasSelection> anchor;

    bool operator==(const ObjectRowSelection&) const = default;
};

// `current` is the window's selection cleaned for the slide; `rows` are the panel's rows.
ObjectRowSelection selectObjectRow(const CanvasObjectSelectionSet& current,
                                   const std::optional<CanvasSelection>& anchor,
                                   const QList<SlideObjectPanelItem>& rows,
                                   const SlideObjectPanelItem& clicked, bool shift, bool command);

// The Shift-click range, none when the anchor or the clicked row is not among the rows.
std::optional<CanvasObjectSelectionSet> objectRangeSelection(
    const CanvasObjectSelectionSet& current, const std::optional<CanvasSelection>& anchor,
    const QList<SlideObjectPanelItem>& rows, const SlideObjectPanelItem& clicked, bool additive);

// The custom name a rename stores: none outside means nothing to change, none inside clears it.
std::optional<std::optional<QString>> objectRenameValue(const SlideObjectPanelItem& item,
                                                        const QString& entered);

// Committing a row's name field: what to pass to rename (if anything) and the field's new text.
struct ObjectRowNameCommit
{
    std::optional<QString> rename;
    QString draftName;

    bool operator==(const ObjectRowNameCommit&) const = default;
};
ObjectRowNameCommit commitObjectRowName(const SlideObjectPanelItem& item, const QString& draft);

// The slide's new back-to-front order after dropping `dragged` on `target`; none when the drop
// does nothing. `rows` are the panel's rows, front-most first.
std::optional<QList<CanvasObjectReference>>
reorderedCanvasObjects(const QList<SlideObjectPanelItem>& rows,
                       const CanvasObjectReference& dragged, const CanvasObjectReference& target,
                       ObjectPanelDropPlacement placement);

// The anchor after a deletion: kept while it exists, else the first remaining member.
std::optional<CanvasSelection> repairedObjectAnchor(const std::optional<CanvasSelection>& anchor,
                                                    const CanvasObjectSelectionSet& selection,
                                                    const Slide& slide);

// Groups

enum class ObjectGroupMemberLockState { unlocked, mixed, locked };

struct ObjectGroupRowModel
{
    CanvasObjectGroup group;
    qsizetype memberCount = 0;
    ObjectGroupMemberLockState lockState = ObjectGroupMemberLockState::unlocked;
    bool isSelected = false;
    CanvasObjectSelectionSet memberSelection;

    const QString& id() const { return group.id; }
    QString memberSummary() const;

    // One per group of the slide, in stored order; `current` is the window's selection.
    static QList<ObjectGroupRowModel> rows(const Slide& slide,
                                           const CanvasObjectSelectionSet& current);

    bool operator==(const ObjectGroupRowModel&) const = default;
};

// Committing a group's name field: a rename, or the stored name back into a blank field.
struct ObjectGroupNameCommit
{
    std::optional<QString> rename;
    std::optional<QString> revertDraftTo;

    bool operator==(const ObjectGroupNameCommit&) const = default;
};
ObjectGroupNameCommit commitObjectGroupName(const CanvasObjectGroup& group, const QString& draft);
