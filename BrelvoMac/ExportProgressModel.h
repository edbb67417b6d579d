#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "BrelvoMac/WorkspaceAlert.h"
#include "export/ImageExporter.h"
#include "export/VideoExportTypes.h"
#include "model/Project.h"

// What the floating progress window of a long export shows; the window only displays it.
struct ExportProgressModel
{
    // Running offers Stop; a stop is asked for until the export has cleaned up, then the window
    // says it stopped and only closes.
    enum class Phase { running, stopping, stopped };

    QString windowTitle;
    QString title;
    QString systemImage;
    QString footnote;
    QString message;
    QString detail;
    std::optional<double> fractionCompleted;
    Phase phase = Phase::running;
    QString destinationName; // the file or folder the export writes, as the user sees it

    static ExportProgressModel carousel(const QString& destination = {});
    static ExportProgressModel mp4(const QString& destination = {});
    // The bar and the percentage are the share of the frames or images counted in the detail,
    // so that "240 of 480 frames" reads 50%; without a count the bar runs without a percentage.
    void update(const ImageExportProgress& progress);
    void update(const VideoExportProgress& progress);
    ExportProgressModel stopping() const;
    // Nothing was written: no count and no percentage are left to suggest otherwise.
    ExportProgressModel stopped() const;
    // "50%" style, locale-aware; empty without a fraction.
    QString percentText() const;
    // What Stop does, for a screen reader.
    QString stopDescription() const;

    bool operator==(const ExportProgressModel&) const = default;
};

namespace ExportCommandTexts {

// The project's title as a file stem, "-", the slide id as stored, "." and the extension.
QString defaultFilename(const Project& project, const QString& slideId, const QString& extension);

// An export failure as the user reads it: what went wrong and what to do about it; the
// error's domain and code go below, as details.
WorkspaceAlert errorAlert(const QString& title, const QString& description,
                          const QString& recoverySuggestion, const QString& domain, qint64 code);
// What to do when the project's soundtrack cannot be used.
QString soundtrackRecoverySuggestion();

QString carouselSuccessText(qint64 imageCount);
// The movie as the user will meet it: its length, its pixel size and its file size.
QString mp4SuccessText(double duration, qint64 width, qint64 height, qint64 fileBytes);

// Asked when the user closes a running export's progress window: "Stop Export" or "Continue"
// (Enter and Escape continue).
WorkspaceAlert stopQuestion(const QString& destination);
// Asked when the user closes a document window whose exports still run: "Stop Export and
// Close" or "Cancel" (Enter and Escape cancel, keeping the window and the exports).
WorkspaceAlert closeQuestion(const QString& documentName, const QStringList& destinations);
// Told when a close that stopped those exports was then cancelled: the window stays open and
// the exports stay stopped.
WorkspaceAlert stoppedOnCloseNotice(const QStringList& destinations);

} // namespace ExportCommandTexts
