#pragma once

#include <QString>

#include <optional>

#include "model/Project.h"

// Which slide an undo or redo should bring into view: undoing an edit the user cannot see is
// confusing, so the slide it changed becomes the selected one.
namespace UndoSlideReveal {

// The first slide of `after` that is new or differs from its version in `before`; none when
// the shown slide itself changed (the edit is in view already) or no slide did. When the step
// took the shown slide away and changed no other (undoing Duplicate or Add Slide), the slide
// before it, which those commands left when they selected the new one.
std::optional<QString> slideToReveal(const Project& before, const Project& after,
                                     const std::optional<QString>& shownSlideId);

} // namespace UndoSlideReveal
