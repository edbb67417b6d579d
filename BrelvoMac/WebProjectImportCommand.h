#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

#include "model/Expected.h"
#include "model/ProjectAssetMaterializer.h"
#include "model/ProjectPackageDocument.h"
#include "model/WebProjectImporter.h"

class DocumentController;
class NativeWorkspaceView;
class QWidget;

// Turns a JSON export of the web edition into a native package: choose the export, convert it
// and pull in its media, choose where to save, write the package and open it.
namespace WebProjectImportCommand {

// The whole interactive run; every failure is shown in an alert, cancelling ends it quietly.
void run(DocumentController& controller, QWidget* parent = nullptr);

// Decodes the export and embeds its media; relative file references resolve in baseFolder.
// Blocks while media are read and downloaded.
Expected<ProjectAssetMaterializationResult, WebProjectImportError>
convert(const QByteArray& bytes, const QString& baseFolder,
        std::shared_ptr<const RemoteMediaLoading> remoteLoader);

// Writes the converted project as a package at the destination. The package is written beside
// it and swapped in, so whatever was there stays untouched when any step fails.
Expected<void, ProjectDocumentError>
writeConvertedProject(const ProjectAssetMaterializationResult& result, const QString& destination);

// The export's file name with its extension replaced by ".brelvo".
QString proposedPackageName(const QString& exportPath);

// The summary of the assets that could not be loaded; nothing when every one came in.
std::optional<QString> importSummary(const ProjectAssetMaterializationResult& result);

// The new project's window, raised and activated; none when it could not be opened.
NativeWorkspaceView* openConvertedProject(DocumentController& controller, const QString& path,
                                          QWidget* parent);
void presentImportSummary(const ProjectAssetMaterializationResult& result, QWidget* parent);

} // namespace WebProjectImportCommand
