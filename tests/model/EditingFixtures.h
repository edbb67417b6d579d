#pragma once

#include <QString>

#include "model/ProjectEnvelope.h"
#include "model/ProjectMutationsSlides.h"

// A project of `slideCount` empty slides "slide-1" ... on a 1080 x 1350 canvas, the first
// selected.
inline ProjectEnvelope envelopeWithSlides(int slideCount)
{
    ProjectEnvelope envelope = ProjectEnvelope::emptyProject(QStringLiteral("Test"));
    envelope.state.project.id = QStringLiteral("project-test");
    envelope.state.project.slides.clear();
    for (int i = 1; i <= slideCount; ++i)
        envelope.state.project.slides.append(ProjectMutations::newSlide(
            QStringLiteral("slide-%1").arg(i), QStringLiteral("Slide %1").arg(i)));
    envelope.state.selectedSlideId = QStringLiteral("slide-1");
    return envelope;
}

inline Slide& slideAt(ProjectEnvelope& envelope, int index)
{
    return envelope.state.project.slides[index];
}

inline CanvasObjectReference ref(CanvasObjectReferenceKind kind, const char* id)
{
    return CanvasObjectReference{kind, QString::fromUtf8(id)};
}
