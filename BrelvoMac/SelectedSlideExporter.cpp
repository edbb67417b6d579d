#include "BrelvoMac/SelectedSlideExporter.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <stop_token>
#include <vector>

#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/ExportDestinationGuard.h"
#include "BrelvoMac/ExportProgressModel.h"
#include "BrelvoMac/ExportProgressWindow.h"
#include "BrelvoMac/FileDialogSetup.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/WindowPlacement.h"
#include "BrelvoMac/WorkspaceAlertDialogs.h"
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
    // Exact decodes: the same document exports the same pixels whatever was shown before.
    return SlideRenderer(std::make_shared<ManagedAssetImageResolver>(
                             files, DefaultAssetImageResolver(),
                             ManagedAssetImageResolver::Reuse::exactDecodes),
                         CollagePresetRegistry::shared());
}

// Centred over its document window, and never exactly on top of another export's window.
ExportProgressWindow* showProgressWindow(ExportProgressModel model, QWidget* owner)
{
    auto* window = new ExportProgressWindow(std::move(model), owner);
    window->adjustSize();
    const QScreen* screen = owner && owner->screen() ? owner->screen() : window->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    QList<QRect> taken;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other != window && other->isVisible() &&
            qobject_cast<const ExportProgressWindow*>(other))
            taken.append(other->frameGeometry());
    }
    const QRect anchor = owner ? owner->frameGeometry() : area;
    const QRect placed = WindowPlacement::avoidingStack(
        WindowPlacement::centred(anchor, window->size(), area), taken, area);
    window->move(placed.topLeft());
    window->show();
    window->raise();
    return window;
}

QString runningTitle(const ExportProgressModel& model, const NativeWorkspaceView& window)
{
    return tr("%1 of “%2”").arg(model.windowTitle, window.document().displayName());
}

// Refuses a destination that a running export writes; true when the export may go ahead.
bool mayWrite(NativeWorkspaceView& window, const QString& destination)
{
    const std::optional<QString> running = RunningExports::shared().runningExportFor(destination);
    if (!running)
        return true;
    window.alertPresenter().present(RunningExports::refusal(destination, *running));
    return false;
}

QString stopQuestionIdentifier(const ExportProgressWindow* progress)
{
    return QStringLiteral("exportStopQuestion-%1").arg(quintptr(progress), 0, 16);
}

const QString kCloseQuestionIdentifier = QStringLiteral("exportCloseQuestion");

// The windows one of whose exports ended since their close question was put up.
QList<QPointer<NativeWorkspaceView>>& outdatedCloseQuestions()
{
    static QList<QPointer<NativeWorkspaceView>> windows; // main thread only
    return windows;
}

// True once when an export of the window ended since the last call.
bool takeOutdatedCloseQuestion(NativeWorkspaceView& window)
{
    return outdatedCloseQuestions().removeAll(&window) > 0;
}

// An export that ended while its stop question or its window's close question was open makes
// them untrue ("nothing is written"): they are dismissed. A window whose Stop was pressed stays
// and says that the export stopped; any other goes.
void finishProgress(const QPointer<ExportProgressWindow>& progress,
                    const QPointer<NativeWorkspaceView>& owner, bool stopped)
{
    if (owner) {
        outdatedCloseQuestions().removeAll(nullptr);
        if (!outdatedCloseQuestions().contains(owner))
            outdatedCloseQuestions().append(owner);
        WorkspaceAlertDialogs::dismiss(owner, kCloseQuestionIdentifier);
    }
    if (!progress)
        return;
    WorkspaceAlertDialogs::dismiss(owner, stopQuestionIdentifier(progress));
    if (stopped && progress->isVisible() &&
        progress->model().phase == ExportProgressModel::Phase::stopping) {
        progress->apply(progress->model().stopped());
        return;
    }
    progress->finish();
    progress->deleteLater();
}

// Stop and Escape stop the export at once and the window waits for it to clean up. Closing the
// window asks whether to stop; confirmed, the export is told to stop and the window goes.
void offerStop(ExportProgressWindow* progress, NativeWorkspaceView& window,
               std::shared_ptr<std::stop_source> stop, const QString& destination)
{
    const QPointer<NativeWorkspaceView> owner(&window);
    const QPointer<ExportProgressWindow> guard(progress);
    progress->setStopHandler([guard, stop] {
        if (!guard)
            return;
        stop->request_stop();
        guard->apply(guard->model().stopping());
    });
    progress->setCloseHandler([owner, guard, stop, destination] {
        if (!owner || !guard)
            return;
        if (stop->stop_requested()) {
            guard->finish();
            return;
        }
        WorkspaceAlert question = ExportCommandTexts::stopQuestion(destination);
        question.identifier = stopQuestionIdentifier(guard);
        if (owner->alertPresenter().present(question) != 0 || !guard)
            return;
        stop->request_stop();
        guard->finish();
    });
}

void showInformation(QWidget* parent, const QString& title, const QString& text)
{
    WorkspaceAlertDialogs::exec(
        WorkspaceAlert::notice(WorkspaceAlert::Icon::information, title, text), parent);
}

ImageExportError stagingFailed(const QString& path, int systemError, const QString& detail)
{
    ImageExportError error;
    error.reason = ImageExportError::Reason::writeFailed;
    error.path = path;
    error.systemError = systemError;
    error.detail = detail;
    return error;
}

// Writes the series into a hidden folder beside its files and moves each file into place only
// when every one was written: a failed or stopped export leaves the folder as it was, and
// nothing is deleted that the export did not write.
Expected<CarouselImageExportResult, ImageExportError>
exportSeriesThroughStaging(const Project& project, const ManagedFileMap& files,
                           const QString& directory, std::stop_token stop,
                           const ImageExportProgressHandler& report)
{
    QTemporaryDir staging(QDir(directory).filePath(QStringLiteral(".brelvo-export-XXXXXX")));
    if (!staging.isValid()) {
        const int error = errno;
        return Unexpected(stagingFailed(QDir(directory).filePath(QStringLiteral(".brelvo-export")),
                                        error, staging.errorString()));
    }
    auto written =
        ImageExporter(rendererFor(files))
            .exportProject(project, staging.path(), std::nullopt, std::nullopt, report, stop);
    if (!written)
        return written;
    if (stop.stop_requested()) {
        ImageExportError error;
        error.reason = ImageExportError::Reason::cancelled;
        return Unexpected(error);
    }
    CarouselImageExportResult result;
    result.directoryURL = directory;
    for (const QString& staged : written->fileURLs) {
        const QString target = QDir(directory).filePath(QFileInfo(staged).fileName());
        if (::rename(QFile::encodeName(staged).constData(),
                     QFile::encodeName(target).constData()) != 0) {
            const int error = errno;
            return Unexpected(stagingFailed(target, error, qt_error_string(error)));
        }
        result.fileURLs.append(target);
    }
    return result;
}

// The exports each document window started and that still run, so that closing the window
// can ask about them and stop them.
struct WindowExport
{
    QPointer<NativeWorkspaceView> window;
    std::shared_ptr<std::stop_source> stop;
    QString destination;
};

std::vector<WindowExport>& windowExports()
{
    static std::vector<WindowExport> exports; // main thread only
    return exports;
}

void forgetExport(const std::shared_ptr<std::stop_source>& stop)
{
    std::erase_if(windowExports(), [&](const WindowExport& entry) { return entry.stop == stop; });
}

// Runs `work` on its own thread and `done` on the main thread after it. The quitting
// application asks it to stop and waits for it, so no export outlives the objects it reports
// to. The thread is deleted on every path: after `done`, or on quitting, where `done` is left
// out, the window it would report to being gone.
template <class Result>
void runInBackground(std::shared_ptr<std::stop_source> stop,
                     std::function<Result(std::stop_token)> work,
                     std::function<void(const Result&)> done)
{
    auto result = std::make_shared<std::optional<Result>>();
    QThread* thread =
        QThread::create([work, stop, result] { result->emplace(work(stop->get_token())); });
    const auto quitting =
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, thread, [thread, stop] {
            stop->request_stop();
            thread->wait();
            delete thread; // drops the finished call below, still queued
        });
    // The thread itself is the context: it lives on the main thread and outlives any window.
    QObject::connect(thread, &QThread::finished, thread, [thread, result, done, quitting] {
        QObject::disconnect(quitting);
        thread->deleteLater();
        if (*result && done)
            done(**result);
    });
    thread->start();
}

} // namespace

void SelectedSlideExporter::showExportError(QWidget* parent, const QString& title,
                                            const QString& description,
                                            const QString& recoverySuggestion,
                                            const QString& domain, qint64 code)
{
    WorkspaceAlertDialogs::exec(
        ExportCommandTexts::errorAlert(title, description, recoverySuggestion, domain, code),
        parent);
}

namespace {

QString recoverySuggestion(const ImageExportError&)
{
    return {};
}

QString recoverySuggestion(const VideoExportError& error)
{
    return error.reason == VideoExportError::Reason::soundtrackFailed
               ? ExportCommandTexts::soundtrackRecoverySuggestion()
               : QString();
}

QStringList runningDestinations(const NativeWorkspaceView& window)
{
    QStringList destinations;
    for (const WindowExport& entry : windowExports())
        if (entry.window == &window && !entry.stop->stop_requested())
            destinations.append(entry.destination);
    return destinations;
}

// Hands each progress report of a background export to its window on the main thread.
auto progressReporter(QPointer<ExportProgressWindow> progress)
{
    return [progress](const auto& report) {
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
    };
}

struct ExportEndTexts
{
    QString successTitle;
    QString failureTitle;
    QString errorDomain;
};

// Runs `work(stop token, progress reporter)` in the background with a progress window that
// offers to stop it, holding its destination and its place among the window's exports until it
// ends; then tells the user how it ended.
template <class Result, class Work, class SuccessText>
void startBackgroundExport(NativeWorkspaceView& window, const QString& destination,
                           const ExportProgressModel& model, const ExportEndTexts& texts, Work work,
                           SuccessText successText, std::function<void(const Result&)> finished)
{
    auto claim = RunningExports::shared().claim(destination, runningTitle(model, window));
    QPointer<ExportProgressWindow> progress = showProgressWindow(model, &window);
    auto stop = std::make_shared<std::stop_source>();
    offerStop(progress, window, stop, destination);
    QPointer<NativeWorkspaceView> owner(&window);
    windowExports().push_back({owner, stop, destination});
    runInBackground<Result>(
        stop,
        [work, progress](std::stop_token token) { return work(token, progressReporter(progress)); },
        [progress, owner, finished, claim, stop, texts, successText](const Result& result) {
            forgetExport(stop);
            finishProgress(progress, owner, stop->stop_requested() && !result);
            if (finished)
                finished(result);
            // One that ended before the stop reached it wrote its files, and says so.
            if (!owner || !owner->isInteractive() || (stop->stop_requested() && !result))
                return;
            if (result) {
                showInformation(owner, texts.successTitle, successText(*result));
            } else {
                SelectedSlideExporter::showExportError(
                    owner, texts.failureTitle, result.error().description(),
                    recoverySuggestion(result.error()), texts.errorDomain,
                    qint64(result.error().reason));
            }
        });
}

} // namespace

SelectedSlideExporter::CloseAnswer
SelectedSlideExporter::confirmStopOnClose(NativeWorkspaceView& window)
{
    if (!window.isInteractive() && !window.hasAlertPresenter())
        return {};
    for (;;) {
        const QStringList destinations = runningDestinations(window);
        if (destinations.isEmpty())
            return {};
        WorkspaceAlert question =
            ExportCommandTexts::closeQuestion(window.document().displayName(), destinations);
        question.identifier = kCloseQuestionIdentifier;
        takeOutdatedCloseQuestion(window);
        const int answer = window.alertPresenter().present(question);
        const bool outdated = takeOutdatedCloseQuestion(window);
        if (answer == 0) {
            // Those that ended meanwhile wrote their files; the rest stop now.
            CloseAnswer stopping{true, runningDestinations(window)};
            stopExports(window);
            return stopping;
        }
        if (!outdated)
            return {false, {}};
    }
}

void SelectedSlideExporter::stopExports(NativeWorkspaceView& window)
{
    for (const WindowExport& entry : windowExports())
        if (entry.window == &window)
            entry.stop->request_stop();
}

bool SelectedSlideExporter::startCarouselExport(NativeWorkspaceView& window,
                                                const QString& directory, CarouselFinished finished)
{
    const Project project = window.document().envelope().state.project;
    if (!mayWrite(window, directory))
        return false;
    const ImageSeriesOverwrite overwrite = ImageSeriesExportPlan::checkFolder(project, directory);
    if (overwrite.needsQuestion() &&
        window.alertPresenter().present(
            ImageSeriesExportPlan::question(overwrite, QFileInfo(directory).fileName())) != 0)
        return false;
    const ManagedFileMap files = window.document().managedFiles();
    using Result = Expected<CarouselImageExportResult, ImageExportError>;
    startBackgroundExport<Result>(
        window, directory, ExportProgressModel::carousel(directory),
        {tr("Carousel Exported"), tr("Carousel Export Failed"),
         QStringLiteral("Brelvo.ImageExportError")},
        [project, files, directory](std::stop_token token, const auto& report) {
            return exportSeriesThroughStaging(project, files, directory, token, report);
        },
        [](const CarouselImageExportResult& result) {
            return ExportCommandTexts::carouselSuccessText(result.panelCount());
        },
        std::move(finished));
    return true;
}

bool SelectedSlideExporter::startMP4Export(NativeWorkspaceView& window, const QString& destination,
                                           VideoFinished finished)
{
    if (!mayWrite(window, destination))
        return false;
    const Project project = window.document().envelope().state.project;
    const ManagedFileMap files = window.document().managedFiles();
    using Result = Expected<VideoExportResult, VideoExportError>;
    startBackgroundExport<Result>(
        window, destination, ExportProgressModel::mp4(destination),
        {tr("MP4 Exported"), tr("MP4 Export Failed"), QStringLiteral("Brelvo.VideoExportError")},
        [project, files, destination](std::stop_token stop, const auto& report) {
            auto frames = std::make_shared<AnimatedAssetFrameResolver>(
                files, std::make_shared<DefaultAssetImageResolver>());
            return VideoExporter(rendererFor(files), frames)
                .exportProject(project, destination, report, stop);
        },
        [width = project.resolution.width,
         height = project.resolution.height](const VideoExportResult& result) {
            // The encoder pads an odd size by one pixel: the movie has the size it wrote.
            return ExportCommandTexts::mp4SuccessText(result.duration, width + width % 2,
                                                      height + height % 2,
                                                      QFileInfo(result.fileURL).size());
        },
        std::move(finished));
    return true;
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
    FileDialogSetup::prepare(dialog, QStringLiteral("export"),
                             tr("Choose a folder for the exported carousel panels."));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setLabelText(QFileDialog::Accept, tr("Export"));
    if (FileDialogSetup::exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    FileDialogSetup::remember(dialog, QStringLiteral("export"), dialog.selectedFiles().first());
    startCarouselExport(window, dialog.selectedFiles().first());
}

void SelectedSlideExporter::exportMP4(NativeWorkspaceView& window)
{
    const Project& project = window.document().envelope().state.project;
    QFileDialog dialog(&window, tr("Export MP4"));
    FileDialogSetup::prepare(dialog, QStringLiteral("export"),
                             tr("Choose where to save the MP4 slideshow."));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(tr("MPEG-4 movie (*.mp4)"));
    dialog.setDefaultSuffix(QStringLiteral("mp4"));
    dialog.selectFile(ExportCommandTexts::defaultFilename(project, QStringLiteral("video"),
                                                          QStringLiteral("mp4")));
    dialog.setLabelText(QFileDialog::Accept, tr("Export"));
    if (FileDialogSetup::exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    FileDialogSetup::remember(dialog, QStringLiteral("export"), dialog.selectedFiles().first());
    startMP4Export(window, dialog.selectedFiles().first());
}

void SelectedSlideExporter::exportPNG(NativeWorkspaceView& window)
{
    const std::optional<QString> slideId = window.state().resolvedSelectedSlideId();
    if (!slideId)
        return;
    const Project& project = window.document().envelope().state.project;
    QFileDialog dialog(&window, tr("Export Selected Slide"));
    FileDialogSetup::prepare(dialog, QStringLiteral("export"),
                             tr("Choose where to save the selected slide as a PNG image."));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(tr("PNG image (*.png)"));
    dialog.setDefaultSuffix(QStringLiteral("png"));
    dialog.selectFile(
        ExportCommandTexts::defaultFilename(project, *slideId, QStringLiteral("png")));
    dialog.setLabelText(QFileDialog::Accept, tr("Export"));
    if (FileDialogSetup::exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    FileDialogSetup::remember(dialog, QStringLiteral("export"), dialog.selectedFiles().first());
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
