#include "canvas/CanvasEditCommit.h"

#include <algorithm>

namespace {

template <typename T> const T* first(const QList<T>& list, const QString& id)
{
    const auto found =
        std::find_if(list.cbegin(), list.cend(), [&](const T& item) { return item.id == id; });
    return found == list.cend() ? nullptr : &*found;
}

template <typename T, typename Write>
void writeFrame(const QList<T>& list, const UnitRect& frame, const CanvasSelection& selection,
                const Write& write)
{
    const T* object = first(list, selection.objectId);
    if (!object || object->frame == frame)
        return;
    T copy = *object;
    copy.frame = frame;
    write(copy);
}

} // namespace

namespace CanvasEditCommit {

void commitFrame(const ProjectDocumentEditor& editor, const UnitRect& frame,
                 const CanvasSelection& selection, const Slide& slide)
{
    const QString& id = selection.objectId;
    switch (selection.kind) {
    case CanvasSelection::Kind::none:
    case CanvasSelection::Kind::collageCell:
        return;
    case CanvasSelection::Kind::textBlock:
        writeFrame(slide.textBlocks, frame, selection,
                   [&](const TextBlock& block) { editor.setTextBlock(block, id, slide.id); });
        return;
    case CanvasSelection::Kind::richTextBlock:
        writeFrame(slide.richTextBlocks, frame, selection, [&](const RichTextBlock& block) {
            editor.setRichTextBlock(block, id, slide.id);
        });
        return;
    case CanvasSelection::Kind::shapeOverlay:
        writeFrame(slide.shapeOverlays, frame, selection,
                   [&](const ShapeOverlay& shape) { editor.setShapeOverlay(shape, id, slide.id); });
        return;
    case CanvasSelection::Kind::mediaOverlay:
        writeFrame(slide.mediaOverlays, frame, selection,
                   [&](const MediaOverlay& media) { editor.setMediaOverlay(media, id, slide.id); });
        return;
    case CanvasSelection::Kind::iconOverlay:
        writeFrame(slide.iconOverlays, frame, selection,
                   [&](const IconOverlay& icon) { editor.setIconOverlay(icon, id, slide.id); });
        return;
    }
}

void commitResize(const ProjectDocumentEditor& editor, const CanvasObjectResizeResult& result,
                  const CanvasSelection& selection, const Slide& slide)
{
    const QString& id = selection.objectId;
    if (selection.kind == CanvasSelection::Kind::richTextBlock) {
        const RichTextBlock* block = first(slide.richTextBlocks, id);
        if (!block)
            return;
        const double size = result.richTextBaseFontSize.value_or(block->baseStyle.fontSize);
        if (block->frame == result.frame && block->baseStyle.fontSize == size)
            return;
        RichTextBlock copy = *block;
        copy.frame = result.frame;
        copy.baseStyle.fontSize = size;
        editor.setRichTextBlock(copy, id, slide.id);
        return;
    }
    if (selection.kind == CanvasSelection::Kind::textBlock) {
        const TextBlock* block = first(slide.textBlocks, id);
        if (!block)
            return;
        const double size = result.textFontSize.value_or(block->style.fontSize);
        if (block->frame == result.frame && block->style.fontSize == size)
            return;
        TextBlock copy = *block;
        copy.frame = result.frame;
        copy.style.fontSize = size;
        editor.setTextBlock(copy, id, slide.id);
        return;
    }
    commitFrame(editor, result.frame, selection, slide);
}

} // namespace CanvasEditCommit
