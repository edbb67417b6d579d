#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "export/ImageExporter.h"
#include "export/VideoExportTypes.h"
#include "model/Expected.h"

class NativeWorkspaceView;
class QWidget;

// The document window's export commands: the carousel as numbered images and the MP4 run on a
// worker thread under a floating progress window and end with an alert; the selected slide's
// PNG is written at once. Each export works on the project and media as they were when it
// started, so the document stays editable meanwhile.
namespace SelectedSlideExporter {

void exportProject(NativeWorkspaceView& window);
void exportMP4(NativeWorkspaceView& window);
void exportPNG(NativeWorkspaceView& window);

// The same without the destination panels. `finished` runs on the main thread after the
// progress window closed and before any alert; the result alerts are skipped for a
// non-interactive window and for an export the user stopped before it wrote its files. False when
// the export did not start: the destination is being written by another export, or the user kept
// the files an image series would replace.
using CarouselFinished =
    std::function<void(const Expected<CarouselImageExportResult, ImageExportError>&)>;
using VideoFinished = std::function<void(const Expected<VideoExportResult, VideoExportError>&)>;
bool startCarouselExport(NativeWorkspaceView& window, const QString& directory,
                         CarouselFinished finished = {});
bool startMP4Export(NativeWorkspaceView& window, const QString& destination,
                    VideoFinished finished = {});
// Closing a document window whose exports run asks first (a window that is not interactive
// and has no scripted alerts is not asked). "Stop Export and Close" stops them at once, before
// any other question, so their destinations stay as they were whatever is answered next; they
// are named in `stopped`. A question whose export ended while it was up is dismissed and asked
// again about those still running, if any.
struct CloseAnswer
{
    bool mayClose = true;
    QStringList stopped;
};
CloseAnswer confirmStopOnClose(NativeWorkspaceView& window);
void stopExports(NativeWorkspaceView& window);

Expected<ImageExportResult, ImageExportError>
exportPNGTo(NativeWorkspaceView& window, const QString& slideId, const QString& destination);

// The failure first, with what to do about it; the domain and code as details below.
void showExportError(QWidget* parent, const QString& title, const QString& description,
                     const QString& recoverySuggestion, const QString& domain, qint64 code);

} // namespace SelectedSlideExporter
