#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "model/Expected.h"
#include "model/MediaIntakePolicy.h"

class ProjectDocumentEditor;
class QWidget;

// One picked file with its upright pixel size, or why it cannot be imported.
struct ImportedImageFile
{
    QString path;
    QString filename;
    std::optional<qint64> width;
    std::optional<qint64> height;
    std::optional<QString> refusal; // the reason, with what the user can do about it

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

// A file that was not imported, and why.
struct LocalImageRefusal
{
    QString filename;
    QString reason;

    bool operator==(const LocalImageRefusal&) const = default;
};

// What one import did: the ids of the assets used, and the files refused.
struct LocalImageImportResult
{
    QStringList assetIds;
    QStringList rejectedFilenames;
    QList<LocalImageRefusal> refusals; // in the order of rejectedFilenames

    bool operator==(const LocalImageImportResult&) const = default;
};

// Picks image files with the open panel and brings them into the project: as a slide's image,
// as a collage cell's image, or into the asset library only. The files are checked, read and
// hashed off the GUI thread (LocalImageImportProgress); then one edit brings in the ones that
// passed, so a file refused at any point changes nothing and is named in the result.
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

// Files chosen elsewhere (a paste), checked and brought into the library as the picked ones
// are; the result's asset ids in the files' order.
LocalImageImportResult importFiles(const QStringList& paths, const ProjectDocumentEditor& editor,
                                   QWidget* parent, const QString& title);

// The files as the panel step describes them, each read and decoded whole: a file the intake
// refuses, or whose picture is damaged, carries its refusal and is not imported. The imports
// run this check off the GUI thread, with its progress and a Cancel that imports nothing
// (LocalImageImportProgress).
QList<ImportedImageFile> importedFiles(const QStringList& paths);

// The check of one file (LocalImageCheck::check): its upright size, or why it is refused.
using ImageCheck =
    std::function<Expected<MediaPixelDimensions, QString>(const QString& absolutePath)>;
// Replaces the check (tests); it runs on another thread. An empty function restores it.
void setImageCheck(ImageCheck check);

// "The file “a.jpg” cannot be imported." with its reason, or a list of them, for an alert.
QString rejectionMessage(const QList<LocalImageRefusal>& refusals);

// Shows the refusals of an import in an alert titled `title`; nothing when there are none.
void reportRefusals(QWidget* parent, const QString& title, const LocalImageImportResult& result);
// Shows one refusal, worded by the caller, in the same alert.
void reportRefusal(QWidget* parent, const QString& title, const QString& message);
// Replaces the alert (tests); an empty function restores it.
using RefusalAlert =
    std::function<void(QWidget* parent, const QString& title, const QString& message)>;
void setRefusalAlert(RefusalAlert alert);

} // namespace LocalImageImporter
