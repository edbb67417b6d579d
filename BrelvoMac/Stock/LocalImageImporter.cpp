/*
 * Brings picked or pasted image files into the project: the paths are checked off the GUI thread,
 * and the files that pass go to the editor in a single call. The picking entry points share
 * pickFiles, which asks the open panel and then calls checkFiles; the importFiles that takes paths
 * starts at checkFiles. Both routes end in the file-local importFiles, which matches the editor's
 * ids back to the files and fills the result. A cancel, at the panel or during the work, leaves
 * that result empty.
 */
#include "BrelvoMac/Stock/LocalImageImporter.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "BrelvoMac/FileDialogSetup.h"
#include "BrelvoMac/Stock/LocalImageImportProgress.h"
#include "model/AssetIdentity.h"
#include "model/ProjectDocumentEditor.h"
#include "rendering/HeifPhotoConversion.h"
#include "rendering/LocalImageCheck.h"

namespace LocalImageImporter {

namespace {

const QString kKind = QStringLiteral("images");

QString tr(const char* text)
{
    return QCoreApplication::translate("LocalImageImporter", text);
}

OpenPanel& installedPanel()
{
    static OpenPanel panel;
    return panel;
}

RefusalAlert& installedAlert()
{
    static RefusalAlert alert;
    return alert;
}

ImageCheck& installedCheck()
{
    static ImageCheck check;
    return check;
}

// Sets either both dimensions or the refusal, so later steps can take an empty refusal to mean
// that the size is there.
ImportedImageFile describedFile(const QString& path,
                                const Expected<MediaPixelDimensions, QString>& checked)
{
    ImportedImageFile file{path, QFileInfo(path).fileName(), std::nullopt, std::nullopt,
                           std::nullopt};
    if (checked) {
        file.width = checked->width;
        file.height = checked->height;
    } else {
        file.refusal = checked.error();
    }
    return file;
}

// Runs on the check's thread: the installed check is only ever replaced by tests, between
// imports.
ImportedImageFile importedFile(const QString& path, const ImageCheck& check)
{
    return describedFile(path, check ? check(path) : LocalImageCheck::check(path));
}

// The picture a HEIC or AVIF photo was converted into, stored under the photo's name with the
// picture's extension; it passes the intake as any picked file does.
std::optional<LoadedLocalImage> convertedImage(const ImportedImageFile& file,
                                               const HeifPhotoConversion::ConvertedPhoto& photo)
{
    // Bytes the intake turns down give no image and set no refusal; importFiles then reports its
    // general reason.
    if (!MediaIntakePolicy::stillImage().validate(photo.data))
        return std::nullopt;
    // The hash is taken over the converted bytes, not the photo's own, because the converted bytes
    // are what the editor receives.
    return LoadedLocalImage{HeifPhotoConversion::convertedFilename(file.filename, photo),
                            photo.data, AssetIdentity::sha256Hex(photo.data), photo.width,
                            photo.height};
}

std::optional<QStringList> runFileDialog(QWidget* parent, const ImageOpenPanelRequest& request)
{
    // What the still-image intake accepts, not every format Qt happens to read.
    // HEIC and AVIF photos are converted to JPEG or PNG as they come in.
    const QString patterns = QStringLiteral("*.jpg *.jpeg *.png *.webp *.tif *.tiff *.heic *.heif "
                                            "*.avif *.JPG *.JPEG *.HEIC *.HEIF *.AVIF");
    QFileDialog dialog(parent, request.title);
    FileDialogSetup::prepare(dialog, kKind, request.message);
    dialog.setFileMode(request.allowsMultipleSelection ? QFileDialog::ExistingFiles
                                                       : QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // The filters shape what the dialog lists, not what may be picked: All Files lets other
    // formats through, and the check that follows decides.
    dialog.setNameFilters({tr("Images (%1)").arg(patterns), tr("All Files (*)")});
    dialog.setLabelText(QFileDialog::Accept, request.prompt);
    // Window modality blocks the parent's window; with no parent there is none to block, so the
    // whole application is blocked instead.
    dialog.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    if (FileDialogSetup::exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    FileDialogSetup::remember(dialog, kKind, dialog.selectedFiles().constFirst());
    return dialog.selectedFiles();
}

// Runs on the work's thread: the check, then the bytes read again under the intake and hashed,
// so that the edit afterwards only compares and stores.
CheckedImageFile checkedFile(const QString& path, const ImageCheck& check)
{
    Expected<MediaPixelDimensions, QString> size = MediaPixelDimensions{};
    std::optional<HeifPhotoConversion::ConvertedPhoto> converted;
    // An installed check reports a size and nothing more, so converted stays empty and the file's
    // own bytes are loaded below, even for a HEIC photo.
    if (check) {
        size = check(path);
    } else if (auto found = LocalImageCheck::checkFile(path)) {
        size = found->size;
        converted = std::move(found->converted); // a phone photo, converted once by the check
    } else {
        size = Unexpected(found.error());
    }
    CheckedImageFile checked{describedFile(path, size), std::nullopt};
    const ImportedImageFile& file = checked.file;
    if (file.refusal)
        return checked;
    // Either source can come back empty although the check passed. The file then has neither image
    // nor refusal, a state importFiles has to expect.
    checked.image =
        converted ? convertedImage(file, *converted)
                  : AssetImport::loadLocalImage(file.path, file.filename, file.width, file.height);
    return checked;
}

std::optional<QList<CheckedImageFile>> checkFiles(const ProjectDocumentEditor& editor,
                                                  QWidget* parent, const QString& title,
                                                  const QStringList& paths)
{
    return LocalImageImportProgress::run(
        parent, title, paths,
        [check = installedCheck()](const QString& path) { return checkedFile(path, check); },
        LocalImageImportProgress::libraryStep(editor.libraryContents()));
}

std::optional<QList<CheckedImageFile>> pickFiles(const ProjectDocumentEditor& editor,
                                                 QWidget* parent, const QString& title,
                                                 const QString& message, bool multiple)
{
    const ImageOpenPanelRequest request{message, multiple, tr("Import"), title};
    const OpenPanel& panel = installedPanel();
    const std::optional<QStringList> paths =
        panel ? panel(parent, request) : runFileDialog(parent, request);
    if (!paths)
        return std::nullopt;
    // A single pick keeps the first path even if the panel returned more: {a, b} becomes {a}. An
    // empty list stays empty through mid(), so callers test for that before taking the first
    // entry.
    return checkFiles(editor, parent, title, multiple ? *paths : paths->mid(0, 1));
}

// The files that passed their checks, brought in as one edit; the others are named in the
// result. The asset ids in the files' order, none for a refused file.
QList<std::optional<QString>> importFiles(const QList<CheckedImageFile>& files,
                                          const ProjectDocumentEditor& editor,
                                          LocalImageImportResult& result)
{
    // Holds the passed files without gaps, so positions differ from those in files. With A passed,
    // B refused and C passed it is [A, C]; if the editor answers [idA, idC], the loop below
    // returns [idA, none, idC].
    QList<LoadedLocalImage> images;
    for (const CheckedImageFile& checked : files) {
        if (checked.image)
            images.append(*checked.image);
    }
    const QList<std::optional<QString>> imported = editor.importLocalImages(images);
    QList<std::optional<QString>> ids;
    qsizetype next = 0;
    for (const CheckedImageFile& checked : files) {
        // next moves on only for a file that was sent to the editor, which keeps the two lists in
        // step; value() gives none should the answer be shorter.
        const std::optional<QString> id =
            checked.image ? imported.value(next++, std::nullopt) : std::nullopt;
        ids.append(id);
        if (id) {
            result.assetIds.append(*id);
            continue;
        }
        const QString& filename = checked.file.filename;
        // With no refusal the check passed, but either loading gave no image or the editor gave no
        // id; both cases get this wording.
        const QString reason =
            checked.file.refusal.value_or(tr("It could not be added to the project: it changed "
                                             "or went away while it was read. Try again."));
        result.rejectedFilenames.append(filename);
        result.refusals.append({filename, reason});
    }
    return ids;
}

} // namespace

void setOpenPanel(OpenPanel panel)
{
    installedPanel() = std::move(panel);
}

void setImageCheck(ImageCheck check)
{
    installedCheck() = std::move(check);
}

QList<ImportedImageFile> importedFiles(const QStringList& paths)
{
    QList<ImportedImageFile> files;
    for (const QString& path : paths)
        files.append(importedFile(path, installedCheck()));
    return files;
}

LocalImageImportResult importImage(const QString& slideId, const ProjectDocumentEditor& editor,
                                   QWidget* parent)
{
    LocalImageImportResult result;
    const auto files = pickFiles(editor, parent, tr("Import Image"),
                                 tr("Choose a local image for the selected slide."), false);
    // Covers a cancel as well as a panel that returned no paths. constFirst() below needs an
    // element, and importFiles returns one entry per file.
    if (!files || files->isEmpty())
        return result;
    // The slide is touched only when there is an id, so a refused file leaves its present image in
    // place.
    if (const auto id = importFiles(*files, editor, result).constFirst())
        editor.setSlideAsset(*id, slideId);
    return result;
}

LocalImageImportResult importImage(const QString& cellId, const QString& slideId,
                                   const ProjectDocumentEditor& editor, QWidget* parent)
{
    LocalImageImportResult result;
    const auto files = pickFiles(editor, parent, tr("Import Image"),
                                 tr("Choose a local image for the selected collage cell."), false);
    if (!files || files->isEmpty())
        return result;
    if (const auto id = importFiles(*files, editor, result).constFirst())
        editor.setCollageCellAsset(*id, cellId, slideId);
    return result;
}

LocalImageImportResult importImagesToLibrary(const ProjectDocumentEditor& editor, QWidget* parent)
{
    LocalImageImportResult result;
    const auto files =
        pickFiles(editor, parent, tr("Import Assets"),
                  tr("Choose one or more images to add to the project library."), true);
    if (files)
        importFiles(*files, editor, result);
    return result;
}

LocalImageImportResult importFiles(const QStringList& paths, const ProjectDocumentEditor& editor,
                                   QWidget* parent, const QString& title)
{
    LocalImageImportResult result;
    // After a cancel the result has no refusals either, so reportRefusals() shows nothing for it.
    if (const auto files = checkFiles(editor, parent, title, paths))
        importFiles(*files, editor, result);
    return result;
}

QString rejectionMessage(const QList<LocalImageRefusal>& refusals)
{
    // Both values go into one arg() call, which fills the places in a single pass; a file name
    // that itself contains %2 is therefore shown as it is.
    if (refusals.size() == 1)
        return tr("The file \u201C%1\u201D cannot be imported. %2")
            .arg(refusals.first().filename, refusals.first().reason);
    QStringList lines{tr("%1 files cannot be imported:").arg(refusals.size())};
    for (const LocalImageRefusal& refusal : refusals)
        lines.append(tr("\u201C%1\u201D: %2").arg(refusal.filename, refusal.reason));
    return lines.join(QLatin1Char('\n'));
}

void reportRefusals(QWidget* parent, const QString& title, const LocalImageImportResult& result)
{
    if (!result.refusals.isEmpty())
        reportRefusal(parent, title, rejectionMessage(result.refusals));
}

void reportRefusal(QWidget* parent, const QString& title, const QString& message)
{
    // The condition tests the function itself: an empty alert counts as false, and the message box
    // is shown.
    if (const RefusalAlert& alert = installedAlert())
        alert(parent, title, message);
    else
        QMessageBox::warning(parent, title, message);
}

void setRefusalAlert(RefusalAlert alert)
{
    installedAlert() = std::move(alert);
}

} // namespace LocalImageImporter
