/*
 * Connects a slide canvas to the document window that holds it. canvasEditingHost() builds a
 * bundle of callbacks that read the window's state, write through its edit state and commit
 * through its editor; they hold a guarded pointer, so a call after the window is gone does nothing
 * or gives an empty answer. Double-clicks and the edit-text callback meet in activateObject(),
 * which checks the selection against the shown slide, asks CanvasObjectActivation what the object
 * allows, and then shows a refusal, starts editing in place or leads into the inspector. The
 * inspector paths set the scope before they open a section or focus a field.
 */
#include "BrelvoMac/Canvas/CanvasWindowBindings.h"

#include <QCursor>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QToolTip>

#include <memory>

#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/CommandPopupMenu.h"
#include "BrelvoMac/DocumentMenuModel.h"
#include "BrelvoMac/Inspector/InspectorScope.h"
#include "BrelvoMac/Inspector/ProjectInspectorView.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/RichTextEditorIsland/RichTextEditorIslandView.h"
#include "BrelvoMac/WorkspaceCommandWiring.h"
#include "canvas/CanvasObjectActivation.h"

namespace {

// A command that leads into the inspector shows it first: a hidden inspector would take the
// keyboard out of sight.
void showInspectorScope(NativeWorkspaceView& window, InspectorScope scope)
{
    window.showInspector();
    window.editState()->inspectorScopeRawValue = rawValue(scope);
    window.refreshInspector();
}

// Finds the field by its accessible name, so the literal must stay equal to the name the inspector
// gives it. The first visible match gets the keyboard with its text selected; without a match the
// inspector is still shown and the focus stays where it was.
void focusTextField(NativeWorkspaceView& window)
{
    showInspectorScope(window, InspectorScope::text);
    for (auto* field : window.inspectorView()->findChildren<QPlainTextEdit*>()) {
        if (field->accessibleName() == QStringLiteral("Text") && field->isVisible()) {
            field->setFocus(Qt::OtherFocusReason);
            field->selectAll();
            return;
        }
    }
}

// The caret goes where the double-click was, once the island is over the block.
void placeCaret(NativeWorkspaceView& window, QPoint globalPoint)
{
    // Runs on the next turn of the event loop, after the state changes made by the caller. The
    // window may be destroyed in between, hence the guard. The point is global, so it holds even
    // if the layout moves.
    QTimer::singleShot(0, &window, [window = QPointer<NativeWorkspaceView>(&window), globalPoint] {
        if (!window)
            return;
        for (auto* island : window->findChildren<RichTextEditorIslandView*>()) {
            if (island->isVisible())
                island->setCaretAtGlobalPoint(globalPoint);
        }
    });
}

// Kinds other than shapes and icons fall to the media section; activateObject() asks only for
// objects whose action is openMediaInspector.
InspectorSectionKind sectionOf(CanvasObjectReferenceKind kind)
{
    switch (kind) {
    case CanvasObjectReferenceKind::shapeOverlay:
        return InspectorSectionKind::shapeOverlays;
    case CanvasObjectReferenceKind::iconOverlay:
        return InspectorSectionKind::iconOverlays;
    default:
        return InspectorSectionKind::mediaOverlays;
    }
}

} // namespace

namespace CanvasWindowBindings {

bool activateObject(NativeWorkspaceView& window, const CanvasSelection& selection,
                    std::optional<QPoint> globalPoint)
{
    const Slide* slide = window.state().selectedSlide();
    const std::optional<CanvasObjectReferenceKind> kind = selection.objectKind();
    // A selection can outlive a change of slide. Comparing the slide ids keeps an object id of one
    // slide from being looked up in another.
    if (!slide || !kind || selection.slideId != slide->id)
        return false;
    const CanvasObjectReference reference{*kind, selection.objectId};
    const CanvasObjectActivation activation = CanvasObjectActivation::of(reference, *slide);
    if (activation.refusal) {
        InteractiveSlideCanvas* canvas = window.findChild<InteractiveSlideCanvas*>();
        // Return and Edit Text bring no point: the message then appears at the centre of the
        // canvas, or at the pointer when the window has no canvas.
        const QPoint at = globalPoint.value_or(canvas ? canvas->mapToGlobal(canvas->rect().center())
                                                      : QCursor::pos());
        // A tooltip, as the inspector's Edit on Canvas says it; screen readers speak it too.
        QToolTip::showText(at, *activation.refusal, canvas);
        // True although nothing was opened, because the user has been given an answer.
        return true;
    }
    switch (activation.action) {
    case CanvasObjectActivation::Action::editRichTextInPlace: {
        const QString id = selection.objectId;
        auto edit = window.editState();
        // The block is selected as well as marked as edited: the canvas ends editing once the
        // selected rich-text block changes to anything but the edited one.
        edit->setSelectedTextBlockId(std::nullopt);
        edit->setSelectedRichTextBlockId(id);
        edit->editingRichTextBlockId = id;
        if (globalPoint)
            placeCaret(window, *globalPoint);
        return true;
    }
    case CanvasObjectActivation::Action::focusTextField:
        focusTextField(window);
        return true;
    case CanvasObjectActivation::Action::openMediaInspector:
        showInspectorScope(window, InspectorScope::media);
        window.inspectorView()->openSection(InspectorScope::media, sectionOf(*kind));
        return true;
    case CanvasObjectActivation::Action::none:
        break;
    }
    return false;
}

void editSelectedText(NativeWorkspaceView& window)
{
    activateObject(window, window.state().canvasSelection(), std::nullopt);
}

void showSlideBackground(NativeWorkspaceView& window)
{
    if (!window.state().selectedSlide())
        return;
    showInspectorScope(window, InspectorScope::slide);
    window.inspectorView()->openSection(InspectorScope::slide,
                                        InspectorSectionKind::slideBackground);
}

} // namespace CanvasWindowBindings

// The callbacks outlive this call, so they capture the guard and not the reference. State and
// editor are fetched anew on each call, never stored.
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
        // The canvas queues this call, so editing may already be over when it arrives; the state
        // is then left alone.
        if (guard && guard->state().editingRichTextBlockId)
            guard->editState()->endRichTextEditing();
    };
    bindings.editor = [guard]() -> std::optional<ProjectDocumentEditor> {
        if (!guard)
            return std::nullopt;
        return guard->editor();
    };
    host.editText = [guard](const CanvasSelection& selection) {
        return guard && CanvasWindowBindings::activateObject(*guard, selection, std::nullopt);
    };
    host.activateObject = [guard](const CanvasSelection& selection, QPoint globalPoint) {
        return guard && CanvasWindowBindings::activateObject(*guard, selection, globalPoint);
    };
    host.showContextMenu = [guard](QPoint globalPoint, bool onObject) {
        if (!guard)
            return;
        // Built when the menu opens, so its items fit the selection as the right-click that opened
        // it left it.
        const DocumentMenuContext context = WorkspaceCommandWiring::documentMenuContext(*guard);
        const QList<CommandMenuItem> items = onObject ? DocumentMenuModel::canvasObjectMenu(context)
                                                      : DocumentMenuModel::canvasSlideMenu(context);
        const std::unique_ptr<QMenu> menu(CommandPopupMenu::make(items, guard));
        menu->setObjectName(onObject ? QStringLiteral("canvasObjectMenu")
                                     : QStringLiteral("canvasSlideMenu"));
        menu->setAccessibleName(onObject ? QObject::tr("Object Actions")
                                         : QObject::tr("Slide Actions"));
        menu->exec(globalPoint);
    };
    host.insertComponent = [guard](const QString& id, const CanvasComponentPlacement& placement) {
        if (!guard)
            return;
        // The slide is looked up when the component arrives, and the same id serves both the
        // insertion and the new selection. Without a slide nothing is inserted.
        const std::optional<QString> slideId = guard->state().resolvedSelectedSlideId();
        if (!slideId)
            return;
        const std::optional<CanvasComponentInsertionResult> result =
            guard->editor().insertComponent(id, *slideId, placement);
        if (!result)
            return;
        // The inserted members become the selection as a group, so they can be moved together at
        // once. A failed insertion returns earlier and keeps the old selection.
        QList<CanvasSelection> members;
        for (const CanvasObjectReference& member : result->members)
            members.append(CanvasSelection::object(member, *slideId));
        guard->editState()->setCanvasObjectSelectionSet(
            CanvasObjectSelectionSet::uniqueObjectSelections(members));
    };
    return host;
}
