#pragma once

#include <QString>

#include <optional>

#include "model/CanvasObjectReference.h"
#include "model/Slide.h"

// What a double-click on an object, Return on the selected one, or Edit Text does with it.
struct CanvasObjectActivation
{
    enum class Action {
        none,
        editRichTextInPlace, // the island opens, the caret where the user clicked
        focusTextField,      // the inspector's Text field takes the keyboard, its text selected
        openMediaInspector,  // the inspector shows the object's section
    };
    Action action = Action::none;
    // A rich-text block that cannot be edited in place says why instead.
    std::optional<QString> refusal;

    bool operator==(const CanvasObjectActivation&) const = default;

    // None for an object the slide does not hold.
    static CanvasObjectActivation of(const CanvasObjectReference& reference, const Slide& slide);
};
