#include "canvas/CanvasLiveInteractionState.h"

#include <algorithm>

namespace {

template <class Object> Object* findById(QList<Object>& objects, const QString& id)
{
    const auto found = std::find_if(objects.begin(), objects.end(),
                                    [&](const Object& object) { return object.id == id; });
    return found == objects.end() ? nullptr : &*found;
}

void apply(const CanvasLiveEdit& edit, Slide& slide)
{
    const QString& id = edit.selection.objectId;
    using Kind = CanvasSelection::Kind;
    switch (edit.selection.kind) {
    case Kind::none:
    case Kind::collageCell:
        return;
    case Kind::textBlock:
        if (TextBlock* block = findById(slide.textBlocks, id)) {
            block->frame = edit.frame;
            if (edit.textFontSize)
                block->style.fontSize = *edit.textFontSize;
        }
        return;
    case Kind::richTextBlock:
        if (RichTextBlock* block = findById(slide.richTextBlocks, id)) {
            block->frame = edit.frame;
            if (edit.richTextBaseFontSize)
                block->baseStyle.fontSize = *edit.richTextBaseFontSize;
        }
        return;
    case Kind::shapeOverlay:
        if (ShapeOverlay* shape = findById(slide.shapeOverlays, id))
            shape->frame = edit.frame;
        return;
    case Kind::mediaOverlay:
        if (MediaOverlay* media = findById(slide.mediaOverlays, id))
            media->frame = edit.frame;
        return;
    case Kind::iconOverlay:
        if (IconOverlay* icon = findById(slide.iconOverlays, id))
            icon->frame = edit.frame;
        return;
    }
}

} // namespace

CanvasLiveFrameSet CanvasLiveInteractionState::liveFrames() const
{
    CanvasLiveFrameSet set;
    set.frames.reserve(edits.size());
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
