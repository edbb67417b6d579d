#include "BrelvoMac/ExportProgressModel.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>

#include "export/ImageExporter.h"
#include "model/TextUtilities.h"

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("ExportCommands", text);
}

QString quotedFileNames(const QStringList& destinations)
{
    QStringList names;
    for (const QString& destination : destinations)
        names.append(QStringLiteral("“%1”").arg(QFileInfo(destination).fileName()));
    return QLocale().createSeparatedList(names);
}

} // namespace

ExportProgressModel ExportProgressModel::carousel()
{
    return {tr("Export Carousel"),
            tr("Exporting Carousel"),
            QStringLiteral("photo.stack"),
            tr("You can keep working while Brelvo renders the carousel."),
            tr("Preparing carousel export..."),
            tr("Preparing images"),
            std::nullopt};
}

ExportProgressModel ExportProgressModel::mp4()
{
    return {tr("Export MP4"),
            tr("Exporting MP4"),
            QStringLiteral("film.stack"),
            tr("You can keep working while Brelvo renders the video."),
            tr("Preparing MP4 export..."),
            tr("Preparing frames"),
            std::nullopt};
}

void ExportProgressModel::update(const ImageExportProgress& progress)
{
    message = progress.message;
    detail = progress.detail;
    fractionCompleted = progress.fractionCompleted;
}

void ExportProgressModel::update(const VideoExportProgress& progress)
{
    message = progress.message;
    detail = progress.totalFrames
                 ? tr("%1 of %2 frames").arg(progress.completedFrames).arg(*progress.totalFrames)
                 : tr("Preparing frames");
    fractionCompleted = progress.fractionCompleted;
}

QString ExportProgressModel::percentText() const
{
    if (!fractionCompleted)
        return {};
    const double fraction = std::clamp(*fractionCompleted, 0.0, 1.0);
    return QLocale().toString(std::round(fraction * 100), 'f', 0) + QLocale().percent();
}

QString ExportCommandTexts::defaultFilename(const Project& project, const QString& slideId,
                                            const QString& extension)
{
    return ImageExporter::normalizedBasename(project.title) + u'-' + slideId + u'.' + extension;
}

QString ExportCommandTexts::errorAlertText(const QString& description, const QString& failureReason,
                                           const QString& recoverySuggestion, const QString& domain,
                                           qint64 code)
{
    QStringList lines;
    for (const QString& line : {description, failureReason, recoverySuggestion,
                                tr("Domain: %1").arg(domain), tr("Code: %1").arg(code)}) {
        const QString trimmed = trimmedWhitespaceAndNewlines(line);
        if (!trimmed.isEmpty())
            lines.append(trimmed);
    }
    return lines.join(QStringLiteral("\n\n"));
}

QString ExportCommandTexts::carouselSuccessText(qint64 imageCount)
{
    return tr("%1 image files were exported.").arg(imageCount);
}

QString ExportCommandTexts::mp4SuccessText(qint64 frameCount, qint64 frameRate)
{
    return tr("%1 video frames were exported at %2 fps.").arg(frameCount).arg(frameRate);
}

WorkspaceAlert ExportCommandTexts::stopQuestion(const QString& destination)
{
    WorkspaceAlert alert;
    alert.icon = WorkspaceAlert::Icon::warning;
    alert.title = QCoreApplication::translate("ExportCommands", "Stop the export?");
    alert.informativeText = QCoreApplication::translate(
                                "ExportCommands", "Nothing is written, and “%1” stays as it was.")
                                .arg(QFileInfo(destination).fileName());
    alert.buttons = {
        {QCoreApplication::translate("ExportCommands", "Stop Export"),
         WorkspaceAlert::Role::destructive},
        {QCoreApplication::translate("ExportCommands", "Continue"), WorkspaceAlert::Role::reject}};
    alert.defaultButton = 1;
    alert.escapeButton = 1;
    return alert;
}

WorkspaceAlert ExportCommandTexts::closeQuestion(const QString& documentName,
                                                 const QStringList& destinations)
{
    WorkspaceAlert alert;
    alert.icon = WorkspaceAlert::Icon::warning;
    alert.title =
        destinations.size() == 1
            ? tr("“%1” is still exporting. Stop the export and close it?").arg(documentName)
            : tr("“%1” is still running %2 exports. Stop them and close it?")
                  .arg(documentName)
                  .arg(destinations.size());
    alert.informativeText =
        tr("Closing the window stops the export. Nothing is written, and %1 stays as it was.")
            .arg(quotedFileNames(destinations));
    alert.buttons = {{tr("Stop Export and Close"), WorkspaceAlert::Role::destructive},
                     {tr("Cancel"), WorkspaceAlert::Role::reject}};
    alert.defaultButton = 1;
    alert.escapeButton = 1;
    return alert;
}

WorkspaceAlert ExportCommandTexts::stoppedOnCloseNotice(const QStringList& destinations)
{
    return WorkspaceAlert::notice(
        WorkspaceAlert::Icon::information,
        destinations.size() == 1 ? tr("The export was stopped.") : tr("The exports were stopped."),
        tr("The window stays open. Nothing was written, and %1 stays as it was. Export again to "
           "write it.")
            .arg(quotedFileNames(destinations)));
}
