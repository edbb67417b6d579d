/*
 * Moves components between package files, the project and the global library, asking and reporting
 * through the callbacks in ComponentTransferDialogs. Both ways into the project, from a file or
 * from components in hand, meet in importPackage, which checks the package in the background, asks
 * its questions and only then calls the editor. Saving to the global library asks the same
 * conflict question but goes straight to the store. An empty result means cancelled or failed;
 * failures have been shown by then, so callers need not report them.
 */
#include "BrelvoMac/Components/ComponentLibraryTransfer.h"

#include <QCoreApplication>
#include <QSaveFile>

#include <memory>
#include <utility>

#include "BrelvoMac/Components/ComponentImportPreflightDialog.h"
#include "model/CanvasComponentPackage.h"
#include "model/GlobalComponentLibraryStore.h"
#include "model/ProjectDocumentEditor.h"

namespace ComponentLibraryTransfer {

namespace {

// Free functions have no class to supply a translation context, so it is fixed here. Strings
// belonging to another context call translate() directly.
QString tr(const char* text)
{
    return QCoreApplication::translate("ComponentLibraryTransfer", text);
}

QString importFailedTitle()
{
    return tr("Component Import Failed");
}

QString exportFailedTitle()
{
    return tr("Component Export Failed");
}

QString saveFailedTitle()
{
    return tr("Save to Global Library Failed");
}

ComponentDependencyEnvironment environmentOf(const ComponentTransferDialogs& dialogs)
{
    // The callback is optional; without it the checks run against a default environment.
    return dialogs.environment ? dialogs.environment() : ComponentDependencyEnvironment{};
}

// One pure step of an import through the dialogs' background runner; none after a cancel. The
// step owns its inputs: after a cancel it is told to stop and ends unobserved.
template <class Result>
std::optional<Result> inBackground(const ComponentTransferDialogs& dialogs, const QString& label,
                                   std::function<Result(std::stop_token)> step)
{
    // Without a runner the step runs right here, with a default stop token that never asks it to
    // stop.
    if (!dialogs.runInBackground)
        return step({});
    // Shared between this call and the step: after a cancel this function returns while the step
    // may still be running, and its late result must land in storage that still exists.
    auto result = std::make_shared<std::optional<Result>>();
    if (!dialogs.runInBackground(label, [result, step = std::move(step)](std::stop_token stop) {
            *result = step(stop);
        }))
        return std::nullopt;
    return std::move(*result);
}

using PackageRead = Expected<ComponentPackageRead, CanvasComponentTransferError>;

// The package's bytes: those of a file, read in the background, or ones in hand.
struct PackageSource
{
    QString path;
    QByteArray bytes;
};

// The file read, the preflight, the review, the font mapping, the conflict question, the import
// and its report. The bytes are read once, in the background, for both the preflight and the
// import, and are let go of there once parsed. The components of a given package are imported
// as they are rather than as read back from its bytes.
std::optional<CanvasComponentImportResult>
importPackage(PackageSource source, const std::optional<CanvasComponentPackage>& given,
              const ProjectDocumentEditor& editor, const QString& sourceName,
              const ComponentTransferDialogs& dialogs)
{
    // The trial import reads only the project's library.
    ProjectEnvelope envelope;
    // A copy of the project goes with the step, so the background check does not touch the editor.
    envelope.state.project = editor.currentProject();
    // Held apart from the step, which the runner may copy, so that the one copy can be dropped.
    auto held = std::make_shared<PackageSource>(std::move(source));
    // The captures are evaluated before the runner starts, so the environment callback is called
    // on the caller's thread and not in the background.
    std::optional<PackageRead> read = inBackground<PackageRead>(
        dialogs, tr("Checking the components..."),
        [held, envelope = std::move(envelope),
         environment = environmentOf(dialogs)](std::stop_token stop) -> PackageRead {
            // Emptying the shared source makes this local the owner of the bytes, so they are not
            // kept alive by copies of the step.
            PackageSource taken = std::exchange(*held, PackageSource());
            // A path means the bytes are still to be read; an empty one means they came with the
            // source. A failed read is returned in the same error type as a failed check, so both
            // are reported in one place below.
            if (!taken.path.isEmpty()) {
                auto bytes = CanvasComponentPackageCodec::readFileBytes(
                    taken.path, CanvasComponentPackageCodec::FinalLink::followed, stop);
                if (!bytes.hasValue())
                    return Unexpected(bytes.error());
                taken.bytes = std::move(bytes).value();
            }
            return ComponentPackagePreflight::read(std::move(taken.bytes), envelope, environment,
                                                   stop);
        });
    // Two different endings: no value at all is a cancel and stays silent, while a value holding
    // an error is shown.
    if (!read)
        return std::nullopt;
    if (!read->hasValue()) {
        showError(read->error(), importFailedTitle(), dialogs);
        return std::nullopt;
    }
    ComponentPackageRead& package = read->value();
    const ComponentPackagePreflight& preflight = package.preflight;
    // The review comes before packageError is looked at, so the user sees the preflight even for a
    // package that cannot be imported.
    const ComponentImportPreflightDecision decision =
        ComponentImportPreflightDialog::run(preflight, dialogs);
    if (!decision.shouldImport)
        return std::nullopt;

    // A given package brings its own components, so an error in reading them back from the bytes
    // does not matter to it.
    if (!given && package.packageError) {
        showError(*package.packageError, importFailedTitle(), dialogs);
        return std::nullopt;
    }
    // The font mappings chosen in the review are applied here, before the editor sees the
    // components. Read components are moved out of the package, which leaves the preflight
    // referenced below intact.
    const QList<CanvasComponent> components = ComponentPackagePreflight::components(
        given ? given->components : std::exchange(package.components, {}), decision.fontMappings);

    // Stands when the trial import met no duplicates, in which case the user is not asked. With 2
    // duplicates the question appears, and closing it abandons the import.
    CanvasComponentImportConflictPolicy policy = CanvasComponentImportConflictPolicy::skip;
    if (const qint64 duplicates = preflight.importResult.skippedDuplicateCount; duplicates > 0) {
        const auto chosen = conflictPolicy(duplicates, preflight.conflictingComponentNames,
                                           ComponentTransferTexts::projectLibrary(), dialogs);
        if (!chosen)
            return std::nullopt;
        policy = *chosen;
    }

    // The first step that can change the project; each earlier return leaves before it.
    const auto result = editor.importComponents(components, policy);
    if (!result.hasValue()) {
        showError(result.error(), importFailedTitle(), dialogs);
        return std::nullopt;
    }
    showInfo(ComponentTransferTexts::importResultTitle(result.value()),
             ComponentTransferTexts::importResultMessage(result.value(), sourceName), dialogs);
    // Reached even if nothing was imported, so callers that need a new component must look at
    // importedIds.
    return result.value();
}

} // namespace

void showInfo(const QString& title, const QString& message, const ComponentTransferDialogs& dialogs)
{
    dialogs.alerts.present(
        WorkspaceAlert::notice(WorkspaceAlert::Icon::information, title, message));
}

void showErrorText(const QString& text, const QString& title,
                   const ComponentTransferDialogs& dialogs)
{
    dialogs.alerts.present(WorkspaceAlert::notice(WorkspaceAlert::Icon::warning, title, text));
}

std::optional<CanvasComponentImportConflictPolicy>
conflictPolicy(qint64 matchingCount, const QStringList& conflictingNames,
               const ComponentTransferTexts::ConflictDestination& destination,
               const ComponentTransferDialogs& dialogs)
{
    WorkspaceAlert alert;
    alert.icon = WorkspaceAlert::Icon::information;
    alert.title = tr("Resolve Component Conflicts");
    alert.informativeText =
        ComponentTransferTexts::conflictMessage(matchingCount, conflictingNames, destination);
    // The order matters: present() answers with an index into this list, and defaultButton,
    // escapeButton and the switch below all count on it. Return picks 0, the choice that
    // overwrites nothing, and Escape picks 3.
    alert.buttons = {{tr("Skip Matches"), WorkspaceAlert::Role::accept},
                     {tr("Replace Saved"), WorkspaceAlert::Role::accept},
                     {tr("Keep Both"), WorkspaceAlert::Role::accept},
                     {tr("Cancel"), WorkspaceAlert::Role::reject}};
    alert.defaultButton = 0;
    alert.escapeButton = 3;
    switch (dialogs.alerts.present(alert)) {
    case 0:
        return CanvasComponentImportConflictPolicy::skip;
    case 1:
        return CanvasComponentImportConflictPolicy::replace;
    case 2:
        return CanvasComponentImportConflictPolicy::keepBoth;
    // Cancel, and any answer outside the list, becomes no policy, which callers treat as giving up
    // the whole operation.
    default:
        return std::nullopt;
    }
}

void exportComponents(const QList<CanvasComponent>& components, const QString& suggestedName,
                      const ComponentTransferDialogs& dialogs)
{
    // The package is built and encoded before a file is asked for, so components that cannot be
    // exported are reported without the user choosing a name first.
    const auto package = CanvasComponentPackage::make(components);
    if (!package.hasValue()) {
        showError(package.error(), exportFailedTitle(), dialogs);
        return;
    }
    const auto bytes = CanvasComponentPackageCodec::encode(package.value());
    if (!bytes.hasValue()) {
        showError(bytes.error(), exportFailedTitle(), dialogs);
        return;
    }
    if (!dialogs.chooseExportFile)
        return;
    const QString title = components.size() == 1 ? tr("Export Component") : tr("Export Components");
    const std::optional<QString> path =
        dialogs.chooseExportFile(title, ComponentTransferTexts::exportFileName(suggestedName));
    // A dismissed file dialog is a cancel, not an error, whether it gives no path or an empty one.
    if (!path || path->isEmpty())
        return;
    // QSaveFile writes to a temporary file and replaces the target only in commit(). A failed
    // open, a short write or a failed commit therefore leaves an existing file as it was, and all
    // three are reported as the same write error.
    QSaveFile file(*path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.value()) != bytes.value().size() ||
        !file.commit())
        showError(CanvasComponentTransferError{CanvasComponentPackageFileError{
                      CanvasComponentPackageFileError::Reason::writeFailed, *path, 0}},
                  exportFailedTitle(), dialogs);
}

void importComponents(const ProjectDocumentEditor& editor, const ComponentTransferDialogs& dialogs)
{
    if (!dialogs.chooseImportFile)
        return;
    const std::optional<QString> path = dialogs.chooseImportFile();
    if (!path || path->isEmpty())
        return;
    // No package is given, so the components come from what is read from the file. The result can
    // be dropped because importPackage has already told the user how it went.
    importPackage({*path, {}}, std::nullopt, editor, tr("package"), dialogs);
}

std::optional<CanvasComponentImportResult>
importComponents(const QList<CanvasComponent>& components, const ProjectDocumentEditor& editor,
                 const QString& sourceName, const ComponentTransferDialogs& dialogs)
{
    // Components in hand are packed and encoded so that they pass the same preflight as a file.
    // The package goes along with its bytes: the bytes are checked, the package's own components
    // are imported.
    const auto package = CanvasComponentPackage::make(components);
    if (!package.hasValue()) {
        showError(package.error(), importFailedTitle(), dialogs);
        return std::nullopt;
    }
    auto bytes = CanvasComponentPackageCodec::encode(package.value());
    if (!bytes.hasValue()) {
        showError(bytes.error(), importFailedTitle(), dialogs);
        return std::nullopt;
    }
    return importPackage({{}, std::move(bytes).value()}, package.value(), editor, sourceName,
                         dialogs);
}

std::optional<CanvasComponentImportResult>
saveComponentToGlobalLibrary(const CanvasComponent& component, GlobalComponentLibraryStore& store,
                             const ComponentTransferDialogs& dialogs)
{
    // Asked before saving, because the policy has to be known when saveComponent is called. A
    // store that cannot answer ends the save here.
    const auto conflict = store.conflict(component);
    if (!conflict.hasValue()) {
        showError(conflict.error(), saveFailedTitle(), dialogs);
        return std::nullopt;
    }
    // Used as it stands when no names match; otherwise the user's choice replaces it, and a cancel
    // leaves the store unsaved.
    CanvasComponentImportConflictPolicy policy = CanvasComponentImportConflictPolicy::skip;
    if (const QStringList& names = conflict.value().matchingNames; !names.isEmpty()) {
        const auto chosen =
            conflictPolicy(names.size(), names, ComponentTransferTexts::globalLibrary(), dialogs);
        if (!chosen)
            return std::nullopt;
        policy = *chosen;
    }
    const auto saved = store.saveComponent(component, policy);
    if (!saved.hasValue()) {
        showError(saved.error(), saveFailedTitle(), dialogs);
        return std::nullopt;
    }
    showInfo(ComponentTransferTexts::globalSaveTitle(saved.value()),
             ComponentTransferTexts::globalSaveMessage(saved.value()), dialogs);
    return saved.value();
}

std::optional<CanvasComponentImportResult>
addGlobalComponentToProject(const CanvasComponent& component, const ProjectDocumentEditor& editor,
                            const ComponentTransferDialogs& dialogs)
{
    auto result = importComponents(
        {component}, editor,
        QCoreApplication::translate("ComponentsDestinationView", "global library"), dialogs);
    // An import can succeed without adding anything, for example when matches are skipped. That
    // also counts as none here, so a returned result has at least one imported id.
    if (!result || result->importedIds.isEmpty())
        return std::nullopt;
    return result;
}

void deleteGlobalComponent(const CanvasComponent& component, GlobalComponentLibraryStore& store,
                           const ComponentTransferDialogs& dialogs)
{
    // Removal goes by id alone and asks nothing first. Success is silent, so a caller has to
    // refresh its own list.
    const auto removed = store.removeComponent(component.id);
    if (!removed.hasValue())
        showError(removed.error(),
                  QCoreApplication::translate("ComponentsDestinationView",
                                              "Delete Global Component Failed"),
                  dialogs);
}

} // namespace ComponentLibraryTransfer
