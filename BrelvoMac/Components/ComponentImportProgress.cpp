#include "BrelvoMac/Components/ComponentImportProgress.h"

#include <QApplication>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QPointer>
#include <QProgressDialog>
#include <QPromise>
#include <QThreadPool>

#include <memory>

#include "BrelvoMac/HeldWindowInput.h"

namespace ComponentImportProgress {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("ComponentImportProgress", text);
}

} // namespace

bool run(QWidget* parent, const QString& label, std::function<void(std::stop_token)> work)
{
    auto promise = std::make_shared<QPromise<void>>();
    auto stop = std::make_shared<std::stop_source>();
    QFutureWatcher<void> watcher;
    const HeldWindowInput held(parent ? parent->window() : nullptr);
    QProgressDialog progress(label, tr("Cancel"), 0, 0, parent);
    setUpWaitProgress(progress, tr("Import Components"), kShowAfterMs);

    QEventLoop loop;
    bool cancelled = false;
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    const auto cancel = [&] {
        cancelled = true;
        stop->request_stop();
        loop.quit();
    };
    // The Cancel button, and Escape, which only rejects the dialog.
    QObject::connect(&progress, &QProgressDialog::canceled, &loop, cancel);
    QObject::connect(&progress, &QDialog::rejected, &loop, cancel);
    watcher.setFuture(promise->future());
    promise->start();
    QThreadPool::globalInstance()->start([promise, stop, work = std::move(work)] {
        work(stop->get_token());
        promise->finish();
    });
    progress.setValue(0); // starts the dialog's show delay
    loop.exec();
    return !cancelled;
}

} // namespace ComponentImportProgress
