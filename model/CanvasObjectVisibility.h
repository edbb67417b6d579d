#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "model/CanvasObjectReference.h"
#include "model/Slide.h"

// What Hide (or Show) does with selected objects: a locked object is never shown or hidden, and
// the first object that can change decides which way all go.
struct CanvasObjectVisibilityPlan
{
    QList<CanvasObjectReference> changed;
    bool shows = false;                    // Show rather than Hide
    std::optional<QString> disabledReason; // every chosen object is locked

    bool operator==(const CanvasObjectVisibilityPlan&) const = default;

    static CanvasObjectVisibilityPlan make(const QList<CanvasObjectReference>& chosen,
                                           const Slide& slide);
};
