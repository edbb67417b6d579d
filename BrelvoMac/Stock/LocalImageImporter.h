#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class ProjectDocumentEditor;
class QWidget;

// One picked file with the pixel size its metadata tells, when it tells one.
struct ImportedImageFile
{
    QString path;
    QString filename;
    std::optional<qint64> width;
    std::optional<qint64> height;

    bool operator==(const ImportedImageFile&) const = default;
};

// What the open panel is asked for.
struct ImageOpenPanelRequest
{
    QString message;
    bool allowsMultipleSelection = false;
    QString prompt; // the default button
    QString title;  // the dialog's window title; the message goes in its label

    bool operator==(const ImageOpenPanelRequest&) const = default;
};

// What one import did: the ids of the assets used, and the names of the files refused.
struct LocalImageImportResult
{
    QStringList assetIds;
    QStringList rejectedFilenames;

    bool operator==(const LocalImageImportResult&) const = default;
};

// Picks image files with the open panel and brings them into the project: as a slide's image,
// as a collage cell's image, or into the asset library only. The editor's import is the
// decisive check: a file it refuses changes nothing and is named in the result.
namespace LocalImageImporter {

// The chosen absolute paths in the panel's order; none when cancelled.
using OpenPanel =
    std::function<std::optional<QStringList>(QWidget* parent, const ImageOpenPanelRequest&)>;
// Replaces the file dialog (tests); an empty function restores it.
void setOpenPanel(OpenPanel panel);

LocalImageImportResult importImage(const QString& slideId, const ProjectDocumentEditor& editor,
                                   QWidget* parent = nullptr);
LocalImageImportResult importImage(const QString& cellId, const QString& slideId,
                                   const ProjectDocumentEditor& editor, QWidget* parent = nullptr);
LocalImageImportResult importImagesToLibrary(const ProjectDocumentEditor& editor,
                                             QWidget* parent = nullptr);

// The files as the panel step describes them; the size check decides nothing.
QList<ImportedImageFile> importedFiles(const QStringList& paths);

// "The file “a.jpg” is not an image Brelvo can import." and its plural, for an alert.
QString rejectionMessage(const QStringList& rejectedFilenames);

} // namespace LocalImageImporter
