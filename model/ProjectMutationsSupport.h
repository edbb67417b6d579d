#pragma once

#include <QList>
#include <QStringView>

#include <utility>

#include "model/CanvasObjectReference.h"
#include "model/ProjectEnvelope.h"
#include "model/Slide.h"

// Small helpers shared by the editing operations' sources. Lookups read through const access so
// that a call that ends up changing nothing does not detach shared lists.
namespace ProjectMutations {

// A value at or below lo becomes lo, one above hi becomes hi, any other stays.
inline double clamped(double value, double lo, double hi)
{
    if (value <= lo)
        return lo;
    if (value > hi)
        return hi;
    return value;
}

template <typename List> qsizetype indexOfId(const List& items, QStringView id)
{
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items.at(i).id == id)
            return i;
    }
    return -1;
}

// The first slide with the id, detached for writing; null when none has it.
inline Slide* slideForWriting(ProjectEnvelope& envelope, QStringView slideId)
{
    SlideList& slides = envelope.state.project.slides;
    const qsizetype index = indexOfId(std::as_const(slides), slideId);
    return index < 0 ? nullptr : &slides[index];
}

inline const Slide* slideForReading(const ProjectEnvelope& envelope, QStringView slideId)
{
    const SlideList& slides = envelope.state.project.slides;
    const qsizetype index = indexOfId(slides, slideId);
    return index < 0 ? nullptr : &slides.at(index);
}

// Calls `visit` with the slide's list of the kind (all five have id, zIndex and isLocked).
template <typename SlideType, typename Visit>
decltype(auto) visitObjectsOfKind(SlideType& slide, CanvasObjectReferenceKind kind, Visit&& visit)
{
    switch (kind) {
    case CanvasObjectReferenceKind::textBlock:
        return visit(slide.textBlocks);
    case CanvasObjectReferenceKind::richTextBlock:
        return visit(slide.richTextBlocks);
    case CanvasObjectReferenceKind::shapeOverlay:
        return visit(slide.shapeOverlays);
    case CanvasObjectReferenceKind::mediaOverlay:
        return visit(slide.mediaOverlays);
    case CanvasObjectReferenceKind::iconOverlay:
        break;
    }
    return visit(slide.iconOverlays);
}

} // namespace ProjectMutations
