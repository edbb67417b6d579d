/*
 * Turns the frames a finished gesture arrived at into document edits. Single-object commits go
 * through the editor's per-object edit, whose callback reports whether it changed anything. The
 * multi-object commit first compares against the slide and collects changed copies, then writes
 * them in one transaction, so a gesture that changed nothing opens none.
 */
#include "canvas/CanvasEditCommit.h"

#include "model/CanvasObjectKinds.h"
#include "model/ProjectMutationsObjects.h"

namespace CanvasEditCommit {

void commitFrame(const ProjectDocumentEditor& editor, const UnitRect& frame,
                 const CanvasSelection& selection, const Slide& slide)
{
    const std::optional<CanvasObjectReferenceKind> kind = selection.objectKind();
    if (!kind)
        return;
    // The generic callback serves every object kind, since it touches only the frame. Returning
    // false reports the object as unchanged.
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
        // A result without a font size keeps the current one, so the comparison below then depends
        // on the frame alone.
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
    // Shapes, icons and media have no font size to store; a cell or none is turned away inside
    // this call.
    commitFrame(editor, result.frame, selection, slide);
}

bool commitFrames(const ProjectDocumentEditor& editor, const QList<CanvasLiveEdit>& edits,
                  const Slide& slide)
{
    QList<CanvasComponentObject> changed;
    QList<QString> ids;
    std::optional<CanvasObjectReferenceKind> lastKind;
    for (const CanvasLiveEdit& edit : edits) {
        const std::optional<CanvasObjectReferenceKind> kind = edit.selection.objectKind();
        if (!kind)
            continue;
        // The row type picks the lookup for the kind, so one body handles each object type without
        // a switch.
        visitCanvasObjectKind(*kind, [&](auto row) {
            const auto* found = decltype(row)::find(slide, edit.selection.objectId);
            if (!found || found->frame == edit.frame)
                return;
            // The slide is read-only here, so the new frame goes into a copy, and the document
            // stays untouched until the transaction.
            auto copy = *found;
            copy.frame = edit.frame;
            changed.append(CanvasComponentObject(std::move(copy)));
            ids.append(edit.selection.objectId);
            // Set only beside an append, so it holds a value whenever the changed list is not
            // empty and can be dereferenced below. With a shape and then an unchanged icon, the
            // name still comes from the shape.
            lastKind = kind;
        });
    }
    if (changed.isEmpty())
        return false;
    const QString name =
        QStringLiteral("Edit ") + QLatin1String(canvasObjectKindInfo(*lastKind).actionNoun);
    // Copied before the edit, so the callback does not read the slide while the envelope is being
    // written.
    const QString slideId = slide.id;
    editor.perform(name, [&](ProjectEnvelope& envelope) {
        for (qsizetype i = 0; i < changed.size(); ++i)
            ProjectMutations::setObject(changed.at(i), ids.at(i), slideId, envelope);
    });
    return true;
}

} // namespace CanvasEditCommit
