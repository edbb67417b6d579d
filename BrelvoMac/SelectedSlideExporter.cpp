#include "BrelvoMac/SelectedSlideExporter.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QThread>

#include <memory>
#include <stop_token>

#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/ExportProgressModel.h"
#include "BrelvoMac/ExportProgressWindow.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "export/VideoExporter.h"
#include "rendering/AnimatedAssetFrameResolver.h"
#include "rendering/DefaultAssetImageResolver.h"
#include "rendering/ManagedAssetImageResolver.h"

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("ExportCommands", text);
}

SlideRenderer rendererFor(const ManagedFileMap& files)
{
    return SlideRenderer(std::make_shared<ManagedAssetImageResolver>(files),
                         CollagePresetRegistry::shared());
}

ExportProgressWindow* showProgressWindow(ExportProgressModel model, QWidget* owner)
{
    auto* window = new ExportProgressWindow(std::move(model), owner);
    window->setWindowFlag(Qt::Window, true);
    window->adjustSize();
    if (const QScreen* screen = window->screen())
        window->move(screen->availableGeometry().center() - window->rect().center());
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void showInformation(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Information, title, QString(), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.setText(title);
    box.setInformativeText(text);
    box.exec();
}

// Runs `work` on its own thread; the quitting application asks it to stop and waits for it,
// so no export outlives the objects it reports to.
template <class Result>
void runInBackground(QObject* context, std::function<Result(std::stop_token)> work,
                     std::function<void(const Result&)> done)
{
    auto stop = std::make_shared<std::stop_source>();
    auto result = std::make_shared<std::optional<Result>>();
    QThread* thread =
        QThread::create([work, stop, result] { result->emplace(work(stop->get_token())); });
    const auto quitting =
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, thread, [thread, stop] {
            stop->request_stop();
            thread->wait();
        });
    QObject::connect(thread, &QThread::finished, context, [thread, result, done, quitting] {
        QObject::disconnect(quitting);
        thread->deleteLater();
        if (*result && done)
            done(**result);
    });
    thread->start();
}

} // namespace

void SelectedSlideExporter::showExportError(QWidget* parent, const QString& title,
                                            const QString& description, const QString& domain,
                                            qint64 code)
{
    QMessageBox box(QMessageBox::Warning, title, QString(), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.setText(title);
    box.setInformativeText(ExportCommandTexts::errorAlertText(description, {}, {}, domain, code));
    box.exec();
}

void SelectedSlideExporter::startCarouselExport(NativeWorkspaceView& window,
                                                const QString& directory, CarouselFinished finished)
{
    const Project project = window.document().envelope().state.project;
    const ManagedFileMap files = window.document().managedFiles();
    QPointer<ExportProgressWindow> progress =
        showProgressWindow(ExportProgressModel::carousel(), &window);
    QPointer<NativeWorkspaceView> owner(&window);
    using Result = Expected<CarouselImageExportResult, ImageExportError>;
    runInBackground<Result>(
        &window,
        [project, files, directory, progress](std::stop_token) {
            return ImageExporter(rendererFor(files))
                .exportProject(project, directory, std::nullopt, std::nullopt,
                               [progress](const ImageExportProgress& report) {
                                   QMetaObject::invokeMethod(
                                       qApp,
                                       [progress, report] {
                                           if (!progress)
                                               return;
                                           ExportProgressModel model = progress->model();
                                           model.update(report);
                                           progress->apply(model);
                                       },
                                       Qt::QueuedConnection);
                               });
        },
        [progress, owner, finished](const Result& result) {
            if (progress) {
                progress->finish();
                progress->deleteLater();
            }
            if (finished)
                finished(result);
            if (!owner || !owner->isInteractive())
                return;
            if (result) {
                showInformation(owner, tr("Carousel Exported"),
                                ExportCommandTexts::carouselSuccessText(result->panelCount()));
            } else {
                showExportError(owner, tr("Carousel Export Failed"), result.error().description(),
                                QStringLiteral("Brelvo.ImageExportError"),
                                qint64(result.error().reason));
            }
        });
}

void SelectedSlideExporter::startMP4Export(NativeWorkspaceView& window, const QString& destination,
                                           VideoFinished finished)
{
    const Project project = window.document().envelope().state.project;
    const ManagedFileMap files = window.document().managedFiles();
    QPointer<ExportProgressWindow> progress =
        showProgressWindow(ExportProgressModel::mp4(), &window);
    QPointer<NativeWorkspaceView> owner(&window);
    using Result = Expected<VideoExportResult, VideoExportError>;
    runInBackground<Result>(
        &window,
        [project, files, destination, progress](std::stop_token stop) {
            auto frames = std::make_shared<AnimatedAssetFrameResolver>(
                files, std::make_shared<DefaultAssetImageResolver>());
            return VideoExporter(rendererFor(files), frames)
                .exportProject(
                    project, destination,
                    [progress](const VideoExportProgress& report) {
                        QMetaObject::invokeMethod(
                            qApp,
                            [progress, report] {
                                if (!progress)
                                    return;
                                ExportProgressModel model = progress->model();
                                model.update(report);
                                progress->apply(model);
                            },
                            Qt::QueuedConnection);
                    },
                    stop);
        },
        [progress, owner, finished](const Result& result) {
            if (progress) {
                progress->finish();
                progress->deleteLater();
            }
            if (finished)
                finished(result);
            if (!owner || !owner->isInteractive())
                return;
            if (result) {
                showInformation(
                    owner, tr("MP4 Exported"),
                    ExportCommandTexts::mp4SuccessText(result->frameCount, result->frameRate));
            } else {
                showExportError(owner, tr("MP4 Export Failed"), result.error().description(),
                                QStringLiteral("Brelvo.VideoExportError"),
                                qint64(result.error().reason));
            }
        });
}

Expected<ImageExportResult, ImageExportError>
SelectedSlideExporter::exportPNGTo(NativeWorkspaceView& window, const QString& slideId,
                                   const QString& destination)
{
    return ImageExporter(rendererFor(window.document().managedFiles()))
        .exportSlide(slideId, window.document().envelope().state.project, destination,
                     ImageExportFormat::png);
}

void SelectedSlideExporter::exportProject(NativeWorkspaceView& window)
{
    QFileDialog dialog(&window, tr("Export Carousel"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setLabelText(QFileDialog::Accept, tr("Export"));
    dialog.setLabelText(QFileDialog::LookIn,
                        tr("Choose a folder for the exported carousel panels."));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    startCarouselExport(window, dialog.selectedFiles().first());
}

void SelectedSlideExporter::exportMP4(NativeWorkspaceView& window)
{
    const Project& project = window.document().envelope().state.project;
    QFileDialog dialog(&window, tr("Export MP4"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(tr("MPEG-4 movie (*.mp4)"));
    dialog.setDefaultSuffix(QStringLiteral("mp4"));
    dialog.selectFile(ExportCommandTexts::defaultFilename(project, QStringLiteral("video"),
                                                          QStringLiteral("mp4")));
    dialog.setLabelText(QFileDialog::Accept, tr("Export"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    startMP4Export(window, dialog.selectedFiles().first());
}

void SelectedSlideExporter::exportPNG(NativeWorkspaceView& window)
{
    const std::optional<QString> slideId = window.state().resolvedSelectedSlideId();
    if (!slideId)
        return;
    const Project& project = window.document().envelope().state.project;
    QFileDialog dialog(&window, tr("Export Selected Slide"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(tr("PNG image (*.png)"));
    dialog.setDefaultSuffix(QStringLiteral("png"));
    dialog.selectFile(
        ExportCommandTexts::defaultFilename(project, *slideId, QStringLiteral("png")));
    dialog.setLabelText(QFileDialog::Accept, tr("Export"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto result = exportPNGTo(window, *slideId, dialog.selectedFiles().first());
    QApplication::restoreOverrideCursor();
    if (!result) {
        QMessageBox box(QMessageBox::Warning, tr("Export Selected Slide"), QString(),
                        QMessageBox::Ok, &window);
        box.setTextFormat(Qt::PlainText);
        box.setText(result.error().description());
        box.exec();
    }
}
