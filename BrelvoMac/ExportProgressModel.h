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
    QString windowTitle;
    QString title;
    QString systemImage;
    QString footnote;
    QString message;
    QString detail;
    std::optional<double> fractionCompleted;

    static ExportProgressModel carousel();
    static ExportProgressModel mp4();
    void update(const ImageExportProgress& progress);
    void update(const VideoExportProgress& progress);
    // "50%" style, locale-aware; empty without a fraction.
    QString percentText() const;

    bool operator==(const ExportProgressModel&) const = default;
};

namespace ExportCommandTexts {

// The project's title as a file stem, "-", the slide id as stored, "." and the extension.
QString defaultFilename(const Project& project, const QString& slideId, const QString& extension);

// The lines of an export error alert: description, failure reason, recovery suggestion,
// domain and code, each trimmed, empty ones dropped, an empty line between them.
QString errorAlertText(const QString& description, const QString& failureReason,
                       const QString& recoverySuggestion, const QString& domain, qint64 code);

QString carouselSuccessText(qint64 imageCount);
QString mp4SuccessText(qint64 frameCount, qint64 frameRate);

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
