/*
 * Looks the reference up in its kind's list and then lets a switch over the kind pick the action.
 * An id the slide does not hold leaves the default result: action none and no refusal. Only for
 * rich text does the object's own state count, as a locked or turned block gets a refusal text in
 * place of an action.
 */
#include "canvas/CanvasObjectActivation.h"

#include <QCoreApplication>

#include <cmath>

#include "model/CanvasObjectKinds.h"

namespace {

// As the inspector's Edit on Canvas allows it.
constexpr double kRotationTolerance = 0.001;

QString tr(const char* text)
{
    return QCoreApplication::translate("CanvasObjectActivation", text);
}

} // namespace

CanvasObjectActivation CanvasObjectActivation::of(const CanvasObjectReference& reference,
                                                  const Slide& slide)
{
    using Kind = CanvasObjectReferenceKind;
    CanvasObjectActivation activation;
    const bool exists = visitCanvasObjectKind(reference.kind, [&](auto row) {
        return decltype(row)::find(slide, reference.id) != nullptr;
    });
    if (!exists)
        return activation;
    switch (reference.kind) {
    case Kind::richTextBlock: {
        const RichTextBlock* block =
            CanvasObjectKindRowOf<RichTextBlock>::find(slide, reference.id);
        // The negated less-than refuses a NaN rotation as well, which a plain greater-than would
        // let through. A rotation of 0.0005 degrees still counts as unturned.
        if (block->isLocked || !(std::abs(block->rotationDegrees) < kRotationTolerance)) {
            activation.refusal =
                tr("Canvas editing requires an unlocked, non-rotated rich text block.");
            return activation;
        }
        activation.action = Action::editRichTextInPlace;
        return activation;
    }
    case Kind::textBlock:
        activation.action = Action::focusTextField;
        return activation;
    case Kind::shapeOverlay:
    case Kind::mediaOverlay:
    case Kind::iconOverlay:
        activation.action = Action::openMediaInspector;
        return activation;
    }
    return activation;
}
