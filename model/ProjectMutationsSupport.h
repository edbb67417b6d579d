#pragma once

#include <QList>
#include <QStringView>

#include <utility>

#include "model/CanvasObjectKinds.h"
#include "model/CanvasObjectReference.h"
#include "model/ProjectEnvelope.h"
#include "model/ProjectMutationsCanvas.h"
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
    return visitCanvasObjectKind(
        kind, [&](auto row) -> decltype(auto) { return visit(decltype(row)::objects(slide)); });
}

// Kind numbering: each object's zIndex becomes its position in its list.
template <typename List> void numberByPosition(List& items)
{
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (std::as_const(items).at(i).zIndex != i)
            items[i].zIndex = i;
    }
}

// The rules every kind's stored form starts from: the id, the frame (`frame`, or the object's
// own) normalised for its rotation, and the opacity within 0 ... 1.
template <typename Object>
Object withStoredPlacement(const Object& object, const QString& id, const UnitRect& frame,
                           const Project& project)
{
    Object stored = object;
    stored.id = id;
    stored.frame = normalizedObjectFrame(frame, object.rotationDegrees, project);
    stored.opacity = clamped(object.opacity, 0, 1);
    return stored;
}

// What a copied object needs beyond a new id and frame: rich text keeps canonical runs.
template <typename Object> void tidyCopiedObject(Object&) {}
inline void tidyCopiedObject(RichTextBlock& block)
{
    block.runs = RichTextBlock::normalizedRuns(block.text, block.runs);
}

} // namespace ProjectMutations
