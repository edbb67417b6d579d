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

ExportProgressModel ExportProgressModel::carousel(const QString& destination)
{
    ExportProgressModel model{tr("Export Carousel"),
                              tr("Exporting Carousel"),
                              QStringLiteral("photo.stack"),
                              tr("You can keep working while Brelvo renders the carousel."),
                              tr("Preparing carousel export..."),
                              tr("Preparing images"),
                              std::nullopt};
    model.destinationName = QFileInfo(destination).fileName();
    return model;
}

ExportProgressModel ExportProgressModel::mp4(const QString& destination)
{
    ExportProgressModel model{tr("Export MP4"),
                              tr("Exporting MP4"),
                              QStringLiteral("film.stack"),
                              tr("You can keep working while Brelvo renders the video."),
                              tr("Preparing MP4 export..."),
                              tr("Preparing frames"),
                              std::nullopt};
    model.destinationName = QFileInfo(destination).fileName();
    return model;
}

namespace {

std::optional<double> countedShare(qint64 completed, std::optional<qint64> total)
{
    if (!total || *total < 1)
        return std::nullopt;
    return std::clamp(double(completed) / double(*total), 0.0, 1.0);
}

} // namespace

void ExportProgressModel::update(const ImageExportProgress& progress)
{
    if (phase != Phase::running)
        return; // a late report must not bring the count back
    message = progress.message;
    detail = progress.detail;
    fractionCompleted = countedShare(progress.completedImages, progress.totalImages);
}

void ExportProgressModel::update(const VideoExportProgress& progress)
{
    if (phase != Phase::running)
        return;
    message = progress.message;
    detail = progress.totalFrames
                 ? tr("%1 of %2 frames").arg(progress.completedFrames).arg(*progress.totalFrames)
                 : tr("Preparing frames");
    fractionCompleted = countedShare(progress.completedFrames, progress.totalFrames);
}

ExportProgressModel ExportProgressModel::stopping() const
{
    ExportProgressModel model = *this;
    model.phase = Phase::stopping;
    model.message = tr("Stopping the export...");
    return model;
}

ExportProgressModel ExportProgressModel::stopped() const
{
    ExportProgressModel model = *this;
    model.phase = Phase::stopped;
    model.title = tr("Export stopped");
    model.message = destinationName.isEmpty()
                        ? tr("Nothing was written.")
                        : tr("Nothing was written, and “%1” stays as it was.").arg(destinationName);
    model.detail.clear();
    model.fractionCompleted.reset();
    model.footnote = tr("Export again to write it.");
    return model;
}

QString ExportProgressModel::percentText() const
{
    if (!fractionCompleted)
        return {};
    const double fraction = std::clamp(*fractionCompleted, 0.0, 1.0);
    // Rounded down, so that 100% comes only with the last frame.
    return QLocale().toString(std::floor(fraction * 100 + 1e-9), 'f', 0) + QLocale().percent();
}

QString ExportProgressModel::stopDescription() const
{
    return destinationName.isEmpty()
               ? tr("Stops the export. Nothing is written.")
               : tr("Stops the export. Nothing is written, and “%1” stays as it was.")
                     .arg(destinationName);
}

QString ExportCommandTexts::defaultFilename(const Project& project, const QString& slideId,
                                            const QString& extension)
{
    return ImageExporter::normalizedBasename(project.title) + u'-' + slideId + u'.' + extension;
}

WorkspaceAlert ExportCommandTexts::errorAlert(const QString& title, const QString& description,
                                              const QString& recoverySuggestion,
                                              const QString& domain, qint64 code)
{
    QStringList lines;
    for (const QString& line : {description, recoverySuggestion}) {
        const QString trimmed = trimmedWhitespaceAndNewlines(line);
        if (!trimmed.isEmpty())
            lines.append(trimmed);
    }
    WorkspaceAlert alert = WorkspaceAlert::notice(WorkspaceAlert::Icon::warning, title,
                                                  lines.join(QStringLiteral("\n\n")));
    alert.details = tr("Domain: %1\nCode: %2").arg(domain).arg(code);
    return alert;
}

QString ExportCommandTexts::soundtrackRecoverySuggestion()
{
    return tr("Choose the MP3 again under Audio in the inspector’s Motion settings, or remove it "
              "there to export the movie without sound.");
}

QString ExportCommandTexts::carouselSuccessText(qint64 imageCount)
{
    return imageCount == 1 ? tr("1 image file was exported.")
                           : tr("%1 image files were exported.").arg(imageCount);
}

namespace {

// "12 seconds", "1.5 seconds", "2 minutes 5 seconds": the movie's length as a player shows it.
QString durationText(double seconds)
{
    const QLocale locale;
    const double tenths = std::round(std::max(seconds, 0.0) * 10) / 10;
    if (tenths < 60) {
        if (tenths == 1)
            return tr("1 second");
        return tr("%1 seconds").arg(locale.toString(tenths, 'g', 3));
    }
    const qint64 whole = qint64(std::round(tenths));
    const qint64 minutes = whole / 60;
    const qint64 rest = whole % 60;
    const QString minuteText = minutes == 1 ? tr("1 minute") : tr("%1 minutes").arg(minutes);
    if (rest == 0)
        return minuteText;
    return tr("%1 %2").arg(minuteText, rest == 1 ? tr("1 second") : tr("%1 seconds").arg(rest));
}

} // namespace

QString ExportCommandTexts::mp4SuccessText(double duration, qint64 width, qint64 height,
                                           qint64 fileBytes)
{
    const QLocale locale;
    return tr("The movie is %1 long, %2 × %3 pixels, and takes %4.")
        .arg(durationText(duration), QString::number(width), QString::number(height),
             locale.formattedDataSize(fileBytes, 1, QLocale::DataSizeTraditionalFormat));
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
