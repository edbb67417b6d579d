#include "BrelvoMac/Canvas/CanvasWindowBindings.h"

#include <QPlainTextEdit>
#include <QPointer>

#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/Inspector/InspectorScope.h"
#include "BrelvoMac/Inspector/ProjectInspectorView.h"
#include "BrelvoMac/Inspector/RichTextFormattingRules.h"
#include "BrelvoMac/NativeWorkspaceView.h"

namespace {

const RichTextBlock* richTextBlock(const NativeWorkspaceView& window,
                                   const CanvasSelection& selection)
{
    for (const Slide& slide : window.document().project().slides) {
        if (slide.id != selection.slideId)
            continue;
        for (const RichTextBlock& block : slide.richTextBlocks)
            if (block.id == selection.objectId)
                return &block;
    }
    return nullptr;
}

// As the inspector's "Edit on Canvas": the block is edited in place, the island taking the
// keyboard. Plain text has no editing on the canvas; its words are edited in the inspector's
// Text field, which takes the keyboard instead.
bool editText(NativeWorkspaceView& window, const CanvasSelection& selection)
{
    if (selection.kind == CanvasSelection::Kind::richTextBlock) {
        const RichTextBlock* block = richTextBlock(window, selection);
        if (!block || !RichTextFormattingRules::canEditOnCanvas(*block))
            return false;
        const QString id = block->id;
        auto edit = window.editState();
        edit->setSelectedTextBlockId(std::nullopt);
        edit->setSelectedRichTextBlockId(id);
        edit->editingRichTextBlockId = id;
        return true;
    }
    if (selection.kind != CanvasSelection::Kind::textBlock)
        return false;
    window.editState()->inspectorScopeRawValue = rawValue(InspectorScope::text);
    for (auto* field : window.inspectorView()->findChildren<QPlainTextEdit*>()) {
        if (field->accessibleName() == QStringLiteral("Text") && field->isVisible()) {
            field->setFocus(Qt::OtherFocusReason);
            field->selectAll();
            return true;
        }
    }
    return false;
}

} // namespace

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
    host.editText = [guard](const CanvasSelection& selection) {
        return guard && editText(*guard, selection);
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
