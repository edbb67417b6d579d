#include "BrelvoMac/ProjectOpenCommand.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

#include "BrelvoMac/DocumentController.h"
#include "BrelvoMac/ProjectFileDialogs.h"

namespace {

const QString kProjectFileName = QStringLiteral("project.json");

// An entry of that name, whatever it is (a dangling link counts too).
bool holdsEntry(const QString& folder, const QString& name)
{
    const QFileInfo entry(QDir(folder).filePath(name));
    return entry.exists() || entry.isSymLink();
}

bool isExistingDirectory(const QString& path)
{
    return QFileInfo(path).isDir();
}

} // namespace

QString ProjectOpenCommand::normalizedProjectURL(const QString& path)
{
    if (isExistingDirectory(path) && holdsEntry(path, kProjectFileName))
        return path;
    const QFileInfo info(path);
    if (info.fileName() != kProjectFileName)
        return path;
    const QString parent = info.dir().path();
    if (holdsEntry(parent, QStringLiteral("Assets")))
        return parent;
    return path;
}

bool ProjectOpenCommand::isSupportedProjectSelection(const QString& path)
{
    if (isExistingDirectory(path))
        return holdsEntry(path, kProjectFileName);
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("json") || suffix == QLatin1String("brelvo");
}

bool ProjectOpenCommand::run(DocumentController& controller, QWidget* parent)
{
    const auto chosen = ProjectFileDialogs::chooseProjectToOpen(
        parent, QObject::tr("Choose a .brelvo project, its package folder, or the project.json "
                            "inside it."));
    if (!chosen)
        return false;
    return openSelection(controller, *chosen, parent);
}

bool ProjectOpenCommand::openSelection(DocumentController& controller, const QString& path,
                                       QWidget* parent)
{
    const QString normalized = normalizedProjectURL(path);
    if (!isSupportedProjectSelection(normalized)) {
        presentUnsupportedSelectionAlert(parent);
        return false;
    }
    return controller.openDocumentShowingErrors(normalized, parent) != nullptr;
}

void ProjectOpenCommand::openProject(DocumentController& controller, const QString& path,
                                     QWidget* parent)
{
    controller.openDocumentShowingErrors(path, parent);
}

void ProjectOpenCommand::presentUnsupportedSelectionAlert(QWidget* parent)
{
    QMessageBox alert(QMessageBox::Warning, QObject::tr("Unsupported project selection"),
                      QObject::tr("Unsupported project selection"), QMessageBox::Ok, parent);
    alert.setTextFormat(Qt::PlainText);
    alert.setInformativeText(QObject::tr("Choose a .brelvo package, a package folder containing "
                                         "project.json, or a standalone project JSON file."));
    alert.exec();
}
