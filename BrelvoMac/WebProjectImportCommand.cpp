/*
 * Carries one web project export from a JSON file to an open native package. run() drives the
 * steps in order on the main thread and stops at the first one that fails or is cancelled.
 * Decoding and media loading go to a worker thread through convert(), while a local event loop
 * keeps the interface painting. The conversion result then feeds both the package write and the
 * closing summary of missing assets. Nothing is written before the user has picked a destination
 * that no window has open.
 */
#include "BrelvoMac/WebProjectImportCommand.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QThread>

#include "BrelvoMac/DocumentController.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/ProjectFileDialogs.h"
#include "BrelvoMac/WorkspaceAlertDialogs.h"
#include "model/ProjectPackageStorage.h"
#include "model/SaveThroughLinks.h"
#include "stock/HttpRemoteMediaLoader.h"

namespace {

void showError(QWidget* parent, const QString& title, const QString& description)
{
    // The title serves as window title and message alike. Plain text keeps characters such as "<"
    // in file names or error descriptions from being read as markup.
    QMessageBox alert(QMessageBox::Warning, title, title, QMessageBox::Ok, parent);
    alert.setTextFormat(Qt::PlainText);
    alert.setInformativeText(description);
    WorkspaceAlertDialogs::focusDefaultButton(alert);
    alert.exec();
}

// Runs the conversion on a worker thread while the main thread keeps drawing.
Expected<ProjectAssetMaterializationResult, WebProjectImportError>
convertKeepingInterfaceResponsive(const QByteArray& bytes, const QString& baseFolder,
                                  QWidget* parent)
{
    // Starts empty because there is no result until the worker has run. The worker fills it by
    // reference, and this thread reads it only after wait().
    std::optional<Expected<ProjectAssetMaterializationResult, WebProjectImportError>> outcome;
    auto loader = std::make_shared<const HttpRemoteMediaLoader>();
    // The lambda holds references to this function's locals and arguments, so the function must
    // not return before the worker has ended.
    QThread* worker = QThread::create(
        [&] { outcome = WebProjectImportCommand::convert(bytes, baseFolder, loader); });
    // A range of 0 to 0 shows a busy bar without a percentage, as the conversion reports no
    // progress.
    QProgressDialog progress(QObject::tr("Importing the web project..."), QString(), 0, 0, parent);
    progress.setWindowModality(Qt::ApplicationModal);
    // An import that ends within 300 ms never flashes the dialog.
    progress.setMinimumDuration(300);
    progress.setCancelButton(nullptr);
    progress.setValue(0);
    QEventLoop loop;
    // Connected before the start so that the signal can't be missed. A worker that ends before the
    // loop runs leaves its quit queued in this thread, and the loop picks it up as soon as it
    // starts.
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    // Timers, painting and the queued quit still get through; clicks and keys are held back, so no
    // second command can start meanwhile.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The finished signal comes while the thread is still winding down, and deleting a QThread
    // that is still running aborts the program.
    worker->wait();
    delete worker;
    return std::move(*outcome);
}

} // namespace

Expected<ProjectAssetMaterializationResult, WebProjectImportError>
WebProjectImportCommand::convert(const QByteArray& bytes, const QString& baseFolder,
                                 std::shared_ptr<const RemoteMediaLoading> remoteLoader)
{
    // A decoding error returns before any media is looked at. Media that fail to load don't end
    // the conversion by themselves when the result lists them as unresolved; importSummary()
    // reports those.
    auto envelope = WebProjectImporter::decode(bytes);
    if (!envelope)
        return Unexpected(envelope.error());
    const ProjectAssetMaterializer materializer(std::move(remoteLoader));
    return materializer.materializeAssets(*envelope, baseFolder);
}

Expected<void, ProjectDocumentError>
WebProjectImportCommand::writeConvertedProject(const ProjectAssetMaterializationResult& result,
                                               const QString& destination)
{
    ProjectDocumentContents contents;
    contents.envelope = result.envelope;
    // The path is made absolute before links are followed. A failure here is wrapped as a storage
    // error, so the caller handles one error type for the whole write.
    const auto throughLinks =
        SaveThroughLinks::destination(QFileInfo(destination).absoluteFilePath());
    if (!throughLinks)
        return Unexpected(ProjectDocumentError::storage(throughLinks.error()));
    // No removal first: the package is swapped in only once it is complete.
    return ProjectPackageDocument::writePackage(contents, throughLinks.value());
}

QString WebProjectImportCommand::proposedPackageName(const QString& exportPath)
{
    // Only the last extension is dropped: "deck.v2.json" gives "deck.v2.brelvo".
    return QFileInfo(exportPath).completeBaseName() + QStringLiteral(".brelvo");
}

std::optional<QString>
WebProjectImportCommand::importSummary(const ProjectAssetMaterializationResult& result)
{
    // The unresolved list alone decides whether there is a summary. With 3 embedded and 2
    // unresolved assets the text names both counts and lists the 2 ids; with none unresolved the
    // embedded count goes unmentioned.
    if (result.unresolvedAssetIds.isEmpty())
        return std::nullopt;
    return QString::number(result.embeddedAssetIds.size()) +
           QStringLiteral(" image asset(s) were embedded. ") +
           QString::number(result.unresolvedAssetIds.size()) +
           QStringLiteral(" asset(s) could not be loaded:\n") +
           result.unresolvedAssetIds.join(QStringLiteral(", "));
}

NativeWorkspaceView* WebProjectImportCommand::openConvertedProject(DocumentController& controller,
                                                                   const QString& path,
                                                                   QWidget* parent)
{
    NativeWorkspaceView* window = controller.openDocumentShowingErrors(path, parent);
    if (window) {
        // The file dialogs and the progress sheet handed the activation back to the window
        // that started the import; the user goes on in the new one.
        window->raise();
        window->activateWindow();
    }
    return window;
}

void WebProjectImportCommand::presentImportSummary(const ProjectAssetMaterializationResult& result,
                                                   QWidget* parent)
{
    const auto summary = importSummary(result);
    if (!summary)
        return;
    QMessageBox alert(QMessageBox::Warning, QObject::tr("Project imported with missing images"),
                      QObject::tr("Project imported with missing images"), QMessageBox::Ok, parent);
    alert.setTextFormat(Qt::PlainText);
    alert.setInformativeText(*summary);
    WorkspaceAlertDialogs::focusDefaultButton(alert);
    alert.exec();
}

// Reads and converts before asking where to save, so an export that can't be used never leads to a
// save dialog. Cancelling either file dialog returns without an alert.
void WebProjectImportCommand::run(DocumentController& controller, QWidget* parent)
{
    const auto chosen = ProjectFileDialogs::chooseJSONFile(
        parent, QObject::tr("Import Web Project"),
        QObject::tr("Choose a Brelvo web app JSON export."), QObject::tr("Import"));
    if (!chosen)
        return;
    // Made absolute once, because the folder for relative media references and the suggested save
    // location are both taken from it.
    const QString exportPath = QFileInfo(*chosen).absoluteFilePath();

    const auto bytes = ProjectPackageStorage::readFlatFile(exportPath);
    if (!bytes) {
        showError(parent, QObject::tr("The web project could not be read."),
                  bytes.error().description());
        return;
    }
    const auto converted =
        convertKeepingInterfaceResponsive(*bytes, QFileInfo(exportPath).absolutePath(), parent);
    if (!converted) {
        showError(parent, QObject::tr("The web project could not be imported."),
                  converted.error().description());
        return;
    }

    const QString suggested = QFileInfo(exportPath).dir().filePath(proposedPackageName(exportPath));
    const auto destination = ProjectFileDialogs::choosePackageDestination(
        parent, QObject::tr("Save Imported Project"),
        QObject::tr("Save the converted native project."), suggested);
    if (!destination)
        return;
    // Has to come before the write, which would otherwise replace the package underneath the
    // window showing it.
    if (controller.windowForPath(*destination)) {
        showError(parent, QObject::tr("The converted project could not be saved."),
                  QObject::tr("“%1” is open in a window. Close it first or choose another name.")
                      .arg(QFileInfo(*destination).fileName()));
        return;
    }
    const auto written = writeConvertedProject(*converted, *destination);
    if (!written) {
        showError(parent, QObject::tr("The converted project could not be saved."),
                  written.error().description());
        return;
    }
    // The package is already on disk here, so a window that fails to open doesn't drop the
    // summary: it falls back to the parent.
    NativeWorkspaceView* opened = openConvertedProject(controller, *destination, parent);
    // The summary is about the new project: it sits on its window.
    presentImportSummary(*converted, opened ? static_cast<QWidget*>(opened) : parent);
}
