#include "BrelvoMac/Stock/LocalImageImporter.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>

#include "BrelvoMac/FileDialogSetup.h"
#include "model/MediaIntakePolicy.h"
#include "model/ProjectDocumentEditor.h"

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

std::optional<QStringList> runFileDialog(QWidget* parent, const ImageOpenPanelRequest& request)
{
    QStringList patterns;
    for (const QByteArray& suffix : QImageReader::supportedImageFormats())
        patterns.append(QStringLiteral("*.") + QString::fromLatin1(suffix));
    QFileDialog dialog(parent, request.title);
    FileDialogSetup::prepare(dialog, kKind, request.message);
    dialog.setFileMode(request.allowsMultipleSelection ? QFileDialog::ExistingFiles
                                                       : QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(tr("Images (%1)").arg(patterns.join(QLatin1Char(' '))));
    dialog.setLabelText(QFileDialog::Accept, request.prompt);
    dialog.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    FileDialogSetup::remember(dialog, kKind, dialog.selectedFiles().constFirst());
    return dialog.selectedFiles();
}

std::optional<QList<ImportedImageFile>> pickFiles(QWidget* parent, const QString& title,
                                                  const QString& message, bool multiple)
{
    const ImageOpenPanelRequest request{message, multiple, tr("Import"), title};
    const OpenPanel& panel = installedPanel();
    const std::optional<QStringList> paths =
        panel ? panel(parent, request) : runFileDialog(parent, request);
    if (!paths)
        return std::nullopt;
    return importedFiles(multiple ? *paths : paths->mid(0, 1));
}

std::optional<QString> importOne(const ImportedImageFile& file, const ProjectDocumentEditor& editor,
                                 LocalImageImportResult& result)
{
    const auto id = editor.importLocalImageAsset(file.path, file.filename, file.width, file.height);
    if (id)
        result.assetIds.append(*id);
    else
        result.rejectedFilenames.append(file.filename);
    return id;
}

} // namespace

void setOpenPanel(OpenPanel panel)
{
    installedPanel() = std::move(panel);
}

QList<ImportedImageFile> importedFiles(const QStringList& paths)
{
    QList<ImportedImageFile> files;
    const MediaIntakePolicy policy = MediaIntakePolicy::stillImage();
    for (const QString& path : paths) {
        ImportedImageFile file{path, QFileInfo(path).fileName(), std::nullopt, std::nullopt};
        if (const auto payload = policy.loadLocalFile(path);
            payload.hasValue() && payload.value().pixelDimensions) {
            file.width = payload.value().pixelDimensions->width;
            file.height = payload.value().pixelDimensions->height;
        }
        files.append(file);
    }
    return files;
}

LocalImageImportResult importImage(const QString& slideId, const ProjectDocumentEditor& editor,
                                   QWidget* parent)
{
    LocalImageImportResult result;
    const auto files = pickFiles(parent, tr("Import Image"),
                                 tr("Choose a local image for the selected slide."), false);
    if (!files || files->isEmpty())
        return result;
    if (const auto id = importOne(files->first(), editor, result))
        editor.setSlideAsset(*id, slideId);
    return result;
}

LocalImageImportResult importImage(const QString& cellId, const QString& slideId,
                                   const ProjectDocumentEditor& editor, QWidget* parent)
{
    LocalImageImportResult result;
    const auto files = pickFiles(parent, tr("Import Image"),
                                 tr("Choose a local image for the selected collage cell."), false);
    if (!files || files->isEmpty())
        return result;
    if (const auto id = importOne(files->first(), editor, result))
        editor.setCollageCellAsset(*id, cellId, slideId);
    return result;
}

LocalImageImportResult importImagesToLibrary(const ProjectDocumentEditor& editor, QWidget* parent)
{
    LocalImageImportResult result;
    const auto files =
        pickFiles(parent, tr("Import Assets"),
                  tr("Choose one or more images to add to the project library."), true);
    if (!files)
        return result;
    for (const ImportedImageFile& file : *files)
        importOne(file, editor, result);
    return result;
}

QString rejectionMessage(const QStringList& rejectedFilenames)
{
    if (rejectedFilenames.size() == 1)
        return tr("The file \u201C%1\u201D is not an image that can be imported.")
            .arg(rejectedFilenames.first());
    return tr("%1 files are not images that can be imported: %2")
        .arg(QString::number(rejectedFilenames.size()),
             rejectedFilenames.join(QStringLiteral(", ")));
}

} // namespace LocalImageImporter
