/*
 * Turns a window's object selection into clipboard content, and clipboard content back into
 * objects on the shown slide. Copying captures the chosen objects together with the project's
 * managed files and adds a rendered picture of them. Pasting sorts the data by kind and branches
 * on it; raw picture bytes are first written to a file, so that they and copied image files go
 * through the same import in `placeImages`. Objects that a paste adds become the new selection.
 */
#include "BrelvoMac/WorkspaceClipboardCommands.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMimeData>
#include <QSaveFile>
#include <QTemporaryDir>

#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/Stock/LocalImageImportProgress.h"
#include "BrelvoMac/Stock/LocalImageImporter.h"
#include "BrelvoMac/WorkspaceAlert.h"
#include "model/ProjectMutationsObjects.h"
#include "model/UndoManager.h"

namespace WorkspaceClipboardCommands {

namespace {

// These are free functions with no class to supply a translation context, so the context is named
// here. Renaming it would cut the strings off from their existing translations.
QString tr(const char* text)
{
    return QCoreApplication::translate("WorkspaceClipboardCommands", text);
}

const Slide* shownSlide(const NativeWorkspaceView& window)
{
    return window.state().selectedSlide();
}

void selectObjects(NativeWorkspaceView& window, const QList<CanvasObjectReference>& references,
                   const QString& slideId)
{
    QList<CanvasSelection> members;
    for (const CanvasObjectReference& reference : references)
        members.append(CanvasSelection::object(reference, slideId));
    window.editState()->setCanvasObjectSelectionSet(
        CanvasObjectSelectionSet::uniqueObjectSelections(members));
}

void warn(NativeWorkspaceView& window, const QString& message)
{
    // Without a user at the window the message is dropped, so a modal alert cannot hold up a
    // scripted run.
    if (window.isInteractive())
        window.alertPresenter().present(
            WorkspaceAlert::notice(WorkspaceAlert::Icon::warning, tr("Paste"), message));
}

// Pictures land in the middle of the slide, each on top. `clipboardPicture`: the one path is a
// picture the clipboard held, whose file name the user never saw.
void placeImages(NativeWorkspaceView& window, const QStringList& paths, const QString& slideId,
                 bool clipboardPicture = false)
{
    const ProjectDocumentEditor editor = window.editor();
    // The import and the overlays are one step, whatever the check's progress window does.
    UndoManager& undo = window.undoManager();
    // There must be no return between here and `endUndoGrouping`, or the group stays open and
    // takes in later edits.
    undo.beginUndoGrouping();
    const LocalImageImportResult result =
        LocalImageImporter::importFiles(paths, editor, &window, tr("Paste"));
    QList<CanvasObjectReference> placed;
    // An asset for which no overlay could be made is left out of `placed`; the loop goes on with
    // the rest, so the selection names just the overlays that exist.
    for (const QString& assetId : result.assetIds) {
        if (const auto id = editor.appendMediaOverlay(assetId, MediaOverlayKind::image, slideId))
            placed.append({CanvasObjectReferenceKind::mediaOverlay, *id});
    }
    // Named while the group is still open, so that the name belongs to this group.
    undo.setActionName(QStringLiteral("Paste Image"));
    undo.endUndoGrouping();
    // A lone refusal of a clipboard picture is told by its reason, without the made-up file name.
    // Other results go to the general report.
    if (window.isInteractive() && clipboardPicture && result.refusals.size() == 1)
        LocalImageImporter::reportRefusal(&window, tr("Paste"),
                                          tr("The picture on the clipboard cannot be pasted. %1")
                                              .arg(result.refusals.first().reason));
    else if (window.isInteractive())
        LocalImageImporter::reportRefusals(&window, tr("Paste"), result);
    if (!placed.isEmpty())
        selectObjects(window, placed, slideId);
}

void pasteImageBytes(NativeWorkspaceView& window,
                     const CanvasObjectClipboardData::PasteSource& source, const QString& slideId)
{
    // The check reads files, as Import Image does; the picture waits in a private folder.
    QTemporaryDir folder;
    // The folder is removed with its contents when this function returns, so the import has to be
    // finished with the file by then.
    if (!folder.isValid()) {
        warn(window, tr("The picture could not be read from the clipboard."));
        return;
    }
    const QString path =
        QDir(folder.path()).filePath(tr("Pasted Image") + u'.' + source.imageSuffix);
    QSaveFile file(path);
    // A short write counts as a failure too. `QSaveFile` puts the file at `path` on `commit`, so
    // the import must not start before that.
    if (!file.open(QIODevice::WriteOnly) || file.write(source.data) != source.data.size() ||
        !file.commit()) {
        warn(window, tr("The picture could not be read from the clipboard."));
        return;
    }
    placeImages(window, {path}, slideId, true);
}

} // namespace

QList<CanvasObjectReference> selectedObjects(const WorkspaceWindowState& state)
{
    const Slide* slide = state.selectedSlide();
    if (!slide)
        return {};
    // Works on a copy of the active selection. Entries that are invalid for this slide are dropped
    // before the references are listed, so callers need not check for deleted objects.
    return CanvasObjectSelectionSet{state.activeObjectSelectionSet()}
        .removingInvalidSelections(slide)
        .objectReferences(*slide);
}

CanvasObjectClipboardData::PasteSource clipboardSource()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    // The `false` asks for the light reading that leaves the bytes out. The result serves flags
    // and titles; `paste` makes its own full reading.
    return CanvasObjectClipboardData::pasteSource(clipboard ? clipboard->mimeData() : nullptr,
                                                  false);
}

void copySelectedObjects(NativeWorkspaceView& window)
{
    const Slide* slide = shownSlide(window);
    const QList<CanvasObjectReference> references = selectedObjects(window.state());
    if (!slide || references.isEmpty())
        return;
    CarouselProjectDocument& document = window.document();
    // Every picture must be in, so that the copy carries it.
    const ManagedFileMap& files = document.managedFiles();
    const Project& project = document.project();
    const std::optional<CanvasObjectClipboardContent> content =
        CanvasObjectClipboard::capture(references, slide->id, project, files);
    // If the capture gives nothing, the clipboard keeps what it held before.
    if (!content)
        return;
    const QImage picture =
        CanvasObjectClipboardData::selectionPicture(*slide, references, project, files);
    // The clipboard takes ownership of the new mime data, so nothing is deleted here.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setMimeData(CanvasObjectClipboardData::mimeData(*content, picture));
}

void cutSelectedObjects(NativeWorkspaceView& window)
{
    const Slide* slide = shownSlide(window);
    const QList<CanvasObjectReference> references = selectedObjects(window.state());
    if (!slide || references.isEmpty())
        return;
    copySelectedObjects(window);
    const QString slideId = slide->id;
    // `references` was gathered before the edit and is a list of its own, so deleting objects from
    // the envelope does not disturb the loop.
    window.editor().perform(QStringLiteral("Cut"), [&](ProjectEnvelope& envelope) {
        for (const CanvasObjectReference& reference : references)
            ProjectMutations::deleteObject(reference, slideId, envelope);
    });
    // The selection still names the objects just deleted, so it is cleared after the edit.
    window.editState()->clearCanvasSelection();
}

void paste(NativeWorkspaceView& window)
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    paste(window, clipboard ? clipboard->mimeData() : nullptr);
}

void paste(NativeWorkspaceView& window, const QMimeData* data)
{
    using CanvasObjectClipboardData::PasteKind;
    // The target slide is fixed once at the start, so the objects and their selection go to the
    // same slide whatever is shown by the time the work ends.
    const std::optional<QString> slideId = window.state().resolvedSelectedSlideId();
    if (!slideId)
        return;
    const CanvasObjectClipboardData::PasteSource source =
        CanvasObjectClipboardData::pasteSource(data);
    switch (source.kind) {
    case PasteKind::objects: {
        const auto content = CanvasObjectClipboard::decode(source.data);
        if (!content) {
            warn(window, content.error().description());
            return;
        }
        const ProjectDocumentEditor editor = window.editor();
        // The library's files the pasted media are compared with are hashed off the window's
        // thread first.
        if (!LocalImageImportProgress::readyPastedMedia(&window, tr("Paste"),
                                                        editor.libraryContents(), content->media))
            return;
        if (const auto pasted = editor.pasteCanvasObjects(*content, *slideId))
            selectObjects(window, *pasted, *slideId);
        return;
    }
    case PasteKind::image:
        pasteImageBytes(window, source, *slideId);
        return;
    case PasteKind::imageFiles:
        placeImages(window, source.imagePaths, *slideId);
        return;
    case PasteKind::text:
        if (const auto id = window.editor().pasteTextBlock(source.text, *slideId))
            selectObjects(window, {{CanvasObjectReferenceKind::textBlock, *id}}, *slideId);
        return;
    // Nothing to place and no message. The kinds are listed without a `default`, which lets the
    // compiler point out a kind added later.
    case PasteKind::unsupported:
    case PasteKind::empty:
        return;
    }
}

} // namespace WorkspaceClipboardCommands
