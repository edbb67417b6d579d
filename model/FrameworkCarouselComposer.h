#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "model/CarouselFramework.h"
#include "model/ProjectEnvelope.h"

namespace ProjectMutations {

// One finished slide per template of the framework (texts from the brief, text blocks, accent
// shapes, line icons, role colours), inserted after the named slide (at the end when it names
// none), or in place of the untouched first slide of a new project when replacing is allowed.
// Selects the first new slide and rebuilds the publication credits. Returns the new ids in
// template order; empty, with nothing changed, for a framework without templates.
QList<QString> appendSlides(const CarouselFramework& framework, const std::optional<QString>& after,
                            bool replacingInitialPlaceholder, const CarouselFrameworkBrief& brief,
                            ProjectEnvelope& envelope);

} // namespace ProjectMutations
