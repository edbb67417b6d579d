#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "BrelvoMac/ObjectsPanel/SlideObjectPanelItem.h"
#include "model/CanvasObjectReference.h"
#include "model/CanvasSelection.h"

// The actions of a layer row of the objects panel, in the order of its buttons, and what one of
// them does when asked for: one rule whether it acts on one row or on several.
enum class ObjectRowAction { moveForward, moveBackward, visibility, lock, deleteObject };

// The rows a key acts on: the whole selection when it holds two or more rows, else the one
// selected row, else the keyboard's `current` row. `selection` is cleaned for the rows' slide.
QList<SlideObjectPanelItem> objectRowsForKey(const QList<SlideObjectPanelItem>& rows,
                                             const CanvasObjectSelectionSet& selection,
                                             const SlideObjectPanelItem& current);
// The rows a row's menu acts on: the whole selection when the row is in it, else the row alone.
QList<SlideObjectPanelItem> objectRowsForMenu(const QList<SlideObjectPanelItem>& rows,
                                              const CanvasObjectSelectionSet& selection,
                                              const SlideObjectPanelItem& row);

struct ObjectRowActionPlan
{
    ObjectRowAction action = ObjectRowAction::visibility;
    // The rows chosen and, of them, the rows the action changes (in selection order): a locked
    // row is never shown or hidden, as with several selected objects everywhere.
    QList<SlideObjectPanelItem> chosen;
    QList<SlideObjectPanelItem> changed;
    // The visibility or lock state the changed rows get.
    bool value = false;
    // The slide's new order, back-most first, for a move of several rows.
    QList<CanvasObjectReference> order;
    QString text;                          // "Hide Object", "Lock Objects", ...
    std::optional<QString> disabledReason; // said where the action cannot run and why

    bool isEnabled() const { return !changed.isEmpty(); }
    bool operator==(const ObjectRowActionPlan&) const = default;
};

// `rows` are the slide's rows, front-most first; `chosen` come from one of the two above, or
// are one row for its own button.
ObjectRowActionPlan objectRowActionPlan(ObjectRowAction action,
                                        const QList<SlideObjectPanelItem>& chosen,
                                        const QList<SlideObjectPanelItem>& rows);
