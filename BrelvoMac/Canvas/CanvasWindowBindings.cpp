#include "BrelvoMac/Canvas/CanvasWindowBindings.h"

#include <QPointer>

#include "BrelvoMac/NativeWorkspaceView.h"

CanvasEditingHost canvasEditingHost(NativeWorkspaceView& window)
{
    const QPointer<NativeWorkspaceView> guard(&window);
    CanvasEditingHost host;
    CanvasGestureBindings& bindings = host.gestures;
    bindings.canvasSelection = [guard] {
        return guard ? guard->state().canvasSelection() : CanvasSelection::none();
    };
    bindings.objectSelectionSet = [guard] {
        return guard ? CanvasObjectSelectionSet{guard->state().activeObjectSelectionSet()}
                     : CanvasObjectSelectionSet{};
    };
    bindings.selectAlone = [guard](const CanvasSelection& selection) {
        if (guard)
            guard->editState()->setPrimaryCanvasSelection(selection);
    };
    bindings.toggleSelection = [guard](const CanvasSelection& selection) {
        if (guard)
            guard->editState()->toggleCanvasSelection(selection);
    };
    bindings.deselectObjects = [guard](const QList<CanvasSelection>& selections) {
        if (guard)
            guard->editState()->deselectCanvasObjects(selections);
    };
    bindings.editingRichTextBlockId = [guard] {
        return guard ? guard->state().editingRichTextBlockId : std::nullopt;
    };
    bindings.endRichTextEditing = [guard] {
        if (guard && guard->state().editingRichTextBlockId)
            guard->editState()->endRichTextEditing();
    };
    bindings.editor = [guard]() -> std::optional<ProjectDocumentEditor> {
        if (!guard)
            return std::nullopt;
        return guard->editor();
    };
    host.insertComponent = [guard](const QString& id, const CanvasComponentPlacement& placement) {
        if (!guard)
            return;
        const std::optional<QString> slideId = guard->state().resolvedSelectedSlideId();
        if (!slideId)
            return;
        const std::optional<CanvasComponentInsertionResult> result =
            guard->editor().insertComponent(id, *slideId, placement);
        if (!result)
            return;
        QList<CanvasSelection> members;
        for (const CanvasObjectReference& member : result->members)
            members.append(CanvasSelection::object(member, *slideId));
        guard->editState()->setCanvasObjectSelectionSet(
            CanvasObjectSelectionSet::uniqueObjectSelections(members));
    };
    return host;
}
