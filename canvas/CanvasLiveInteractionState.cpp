/*
 * Reads the live edits of a running gesture, either as bare frames or laid over a copy of a slide.
 * Applying an edit goes from its selection to the object kind, from there to the slide's list of
 * that kind, and then to the object by its id.
 */
#include "canvas/CanvasLiveInteractionState.h"

#include <algorithm>

#include "model/CanvasObjectKinds.h"

namespace {

// The pointer leads into the list itself, so writing through it changes the slide. Taking the list
// as non-const makes a QList shared with another slide detach first, which keeps the original
// unchanged.
template <class Object> Object* findById(QList<Object>& objects, const QString& id)
{
    const auto found = std::find_if(objects.begin(), objects.end(),
                                    [&](const Object& object) { return object.id == id; });
    return found == objects.end() ? nullptr : &*found;
}

// Text and rich text also take their live font size.
template <class Object> void applyFontSize(const CanvasLiveEdit&, Object&) {}
// Overload resolution prefers this non-template to the empty template above. An edit without a
// font size keeps the block's own.
void applyFontSize(const CanvasLiveEdit& edit, TextBlock& block)
{
    if (edit.textFontSize)
        block.style.fontSize = *edit.textFontSize;
}
void applyFontSize(const CanvasLiveEdit& edit, RichTextBlock& block)
{
    if (edit.richTextBaseFontSize)
        block.baseStyle.fontSize = *edit.richTextBaseFontSize;
}

void apply(const CanvasLiveEdit& edit, Slide& slide)
{
    const std::optional<CanvasObjectReferenceKind> kind = edit.selection.objectKind();
    if (!kind)
        return;
    visitCanvasObjectKind(*kind, [&](auto row) {
        // The row's type supplies the slide's list for this kind, so one body serves each object
        // kind. An id not in that list changes nothing.
        if (auto* object = findById(decltype(row)::objects(slide), edit.selection.objectId)) {
            object->frame = edit.frame;
            applyFontSize(edit, *object);
        }
    });
}

} // namespace

CanvasLiveFrameSet CanvasLiveInteractionState::liveFrames() const
{
    CanvasLiveFrameSet set;
    set.frames.reserve(edits.size());
    // Two edits of one object give two frames, in the order of the edits.
    for (const CanvasLiveEdit& edit : edits)
        set.frames.append({edit.selection, edit.frame});
    return set;
}

Slide CanvasLiveInteractionState::applying(const Slide& slide) const
{
    const bool any = std::any_of(edits.begin(), edits.end(), [&](const CanvasLiveEdit& edit) {
        return !edit.selection.isNone() && edit.selection.slideId == slide.id;
    });
    if (!any)
        return slide;
    Slide result = slide;
    for (const CanvasLiveEdit& edit : edits)
        if (!edit.selection.isNone() && edit.selection.slideId == slide.id)
            apply(edit, result);
    return result;
}
