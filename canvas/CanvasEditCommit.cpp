#include "canvas/CanvasEditCommit.h"

namespace CanvasEditCommit {

void commitFrame(const ProjectDocumentEditor& editor, const UnitRect& frame,
                 const CanvasSelection& selection, const Slide& slide)
{
    const std::optional<CanvasObjectReferenceKind> kind = selection.objectKind();
    if (!kind)
        return;
    editor.editObject(slide, *kind, selection.objectId, [&](auto& object) {
        if (object.frame == frame)
            return false;
        object.frame = frame;
        return true;
    });
}

void commitResize(const ProjectDocumentEditor& editor, const CanvasObjectResizeResult& result,
                  const CanvasSelection& selection, const Slide& slide)
{
    // Text and rich text take their new font size with the frame.
    const auto resized = [&](UnitRect& frame, double& fontSize,
                             const std::optional<double>& newSize) {
        const double size = newSize.value_or(fontSize);
        if (frame == result.frame && fontSize == size)
            return false;
        frame = result.frame;
        fontSize = size;
        return true;
    };
    const QString& id = selection.objectId;
    if (selection.kind == CanvasSelection::Kind::richTextBlock)
        return editor.editObject(
            slide, CanvasObjectReferenceKind::richTextBlock, id, [&](RichTextBlock& block) {
                return resized(block.frame, block.baseStyle.fontSize, result.richTextBaseFontSize);
            });
    if (selection.kind == CanvasSelection::Kind::textBlock)
        return editor.editObject(
            slide, CanvasObjectReferenceKind::textBlock, id, [&](TextBlock& block) {
                return resized(block.frame, block.style.fontSize, result.textFontSize);
            });
    commitFrame(editor, result.frame, selection, slide);
}

} // namespace CanvasEditCommit
