/*
 * Works out in one pass over the chosen references which objects a Hide or Show command changes,
 * which way it goes and why it may be unavailable. It only reads the slide; applying the plan is
 * left to the caller.
 */
#include "model/CanvasObjectVisibility.h"

#include <QCoreApplication>

#include "model/CanvasObjectKinds.h"

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("CanvasObjectVisibility", text);
}

struct ObjectState
{
    // Stays false for a reference that names nothing on the slide, which lets the plan tell a
    // missing object from a locked one.
    bool exists = false;
    bool isLocked = false;
    bool isVisible = true;
};

ObjectState stateOf(const CanvasObjectReference& reference, const Slide& slide)
{
    return visitCanvasObjectKind(reference.kind, [&](auto row) {
        const auto* object = decltype(row)::find(slide, reference.id);
        return object ? ObjectState{true, object->isLocked, object->isVisible} : ObjectState{};
    });
}

} // namespace

CanvasObjectVisibilityPlan
CanvasObjectVisibilityPlan::make(const QList<CanvasObjectReference>& chosen, const Slide& slide)
{
    CanvasObjectVisibilityPlan plan;
    qsizetype existing = 0;
    std::optional<bool> leadingVisible;
    for (const CanvasObjectReference& reference : chosen) {
        const ObjectState state = stateOf(reference, slide);
        if (!state.exists)
            continue;
        // Counted before the lock test, so that locked objects still count towards the reason
        // below.
        ++existing;
        if (state.isLocked)
            continue;
        // Set once, by the first unlocked object. For a locked object, a hidden one and a visible
        // one, in that order, the hidden one decides: the plan shows, and changed lists the last
        // two.
        if (!leadingVisible)
            leadingVisible = state.isVisible;
        plan.changed.append(reference);
    }
    plan.shows = leadingVisible.has_value() && !*leadingVisible;
    // When none of the references exists there is no reason either, just an empty plan.
    if (existing > 0 && plan.changed.isEmpty())
        plan.disabledReason = existing > 1 ? tr("Unlock these objects to hide them.")
                                           : tr("Unlock this object to hide it.");
    return plan;
}
