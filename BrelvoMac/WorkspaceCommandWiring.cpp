/*
 * Builds what a document window's menu bar works with: flags and values computed from the window's
 * state and project, and actions bound to the window. `commandFlags` needs no window;
 * `workspaceCommandActions` starts from its record, adds the values that do need one and attaches
 * the actions. `documentMenuContext` wraps this in functions, so the menu gets a newly built
 * record whenever it asks. Stored closures that use the window hold it through a `QPointer`, since
 * they may be called after it is gone. Commands made by `command` and `commandWith` run inside
 * `perform`; those made by `onWindow` do not.
 */
#include "BrelvoMac/WorkspaceCommandWiring.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QUrl>

#include "BrelvoMac/Canvas/CanvasWindowBindings.h"
#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/DocumentController.h"
#include "BrelvoMac/DocumentMenuBar.h"
#include "BrelvoMac/ExternalLinks.h"
#include "BrelvoMac/FileDialogSetup.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/ProjectOpenCommand.h"
#include "BrelvoMac/SoundtrackFileCheck.h"
#include "BrelvoMac/WorkspaceClipboardCommands.h"
#include "BrelvoMac/WorkspaceContentView.h"
#include "BrelvoMac/WorkspaceFocus.h"
#include "BrelvoMac/WorkspaceObjectCommands.h"
#include "BrelvoMac/WorkspaceSlideCommands.h"
#include "canvas/CanvasTextMeasurer.h"
#include "model/CanvasObjectArrangement.h"
#include "model/CanvasObjectVisibility.h"
#include "model/ProjectMutationsGroups.h"

namespace {

using WS = WorkspaceCommandActions;

// Each side is at least 1, so a project with a zero or negative resolution still gives the
// geometry code a canvas with an area. A 0 by 1350 project is measured as 1 by 1350.
QSizeF exportCanvas(const Project& project)
{
    return QSizeF(std::max(double(project.resolution.width), 1.0),
                  std::max(double(project.resolution.height), 1.0));
}

// Wraps one window command: it runs against the window's state at that moment, its
// registrations form one undo group, and the window refreshes afterwards.
template <class Command> std::function<void()> command(NativeWorkspaceView& window, Command fn)
{
    // The inner lambda refers to locals of this call, so `perform` has to run it before it
    // returns. `fn` itself is held by value and may be called any number of times.
    return [window = QPointer<NativeWorkspaceView>(&window), fn] {
        if (window)
            window->perform([&](WorkspaceCommandContext& context) { fn(*window, context); });
    };
}

// As `command`, for menu items that carry a value. `Argument` cannot be deduced from `fn`, so
// callers name it, as in `commandWith<GuideMode>`. The window is not passed on: such a command
// gets the context and the value.
template <class Argument, class Command>
std::function<void(Argument)> commandWith(NativeWorkspaceView& window, Command fn)
{
    return [window = QPointer<NativeWorkspaceView>(&window), fn](Argument argument) {
        if (window)
            window->perform([&](WorkspaceCommandContext& context) { fn(context, argument); });
    };
}

// Returns nothing when the dialog is cancelled or yields no file. The folder is remembered just
// for an accepted choice, so cancelling leaves the last one in place.
std::optional<QString> chooseSoundtrackFile(NativeWorkspaceView& window)
{
    QFileDialog dialog(&window, QObject::tr("Choose Audio Track"));
    FileDialogSetup::prepare(dialog, QStringLiteral("audio"),
                             QObject::tr("Choose an MP3 file to use as the MP4 soundtrack."));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(QObject::tr("MP3 Audio (*.mp3 *.MP3)"));
    dialog.setLabelText(QFileDialog::Accept, QObject::tr("Choose"));
    if (FileDialogSetup::exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    FileDialogSetup::remember(dialog, QStringLiteral("audio"), dialog.selectedFiles().constFirst());
    return dialog.selectedFiles().constFirst();
}

// The chosen file is checked on a thread of its own, decoded whole; a long one shows its progress
// and can be cancelled. It becomes the soundtrack only once it has passed.
void chooseAudioTrack(NativeWorkspaceView& window, WorkspaceCommandContext&)
{
    // The file can only come from a dialog, so a window without a user has nothing to do here.
    if (!window.isInteractive())
        return;
    const std::optional<QString> path = chooseSoundtrackFile(window);
    if (!path)
        return;
    // A second choice replaces a check still running.
    for (SoundtrackFileCheck* running : window.findChildren<SoundtrackFileCheck*>())
        running->cancel();
    // Being a child of the window is what lets the search above find this check on the next call,
    // and it ties the check's life to the window's.
    auto* check = new SoundtrackFileCheck(*path, &window);
    // The bar counts in thousandths: a reported fraction of 0.25 becomes 250.
    auto* progress = new QProgressDialog(
        QObject::tr("Checking \u201c%1\u201d...").arg(QFileInfo(*path).fileName()),
        QObject::tr("Cancel"), 0, 1000, &window);
    progress->setWindowTitle(QObject::tr("Choose Audio Track"));
    progress->setWindowModality(Qt::WindowModal);
    // With reset and close left on, the dialog would vanish on reaching 1000, perhaps before the
    // check has given its verdict. It stays until the finished handler deletes it.
    progress->setAutoReset(false);
    progress->setAutoClose(false);
    // A short file passes before the dialog would show.
    progress->setMinimumDuration(400);
    progress->setValue(0);
    QObject::connect(check, &SoundtrackFileCheck::progressed, progress,
                     [progress](double fraction) { progress->setValue(int(fraction * 1000)); });
    // Cancel just asks the check to stop. Neither object is deleted here; both are cleaned up in
    // the finished handler.
    QObject::connect(progress, &QProgressDialog::canceled, check, &SoundtrackFileCheck::cancel);
    // The window is the receiver, so the connection ends with it and the handler does not run for
    // a destroyed window.
    QObject::connect(check, &SoundtrackFileCheck::finished, &window,
                     [window = QPointer<NativeWorkspaceView>(&window), check,
                      progress](const std::optional<QString>& problem, bool cancelled) {
                         // Copied out before the check is scheduled for deletion, since the path
                         // is needed further down.
                         const QString chosen = check->path();
                         // Gone before the alert, whose own event loop would neither delete it
                         // later nor keep it from showing itself when its time comes.
                         delete progress;
                         check->deleteLater();
                         // Tested before `problem`, so a cancelled check raises no alert even if
                         // it also reports one.
                         if (cancelled || !window)
                             return;
                         if (problem) {
                             QMessageBox::warning(window, QObject::tr("Choose Audio Track"),
                                                  *problem);
                             return;
                         }
                         // The `perform` around the menu command ended long ago, when the file was
                         // chosen and the check started. The project change therefore needs one of
                         // its own to get current state, an undo group and a refresh.
                         window->perform([&chosen](WorkspaceCommandContext& context) {
                             WorkspaceSlideCommands::useAudioTrack(context, chosen);
                         });
                     });
}

// `trigger` is not a const member, hence the cast. The null test covers an action destroyed after
// the menu was built, which the caller's `QPointer` then hands over as null.
void forward(const QAction* action)
{
    if (action)
        const_cast<QAction*>(action)->trigger();
}

} // namespace

namespace WorkspaceCommandWiring {

const CanvasTextMeasuring& canvasTextMeasurer()
{
    // Built on the first call and kept until the program ends, so the reference stays good for
    // callers that hold on to it.
    static const CanvasTextMeasurer measurer;
    return measurer;
}

// Fills in values and leaves the actions empty. What depends on the window itself, such as shown
// columns, keyboard focus and the clipboard, keeps its default here and is set by
// `workspaceCommandActions`.
WorkspaceCommandActions commandFlags(const WorkspaceWindowState& state, const Project& project,
                                     const CanvasTextMeasuring* textMeasurer)
{
    using Distribution = CanvasMultiSelectionDistribution;
    WS record;
    // Null when no slide is selected. The fields set in the `if (slide)` block then keep their
    // defaults: flags off, no reason and no layout preset.
    const Slide* slide = state.selectedSlide();
    const qsizetype geometryCount = state.selectedGeometryObjectCount();
    const std::optional<CanvasObjectGroup> group =
        slide ? state.selectedObjectGroup(*slide) : std::nullopt;

    record.canEditSelectedSlide = slide != nullptr;
    record.canDeleteSelectedSlide = state.canDeleteSelectedSlide();
    record.canMoveSelectedSlideUp = state.canMoveSelectedSlideUp();
    record.canMoveSelectedSlideDown = state.canMoveSelectedSlideDown();
    record.canEditSelectedObject = state.canEditSelectedObject();
    record.canDeleteSelectedObject = geometryCount > 0;
    record.canAlignSelectedObjects = state.canAlignSelectedObjects();
    if (slide) {
        // Text counts at its laid-out height on the export canvas, as the command moves it.
        const QList<CanvasGeometryObject> objects = CanvasMultiSelectionGeometry::selectedObjects(
            state.storedObjectSelectionSet(), *slide, exportCanvas(project), textMeasurer);
        // The two directions are judged separately on the same measured objects, so one menu item
        // can be on while the other is off.
        record.canDistributeSelectedObjectsHorizontally =
            CanvasMultiSelectionGeometry::canDistribute(Distribution::horizontal, objects);
        record.canDistributeSelectedObjectsVertically =
            CanvasMultiSelectionGeometry::canDistribute(Distribution::vertical, objects);
        // Unlike the measured list above, which starts from the stored selection, this one comes
        // from the active selection with invalid entries removed. The flags from here to the end
        // of the block rest on it.
        const QList<CanvasObjectReference> selected =
            WorkspaceClipboardCommands::selectedObjects(state);
        const CanvasObjectGroup* existing =
            ProjectMutations::groupWithExactMembers(selected, *slide);
        // Two conditions: at least two objects, and no group made of exactly these. With A and B
        // selected and a group holding just A and B, the flag is off and the reason names that
        // group. A single ungrouped object also turns it off, but without a reason.
        record.canCreateObjectGroup = selected.size() > 1 && !existing;
        if (existing)
            record.createObjectGroupDisabledReason =
                QObject::tr("These objects already form the group \u201C%1\u201D.")
                    .arg(existing->name);
        record.canCopySelectedObjects = !selected.isEmpty();
        const QList<CanvasObjectReference> order = slide->sanitizedCanvasObjectOrder();
        // A trial run of the arrangement for each move, on a list of its own; the slide is not
        // changed. An empty result means the move would do nothing, so its menu item goes off.
        const auto moves = [&](MediaOverlayLayerMove move) {
            return !CanvasObjectArrangement::arranged(order, selected, move).isEmpty();
        };
        record.canBringSelectedObjectsToFront = moves(MediaOverlayLayerMove::front);
        record.canBringSelectedObjectsForward = moves(MediaOverlayLayerMove::forward);
        record.canSendSelectedObjectsBackward = moves(MediaOverlayLayerMove::backward);
        record.canSendSelectedObjectsToBack = moves(MediaOverlayLayerMove::back);
        // One plan supplies the flag, the Hide or Show wording and the reason, so the three cannot
        // contradict each other. `shows` is true when running the command would show the objects,
        // which is the case where they count as hidden.
        const CanvasObjectVisibilityPlan visibility =
            CanvasObjectVisibilityPlan::make(selected, *slide);
        record.canToggleSelectedObjectsVisibility = !visibility.changed.isEmpty();
        record.selectedObjectsAreHidden = visibility.shows;
        record.visibilityDisabledReason = visibility.disabledReason;
        // The size is tested first because `constFirst` needs a list that is not empty.
        record.canEditSelectedText =
            selected.size() == 1 &&
            (selected.constFirst().kind == CanvasObjectReferenceKind::textBlock ||
             selected.constFirst().kind == CanvasObjectReferenceKind::richTextBlock);
        record.selectedSlideLayoutPreset = slideLayoutPresetFor(*slide);
    }
    // The general flag is on if either direction is possible, so it must be set after both.
    record.canDistributeSelectedObjects = record.canDistributeSelectedObjectsHorizontally ||
                                          record.canDistributeSelectedObjectsVertically;
    record.canEditSelectedObjectGroup = group.has_value();
    record.canCreateComponentFromSelectedObjectGroup = group.has_value();
    // The count matters: a text block selected together with a shape gives 2, and the conversion
    // is off.
    record.canConvertSelectedTextBlockToRichText =
        state.selectedTextBlock().has_value() && geometryCount == 1;
    record.canExportProjectComponents = !project.componentLibrary.components.isEmpty();
    record.selectedObjectIsLocked = state.selectedObjectIsLocked();
    record.selectedObjectGroupMembersAreLocked = state.selectedObjectGroupMembersAreLocked();
    // Deselecting shares the flag for editing an object, so this line has to come after that one
    // is set.
    record.canDeselectObject = record.canEditSelectedObject;
    record.canShowObjectGroupsPanel = slide != nullptr;
    // Only half of the answer, since focus is unknown here. `workspaceCommandActions` narrows it
    // to the case where the canvas has the keyboard.
    record.canSelectAllObjects =
        slide && !WorkspaceObjectCommands::selectableCanvasObjects(*slide).isEmpty();

    // These belong to the project, not to a slide, so they are filled in with no slide selected as
    // well.
    record.guideMode = project.guideMode;
    record.globalEntryTransition = project.video.entryTransition;
    record.globalExitTransition = project.video.exitTransition;
    record.globalPanDirection = project.video.panDirection;
    // Tells whether a path is stored. The file itself is not looked at.
    record.hasAudioTrack = project.video.audio.filePath.has_value();
    return record;
}

std::function<void()> chooseAudioTrackCommand(NativeWorkspaceView& window)
{
    return command(window, &chooseAudioTrack);
}

// The flags and values are a snapshot taken now, while the actions look at the window when they
// run. A record kept for long can thus show old flags, which is why the menu context builds a new
// one per request.
WorkspaceCommandActions workspaceCommandActions(NativeWorkspaceView& window)
{
    namespace Objects = WorkspaceObjectCommands;
    namespace Slides = WorkspaceSlideCommands;
    using View = NativeWorkspaceView;
    using Context = WorkspaceCommandContext;

    WS record = commandFlags(window.state(), window.document().envelope().state.project,
                             &canvasTextMeasurer());
    // The helper lambdas refer to `window` directly, which is fine as they do not outlive this
    // function. What they return goes into the record and holds a guarded pointer instead.
    const auto onView = [&window](void (View::*operation)()) {
        return command(window, [operation](View& view, Context&) { (view.*operation)(); });
    };
    const auto onContext = [&window](void (*operation)(Context&)) {
        return command(window, [operation](View&, Context& context) { operation(context); });
    };
    // Binds the direction into the closure, so the four arrange items share one command and differ
    // in this value.
    const auto arrange = [&window](MediaOverlayLayerMove move) {
        return command(window, [move](View&, Context& context) {
            Objects::moveSelectedObject(context, move);
        });
    };

    // The keyboard stays in the document after these: on the new slide's row, so Up and Down
    // go on through the slides, and on the converted block.
    const auto then = [&window](std::function<void()> run, void (*focus)(View&)) {
        // The command runs first because the row or block to focus may not exist before it. `run`
        // guards its own window pointer, so it is called without a test; the second test is for a
        // window that went away during the command.
        return [window = QPointer<View>(&window), run = std::move(run), focus] {
            run();
            if (window)
                focus(*window);
        };
    };
    const auto slideRow = &WorkspaceFocus::focusSelectedSlideRow;
    record.isSidebarShown = window.isSidebarShown();
    record.toggleSidebar = onView(&View::toggleSidebar);
    record.isInspectorShown = window.isInspectorShown();
    record.sideColumnsFitTogether = window.sideColumnsFitTogether();
    record.toggleInspector = onView(&View::toggleInspector);
    record.addSlide = then(onContext(&Slides::addSlide), slideRow);
    record.createSlidesFromFramework = onView(&View::showFrameworkPicker);
    record.duplicateSlide = then(onContext(&Slides::duplicateSelectedSlide), slideRow);
    record.deleteSlide = onContext(&Slides::deleteSelectedSlide);
    record.renameSelectedSlide = onView(&View::beginRenameSelectedSlide);
    record.moveSelectedSlideUp = onContext(&Slides::moveSelectedSlideUp);
    record.moveSelectedSlideDown = onContext(&Slides::moveSelectedSlideDown);
    // The value comes from the menu item when it is chosen, so this is a function with an argument
    // and not a plain action.
    record.setSelectedSlideLayout =
        commandWith<SlideLayoutPreset>(window, &Slides::setSelectedSlideLayout);
    record.addTextBlock = onContext(&Objects::addTextBlock);
    record.addRichTextBlock = onContext(&Objects::addRichTextBlock);
    record.addShapeOverlay = onContext(&Objects::addShapeOverlay);
    record.addIconOverlay = onContext(&Objects::addIconOverlay);
    record.importImage = onView(&View::importImage);
    record.addGIFSticker = onView(&View::showGiphyPicker);
    record.exportCarouselImages = onView(&View::exportCarouselImages);
    record.exportSelectedPNG = onView(&View::exportSelectedPNG);
    record.exportMP4 = onView(&View::exportMP4);
    record.importComponents = onView(&View::importComponents);
    record.exportProjectComponents = onView(&View::exportProjectComponents);
    record.deselectObject = onContext(&Objects::deselectObject);
    // Only the canvas selects all objects; elsewhere Select All stays with text fields.
    record.canSelectAllObjects =
        record.canSelectAllObjects && WorkspaceFocus::canvasHasFocus(window);
    record.selectAllObjects = onContext(&Objects::selectAllObjects);
    record.duplicateSelectedObject = onContext(&Objects::duplicateSelectedObject);
    record.duplicateSelectedObjectGroup = onContext(&Objects::duplicateSelectedObjectGroup);
    record.convertSelectedTextBlockToRichText =
        then(onContext(&Objects::convertSelectedTextBlockToRichText), &WorkspaceFocus::focusCanvas);
    record.deleteSelectedObject = onView(&View::requestDeleteSelectedObject);
    record.toggleSelectedObjectLock = onContext(&Objects::toggleSelectedObjectLock);
    record.toggleSelectedObjectGroupMembersLock =
        onContext(&Objects::toggleSelectedObjectGroupMembersLock);
    record.ungroupSelectedObjectGroup = onContext(&Objects::ungroupSelectedObjectGroup);
    record.bringSelectedObjectToFront = arrange(MediaOverlayLayerMove::front);
    record.bringSelectedObjectForward = arrange(MediaOverlayLayerMove::forward);
    record.sendSelectedObjectBackward = arrange(MediaOverlayLayerMove::backward);
    record.sendSelectedObjectToBack = arrange(MediaOverlayLayerMove::back);
    record.resetSelectedObjectTransform = onContext(&Objects::resetSelectedObjectTransform);
    record.alignSelectedObjects =
        commandWith<CanvasMultiSelectionAlignment>(window, &Objects::alignSelectedObjects);
    record.distributeSelectedObjects =
        commandWith<CanvasMultiSelectionDistribution>(window, &Objects::distributeSelectedObjects);
    record.createObjectGroup = onContext(&Objects::createObjectGroup);
    record.createComponentFromSelectedObjectGroup =
        onContext(&Objects::createComponentFromSelectedObjectGroup);
    record.showObjectGroupsPanel = onView(&View::showObjectGroupsPanel);
    // For operations that take the window and see to their own undo steps: pasted pictures open a
    // group in `placeImages`, and a cut is a single edit. They get no group or refresh from
    // `perform`.
    const auto onWindow = [&window](void (*operation)(View&)) {
        return [window = QPointer<View>(&window), operation] {
            if (window)
                operation(*window);
        };
    };
    // Read once, so that the paste flag and title describe the same content. This runs for each
    // record built, which is why the light reading without the bytes is used.
    const CanvasObjectClipboardData::PasteSource clipboard =
        WorkspaceClipboardCommands::clipboardSource();
    // Needs a selected slide as well as content that can be pasted, so the order counts:
    // `canEditSelectedSlide` was set by `commandFlags`.
    record.canPasteOnSlide = record.canEditSelectedSlide && clipboard.canPaste();
    record.pasteTitle = CanvasObjectClipboardData::pasteTitle(clipboard);
    record.cutSelectedObjects = onWindow(&WorkspaceClipboardCommands::cutSelectedObjects);
    record.copySelectedObjects = onWindow(&WorkspaceClipboardCommands::copySelectedObjects);
    // `paste` has two overloads, and the cast picks the one that reads the system clipboard.
    // Without it the address would be ambiguous.
    record.pasteOnSlide =
        onWindow(static_cast<void (*)(View&)>(&WorkspaceClipboardCommands::paste));
    record.toggleSelectedObjectsVisibility = onContext(&Objects::toggleSelectedObjectsVisibility);
    record.editSelectedText = onWindow(&CanvasWindowBindings::editSelectedText);
    record.showSlideBackground = onWindow(&CanvasWindowBindings::showSlideBackground);
    record.setGuideMode = commandWith<GuideMode>(window, &Slides::setGuideMode);
    record.setGlobalEntryTransition =
        commandWith<SlideTransition>(window, &Slides::setGlobalEntryTransition);
    record.setGlobalExitTransition =
        commandWith<SlideTransition>(window, &Slides::setGlobalExitTransition);
    record.setGlobalPanDirection =
        commandWith<VideoPanDirection>(window, &Slides::setGlobalPanDirection);
    record.chooseAudioTrack = chooseAudioTrackCommand(window);
    record.removeAudioTrack = onContext(&Slides::removeAudioTrack);
    return record;
}

DocumentMenuContext documentMenuContext(NativeWorkspaceView& window)
{
    // Copied into the closures below. It turns null when the window is destroyed, so each one that
    // uses the window's members tests it first.
    const QPointer<NativeWorkspaceView> guard(&window);
    const WorkspaceStandardActions& actions = window.standardActions();
    DocumentMenuContext context;
    // Runs whenever the menu asks, so flags are as fresh as the request. Once the window is gone
    // it answers nothing.
    context.focused.workspaceCommandActions = [guard]() -> std::optional<WS> {
        if (!guard)
            return std::nullopt;
        return workspaceCommandActions(*guard);
    };
    context.focused.storyboardCommandActions =
        [guard]() -> std::optional<StoryboardCommandActions> {
        // The content view is tested as well, since a window may be without one at the time of
        // asking. The menu then gets no storyboard record.
        if (!guard || !guard->contentView())
            return std::nullopt;
        return guard->contentView()->storyboardCommandActions();
    };
    context.focused.canvasObjectCycleCommandActions =
        [guard]() -> std::optional<CanvasObjectCycleCommandActions> {
        if (!guard || !guard->contentView())
            return std::nullopt;
        return guard->contentView()->canvasObjectCycleCommandActions();
    };

    ApplicationCommandActions& app = context.application;
    // A missing action gives an empty function, so the menu can tell that there is nothing to
    // call. An action that exists now but is destroyed later is caught by its own `QPointer`, and
    // the call does nothing.
    const auto trigger = [](QAction* action) -> std::function<void()> {
        if (!action)
            return {};
        return [action = QPointer<QAction>(action)] { forward(action); };
    };
    app.newDocument = trigger(actions.newDocument);
    app.newFromStartAssistant = trigger(actions.startAssistant);
    app.openDocument = trigger(actions.open);
    // Both open items trigger the same action, and so do the two start assistant items. Changing
    // that action changes both entries of the pair.
    app.openProject = trigger(actions.open);
    app.importWebProject = trigger(actions.importWebProject);
    app.showAbout = trigger(actions.about);
    app.checkForUpdates = trigger(actions.checkForUpdates);
    // The enabled state is read on each call and not stored, so it follows the action. A missing
    // or destroyed action counts as not available.
    app.canCheckForUpdates = [action = QPointer<QAction>(actions.checkForUpdates)] {
        return action && action->isEnabled();
    };
    app.showHelp = trigger(actions.help);
    app.showStartAssistant = trigger(actions.startAssistant);
    app.showSettings = trigger(actions.settings);
    app.quit = trigger(actions.quit);
    app.openLink = [guard](const QString& url) { ExternalLinks::open(QUrl(url), guard); };
    // The list is fetched at each call, so files opened since the menu was built appear. Without a
    // window or controller it is empty.
    app.recentDocuments = [guard] {
        return guard && guard->controller() ? guard->controller()->recentDocuments()
                                            : QStringList();
    };
    app.openRecentDocument = [guard](const QString& path) {
        if (guard && guard->controller())
            ProjectOpenCommand::openProject(*guard->controller(), path, guard);
    };
    app.clearRecentDocuments = [guard] {
        if (guard && guard->controller())
            guard->controller()->clearRecentDocuments();
    };

    // Filled in as a local and copied into the context near the end, so a field set after that
    // copy would not reach the menu.
    DocumentWindowCommandActions document;
    document.save = [guard] {
        if (guard)
            guard->save();
    };
    document.saveAs = [guard] {
        if (guard)
            guard->saveAs();
    };
    document.closeWindow = [guard] {
        if (guard)
            guard->close();
    };
    document.undo = [guard] {
        if (guard)
            guard->undo();
    };
    document.redo = [guard] {
        if (guard)
            guard->redo();
    };
    // Whether there is something to undo is tested before the title is asked for. Nothing is
    // returned otherwise, which the menu reads as no step to offer.
    document.undoMenuItemTitle = [guard]() -> std::optional<QString> {
        if (!guard || !guard->undoManager().canUndo())
            return std::nullopt;
        return guard->undoManager().undoMenuItemTitle();
    };
    document.redoMenuItemTitle = [guard]() -> std::optional<QString> {
        if (!guard || !guard->undoManager().canRedo())
            return std::nullopt;
        return guard->undoManager().redoMenuItemTitle();
    };
    context.document = document;
    DocumentMenuBar::useStoredSnappingPreference(context);
    return context;
}

// The context is built once, at installation. Later changes reach the menu through the functions
// in it, so the bar need not be installed again after an edit.
DocumentMenuBar* installDocumentMenuBar(NativeWorkspaceView& window)
{
    return DocumentMenuBar::install(&window, documentMenuContext(window));
}

} // namespace WorkspaceCommandWiring
